/*
 * Loads the client text table and answers lookups by key. loadTable waits for the file, and
 * readTable deciphers and parses its text; the result either replaces the manager's whole table or
 * leads into the failure routine. A failed load leaves an earlier table untouched.
 */
#include "shell/TC_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/util/JsonRead.h"
#include "server/DeEncode.h"
#include "shell/ClientDataFiles.h"

namespace {

// The entries of the file's text, or why there are none.
std::optional<std::vector<TC_data>> readTable(std::string_view cipherText, std::string& why) {
    if (cipherText.empty()) {
        why = "the file is empty";
        return std::nullopt;
    }
    const DeEncode::TextResult plain = DeEncode::Decrypt(cipherText, DeEncode::cryptKey(), DeEncode::cryptIV());
    if (!plain) {
        why = "cannot be deciphered: " + plain.message;
        return std::nullopt;
    }
    std::vector<TC_data> table;
    // The deciphered text keeps the spare bytes the reader needs, so it is not copied.
    eng::json::ReadResult read = eng::json::readList(eng::json::PaddedText(std::move(plain.value)), table);
    if (read.error == eng::json::ReadError::NotJson) {
        why = std::move(read.message);
        return std::nullopt;
    }
    // A table that is null is no table, not an empty one.
    if (!read || read.value == eng::json::Found::Null) {
        // A JSON null is read without an error and so brings no message; the reason then becomes
        // "not a list of entries: expected array".
        why = "not a list of entries: " + (read ? std::string("expected array") : read.message);
        return std::nullopt;
    }
    return table;
}

}  // namespace

TC_manager* TC_manager::GetInstance() { return eng::singleton<TC_manager>(kObjectName); }

eng::Routine TC_manager::updateClient_data() { return loadTable(); }

eng::Routine TC_manager::loadTable() {
    // Shared with the file reader, which leaves either the text or an error in it for the code
    // after the wait.
    auto read = std::make_shared<client_data::FileText>();
    eng::Routine reading = client_data::readFile(client_data::folder() / kFileName, read);
    co_await reading;

    std::string why;
    std::optional<std::vector<TC_data>> table;
    // A read error is tested first, so an unreadable file is reported with its own reason and not
    // as an empty one.
    if (!read->error.empty())
        why = read->error;
    else
        table = readTable(read->text, why);
    if (table) {
        GetInstance()->TC_datas = std::move(table);
        co_return;
    }

    eng::log::error("client text table: ", why);
    eng::log::warn("TC data load fail!");
    eng::Routine failing = client_data::failToTitle();
    co_await failing;
}

std::string TC_manager::GetTC_value(const std::string& key) const {
    if (!TC_datas) return {};
    const auto it = std::find_if(TC_datas->begin(), TC_datas->end(), [&](const TC_data& d) { return d.key == key; });
    // An entry whose value is empty gives the same result as a missing key, so callers cannot tell
    // the two apart.
    return it == TC_datas->end() ? std::string() : it->value;
}
