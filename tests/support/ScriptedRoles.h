#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Roles.h"
#include "shell/loading_manager.h"
#include "shell/roles/HelpPage.h"
#include "shell/roles/HomeLayers.h"
#include "shell/roles/HomeNavigation.h"
#include "shell/roles/HomeStoryTables.h"
#include "shell/roles/ShopEntry.h"
#include "shell/roles/StatusPopup.h"

// Scripted implementations of the interfaces that the lower layers own, for
// their tests: each records the calls it gets in one shared list, in order,
// and ends the loading overlay where the real one would.
namespace testing_support {

struct CallLog {
    std::vector<std::string> calls;
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
};

inline void endOverlay() {
    if (loading_manager* loading = loading_manager::instance()) loading->DoneLoading();
}

// The home page: its navigation (recorded), its story tables (as scripted)
// and its layers (as set).
struct ScriptedHome final : HomeNavigation, HomeStoryTables, HomeLayers {
    explicit ScriptedHome(std::shared_ptr<CallLog> log_) : log(std::move(log_)) {}

    std::shared_ptr<CallLog> log;
    bool prologue = false;
    std::array<int, 2> series{100, 101};
    std::map<int, StoryTable> tables;
    eng::Handle<eng::Object> mid;
    eng::Handle<eng::Object> back;
    // Runs after each navigation call is recorded.
    std::function<void(const std::string&)> onCall;

    void record(const std::string& name) {
        log->calls.push_back(name);
        if (onCall) onCall(name);
    }
    void goMyPage() override {
        record("goMyPage");
        endOverlay();
    }
    void goStoryMap() override {
        record("goStoryMap");
        endOverlay();
    }
    void goAppealTime() override {
        record("goAppealTime");
        endOverlay();
    }
    void closePageAndPopup() override { record("closePageAndPopup"); }

    bool isPrologue() override { return prologue; }
    int seriesID(int type) override { return type == 0 || type == 1 ? series[size_t(type)] : 0; }
    StoryTable seriesStoryData(int seriesID) override {
        auto it = tables.find(seriesID);
        return it == tables.end() ? nullptr : it->second;
    }
    void setTable(int seriesID, nlohmann::json table) {
        tables[seriesID] = std::make_shared<const nlohmann::json>(std::move(table));
    }

    // The story types by the same rules as the home page's own tables.
    bool isBaseStory(int s) const { return s <= 100 || prologue || s == series[0]; }
    bool isLoveStory(int s) const { return s > 100 && !prologue && s == series[1]; }
    bool isEventStory(int s) const { return s > 100 && !prologue && s != series[0] && s != series[1]; }

    eng::Object* midLayer() override { return mid.get(); }
    eng::Object* backLayer() override { return back.get(); }
};

// The help page, the shop and the status pop-up, recorded.
struct ScriptedServices final : HelpPage, ShopEntry, StatusPopup {
    explicit ScriptedServices(std::shared_ptr<CallLog> log_) : log(std::move(log_)) {}

    std::shared_ptr<CallLog> log;
    // What the shop's list refresh runs, on whatever object a test gives it;
    // without one the refresh has nothing to run.
    std::function<eng::RoutineHandle()> shopListRefresh;

    void showHelp() override {
        log->calls.push_back("showHelp");
        endOverlay();
    }
    void showShopSelect() override {
        log->calls.push_back("showShopSelect");
        endOverlay();
    }
    eng::RoutineHandle startShopListRefresh() override {
        log->calls.push_back("startShopListRefresh");
        return shopListRefresh ? shopListRefresh() : eng::RoutineHandle{};
    }
    void refreshShop() override { log->calls.push_back("refreshShop"); }
    void popUP() override { log->calls.push_back("statusPopUP"); }
};

// Both, installed in the engine.
struct ScriptedNeighbours {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ScriptedHome> home = std::make_shared<ScriptedHome>(log);
    std::shared_ptr<ScriptedServices> services = std::make_shared<ScriptedServices>(log);

    explicit ScriptedNeighbours(eng::Engine& engine) {
        eng::installRole<HomeNavigation>(engine, home);
        eng::installRole<HomeStoryTables>(engine, home);
        eng::installRole<HomeLayers>(engine, home);
        eng::installRole<HelpPage>(engine, services);
        eng::installRole<ShopEntry>(engine, services);
        eng::installRole<StatusPopup>(engine, services);
    }
    const std::vector<std::string>& calls() const { return log->calls; }
};

}  // namespace testing_support
