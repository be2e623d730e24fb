// Feeds arbitrary bytes to the fast JSON reader and holds it to decode(),
// the reader over nlohmann's parser: the same texts are JSON, JSON null or
// broken, the same records come out, and what the reader gives reads back
// the same. Left out of the comparison, not out of the run: texts nested
// deeper than the reader's limit, texts with a NUL byte (nlohmann's parser
// ends the text there and ignores what follows; the reader refuses it) and
// objects that repeat a key (where the two may keep different values).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/JsonRead.h"
#include "fuzz/JsonFuzzRecords.h"

using json_fuzz::bracketDepth;
using json_fuzz::Record;
using json_fuzz::RepeatFinder;
using json_fuzz::require;
using json_fuzz::written;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Record fast;
    const eng::json::ReadResult read = eng::json::read(eng::json::PaddedText::copyOf(text), fast);
    const bool gotRecord = read.ok() && read.value == eng::json::Found::Record;
    if (gotRecord) {
        Record again;
        const std::string once = written(fast);
        require(eng::json::read(eng::json::PaddedText::copyOf(once), again).ok(), "what was read, written, reads again");
        require(written(again) == once, "and gives the same record");
    }
    if (bracketDepth(text) >= eng::json::kDefaultMaxDepth || text.find('\0') != std::string_view::npos) return 0;

    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    require(parsed.is_discarded() == (read.error == eng::json::ReadError::NotJson), "broken text is broken to both");
    if (parsed.is_discarded()) return 0;
    require(parsed.is_null() == (read.ok() && read.value == eng::json::Found::Null), "null is null to both");
    RepeatFinder finder;
    nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    if (finder.repeated || parsed.is_null()) return 0;
    Record slow;
    const eng::Status decoded = eng::json::decode(parsed, slow);
    require(decoded.ok() == gotRecord, "both read a record or neither");
    if (decoded.ok()) require(written(slow) == written(fast), "the same record");
    return 0;
}
