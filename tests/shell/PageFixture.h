#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "server/ServerResCache.h"
#include "server/fake_player.h"
#include "shell/PageManager.h"
#include "shell/foot_controller.h"
#include "shell/header_controller.h"
#include "shell/loading_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"
#include "tests/support/ScriptedRoles.h"

namespace page_test {

using eng::Object;
using Page = PageManager::NowPage;

// A story table with the episode names given, in episode order.
inline nlohmann::json storyTable(const std::string& type, const std::vector<std::string>& episodeNames) {
    nlohmann::json table{{"type", type}, {"episodes", nlohmann::json::array()}};
    for (const auto& name : episodeNames) table["episodes"].push_back({{"name", name}, {"parts", nlohmann::json::array()}});
    return table;
}

// A running engine with the loading, dialog and page templates, a scripted
// home page (and help, shop and status) that records what it is asked, a home
// scene with its back and middle layers under a root canvas, the player status
// placed, and a player past the prologue in season 1. Page templates made by
// pageTemplate() count how often they were built.
struct PageStage {
    testing_support::Harness h{1.0 / 64};
    shell_test::LogCapture log;
    std::map<std::string, int> built;
    testing_support::ScriptedNeighbours neighbours{h.engine()};

    explicit PageStage(bool withPlayer = true) {
        eng::Templates& t = templates();
        registerLoadingTemplates(t);
        registerDialogTemplates(t);
        registerPageTemplates(t);
        engine().registerScene("Title", [](eng::Engine&) {});
        engine().registerScene("MyPage", [this](eng::Engine&) { buildHomeLayers(); });
        engine().loadScene("MyPage");
        step();
        if (withPlayer) placePlayer();
        setUser(2, 1);
    }

    eng::Engine& engine() { return h.engine(); }
    eng::Templates& templates() { return engine().service<eng::Templates>(); }
    void step(int frames = 1) { h.step(frames); }

    // What the home page's scene start does: find its layers.
    void buildHomeLayers() {
        Object* canvas = Object::create("home");
        canvas->addComponent<eng::RectTransform>();
        canvas->addComponent<eng::Canvas>();
        for (const char* name : {"back_UI", "mid_UI"}) {
            Object* layer = Object::create(name, canvas);
            layer->addComponent<eng::RectTransform>()->stretchToFill();
        }
        neighbours.home->back = canvas->findChild("back_UI");
        neighbours.home->mid = canvas->findChild("mid_UI");
    }

    testing_support::ScriptedHome& home() { return *neighbours.home; }
    eng::Object* midLayer() { return home().mid.get(); }
    eng::Object* backLayer() { return home().back.get(); }

    static void placePlayer() { Object::create("player")->addComponent<fake_player>(); }

    static ResGetUserData& setUser(int tutorialProgress, int season) {
        auto user = std::make_shared<ResGetUserData>();
        user->tutorialProgress = tutorialProgress;
        user->currentSeason = season;
        ServerResCache::UserData() = user;
        return *user;
    }

    // The series record of the base story of season 1 at that episode.
    static void setCurrentEpisode(int episode, int series = 100) {
        auto& records = ServerResCache::StorySeriesRecords();
        if (!records) records = std::make_shared<ResSeriesRecords>();
        SeriesRecord r;
        r.seriesID = series;
        r.currentEpisodeID = episode;
        records->SetSeriesRecord(r);
    }

    static void setSeriesChapter(int series, int chapterID) {
        auto& records = ServerResCache::StorySeriesRecords();
        if (!records) records = std::make_shared<ResSeriesRecords>();
        SeriesRecord r;
        r.seriesID = series;
        r.currentChapterID = chapterID;
        records->SetSeriesRecord(r);
    }

    // Season 1's base table (100) and love table (101).
    static nlohmann::json seasonOneBase() { return storyTable("Base", {"序章", "第一話 說謊的人", "第二話 雨夜"}); }
    static nlohmann::json seasonOneLove() { return storyTable("Love", {"林以辰", "林以辰 後日談"}); }
    // Those tables, as the scripted home page's.
    void loadSeasonOneTables() {
        home().tables.clear();
        home().setTable(100, seasonOneBase());
        home().setTable(101, seasonOneLove());
    }

    // A page template of kind T: a full page with its own header and footer,
    // made hidden unless `shown`.
    template <class T>
    void pageTemplate(const std::string& name, bool shown = false) {
        templates().add(name, [this, name, shown](Object& parent) {
            ++built[name];
            eng::shapes::Page page = eng::shapes::makePage(&parent, name);
            page.root->addComponent<T>();
            buildPageHeader(*page.root);
            buildPageFooter(*page.root);
            page.root->setActive(shown);
            return page.root;
        });
    }

    // A header and a footer on a page of their own, outside any page manager.
    struct Bars {
        Object* page = nullptr;
        header_controller* header = nullptr;
        foot_controller* footer = nullptr;
    };
    // Made as a template is, so the bars' enable-time set-up sees their wiring.
    Bars bars() {
        templates().add("barsPage", [](Object& parent) {
            Object* page = eng::shapes::makePage(&parent, "barsPage").root;
            page->addComponent<eng::Canvas>();
            buildPageHeader(*page);
            buildPageFooter(*page);
            return page;
        });
        Bars b;
        b.page = templates().instantiate("barsPage");
        b.header = b.page->getComponentInChildren<header_controller>();
        b.footer = b.page->getComponentInChildren<foot_controller>();
        return b;
    }

    static std::string title(const header_controller& header) { return header.nowStory->text; }

    static bool loading() {
        loading_manager* lm = loading_manager::instance();
        return lm && lm->isLoading;
    }

    // The active object of that name anywhere in the running engine.
    Object* find(const std::string& name) {
        Object* found = nullptr;
        engine().forEachLiveObject([&](Object& o) {
            if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
        });
        return found;
    }
    bool tap(const std::string& name) {
        Object* o = find(name);
        EXPECT_TRUE(o) << "no active " << name;
        auto* b = o ? o->getComponent<eng::Button>() : nullptr;
        return b && b->click();
    }
};

}  // namespace page_test
