// Feeds arbitrary bytes to the fast JSON reader's list read, the one the
// tables of the game use, and holds it to decodeList() over nlohmann's
// parser: the same texts are JSON, JSON null or broken, the same lists come
// out (of large records, which are counted before they are read, and of
// small ones, which are not), and what the reader gives reads back the same.
// Left out of the comparison as in the record target: texts nested deeper
// than the limit, texts with a NUL byte and objects that repeat a key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/util/Json.h"
#include "engine/util/JsonRead.h"
#include "fuzz/JsonFuzzRecords.h"

using json_fuzz::require;

namespace {

template <class E>
std::string written(const std::vector<E>& list) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const E& e : list) array.push_back(eng::json::encode(e));
    return eng::json::writeAscii(array);
}

// The list read of `text` as elements of E, compared with decodeList().
template <class E>
void check(std::string_view text, bool compared, const nlohmann::json& parsed) {
    std::vector<E> fast;
    const eng::json::ReadResult read = eng::json::readList(eng::json::PaddedText::copyOf(text), fast);
    const bool gotList = read.ok() && read.value == eng::json::Found::Record;
    if (!gotList) require(fast.empty(), "a list not read leaves the target as it was");
    if (gotList) {
        std::vector<E> again;
        const std::string once = written(fast);
        require(eng::json::readList(eng::json::PaddedText::copyOf(once), again).ok(), "what was read, written, reads again");
        require(written(again) == once, "and gives the same list");
    }
    if (!compared) return;
    require(parsed.is_discarded() == (read.error == eng::json::ReadError::NotJson), "broken text is broken to both");
    if (parsed.is_discarded()) return;
    require(parsed.is_null() == (read.ok() && read.value == eng::json::Found::Null), "null is null to both");
    if (parsed.is_null()) return;
    std::vector<E> slow;
    const eng::Status decoded = eng::json::decodeList(parsed, slow);
    require(decoded.ok() == gotList, "both read a list or neither");
    if (decoded.ok()) require(written(slow) == written(fast), "the same list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool compared = json_fuzz::bracketDepth(text) < eng::json::kDefaultMaxDepth && text.find('\0') == std::string_view::npos;
    nlohmann::json parsed;
    if (compared) {
        parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        json_fuzz::RepeatFinder finder;
        if (!parsed.is_discarded()) nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
        compared = !finder.repeated;
    }
    check<json_fuzz::Record>(text, compared, parsed);
    check<json_fuzz::Inner>(text, compared, parsed);
    return 0;
}
