#include "investigation/GameMurkleEvent.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "investigation/ModeMurkleBase.h"
#include "scenario/modes/ModeRecordText.h"
#include "shell/CoroutineHub.h"

namespace {

// Every value is read as its text, so that the files may write numbers and
// flags either bare or quoted.
std::string valueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    return value.dump();
}

std::optional<std::string> field(const nlohmann::json& event, const char* key, std::string& why) {
    const auto it = event.find(key);
    if (it == event.end()) {
        why = std::string("an event lacks its \"") + key + "\"";
        return std::nullopt;
    }
    return valueText(*it);
}

std::optional<int> intField(const nlohmann::json& event, const char* key, std::string& why) {
    const std::optional<std::string> text = field(event, key, why);
    if (!text) return std::nullopt;
    const std::optional<int> value = mode_record::parseDecimal(*text);
    if (!value) why = std::string("an event's \"") + key + "\" is not a whole number: " + *text;
    return value;
}

std::optional<bool> boolField(const nlohmann::json& event, const char* key, std::string& why) {
    std::optional<std::string> text = field(event, key, why);
    if (!text) return std::nullopt;
    std::string lower = *text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    why = std::string("an event's \"") + key + "\" is not true or false: " + *text;
    return std::nullopt;
}

std::unique_ptr<GameMurkleEvent> buildEvent(const nlohmann::json& e, int type, std::string& why) {
    switch (type) {
        case GameMurkleEvent::kNote: {
            auto note = field(e, "note", why);
            if (!note) return nullptr;
            auto made = std::make_unique<GameMurkleEventNote>();
            made->note = std::move(*note);
            made->type = type;
            return made;
        }
        case GameMurkleEvent::kOS: {
            auto os = field(e, "os", why);
            if (!os) return nullptr;
            auto made = std::make_unique<GameMurkleEventOS>();
            made->os = std::move(*os);
            made->type = type;
            return made;
        }
        default: {
            auto name = field(e, "itemName", why);
            auto img = name ? field(e, "itemImgName", why) : std::nullopt;
            auto icon = img ? field(e, "itemIconName", why) : std::nullopt;
            auto itemType = icon ? intField(e, "itemType", why) : std::nullopt;
            auto autoflag = itemType ? boolField(e, "autoflag", why) : std::nullopt;
            if (!autoflag) return nullptr;
            auto made = std::make_unique<GameMurkleEventEvidence>();
            made->itemName = std::move(*name);
            made->itemImgName = std::move(*img);
            made->itemIconName = std::move(*icon);
            made->itemType = *itemType;
            made->autoflag = *autoflag;
            made->type = type;
            return made;
        }
    }
}

// A routine started on the routine host, or nowhere (logged) when there is none.
void startOnHub(eng::Routine routine) {
    if (CoroutineHub* hub = CoroutineHub::GetInstance())
        hub->startRoutine(std::move(routine));
    else
        eng::log::error("no routine host for a mode event");
}

}  // namespace

void GameMurkleEventNote::Play(ModeMurkleBase& mode) { startOnHub(mode.StartNote(note)); }

void GameMurkleEventOS::Play(ModeMurkleBase& mode) { startOnHub(mode.StartOS(os)); }

void GameMurkleEventEvidence::Play(ModeMurkleBase& mode) { mode.StartWaitGetItem(itemImgName); }

std::string AppendEventSet(MurkleEventSet& set, const nlohmann::json& events) {
    if (events.is_null()) return {};
    if (!events.is_array()) return "an event list is not an array";
    MurkleEventSet built;
    for (const nlohmann::json& e : events) {
        if (!e.is_object()) return "an event is not an object";
        std::string why;
        const std::optional<std::string> kind = field(e, "type", why);
        if (!kind) return why;
        if (!mode_record::parseDecimal(*kind)) return "an event's \"type\" is not a whole number: " + *kind;
        if (*kind == "4") {
            eng::log::info(4);
            continue;
        }
        if (*kind != "1" && *kind != "2" && *kind != "3") continue;
        std::unique_ptr<GameMurkleEvent> event = buildEvent(e, std::stoi(*kind), why);
        if (!event) return why;
        built.push_back(std::move(event));
    }
    for (auto& event : built) set.push_back(std::move(event));
    return {};
}
