#include "shell/TC_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"
#include "engine/util/Json.h"
#include "server/DeEncode.h"
#include "shell/SceneBase.h"
#include "shell/SceneChange.h"
#include "shell/loading_manager.h"
#include "shell/popUP_manager.h"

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
    nlohmann::json json = nlohmann::json::parse(plain.value, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    std::vector<TC_data> table;
    if (const eng::Status decoded = eng::json::decodeList(json, table); !decoded) {
        why = "not a list of entries: " + decoded.error();
        return std::nullopt;
    }
    return table;
}

void backToTitle(eng::Object*) { SceneChange::LoadScene(SceneBase::kTitleScene); }

}  // namespace

TC_manager* TC_manager::GetInstance() { return eng::singleton<TC_manager>(kObjectName); }

eng::Routine TC_manager::updateClient_data() { return loadTable(); }

eng::Routine TC_manager::loadTable() {
    eng::Engine& engine = eng::Engine::current();
    const auto path = engine.dataDir() / "data" / "clientData" / kFileName;
    const std::shared_ptr<eng::HttpRequest> read = engine.service<eng::HttpClient>().get(eng::HttpClient::fileUrl(path));
    auto reading = [read] { return !read->done(); };
    co_await eng::waitWhile(reading);

    std::string why;
    std::optional<std::vector<TC_data>> table;
    if (!read->error().empty())
        why = read->error();
    else
        table = readTable(read->text(), why);
    if (table) {
        GetInstance()->TC_datas = std::move(table);
        co_return;
    }

    eng::log::error("client text table: ", why);
    eng::log::warn("TC data load fail!");
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
    // Refused only while the kept maintenance notice is up, whose OK goes to
    // the title scene as this one's does.
    if (popUP_manager* dialogs = popUP_manager::GetInstance())
        (void)dialogs->show_small_popUp_super(kFailText, popUP_setting::buttonType::onlyOK, &backToTitle, false);
    // The scene change to the title takes the caller away with this routine.
    auto forever = [] { return true; };
    co_await eng::waitWhile(forever);
}

std::string TC_manager::GetTC_value(const std::string& key) const {
    if (!TC_datas) return {};
    const auto it = std::find_if(TC_datas->begin(), TC_datas->end(), [&](const TC_data& d) { return d.key == key; });
    return it == TC_datas->end() ? std::string() : it->value;
}
