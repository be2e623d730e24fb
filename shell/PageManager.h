#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "shell/PageBase.h"

class header_controller;

// The page switcher of the home scene: it knows which page is current (the
// header's title line follows it), changes pages behind the loading overlay,
// opens the pages of the other subsystems, and makes a page from its
// template once per load of the home scene.
//
// One instance, kept across scene changes; the current page and the kept
// pages live in the running engine, so a test's fresh engine starts on the
// home page with no page made.
class PageManager final : public eng::Component {
public:
    ENG_COMPONENT(PageManager)

    // The page the header's title follows. Values travel as ints.
    enum class NowPage : int {
        MyPage = 0,
        StoryMap = 1,
        StoryMap_Lovepart = 2,
        AdventureGame = 3,
        AppealTime = 4,
        Zukan = 5,
        Help = 6,
        Shop = 7,
    };
    // Recorded by the home page and the event home page; nothing reads it.
    enum class PageState : int { None = 0, Event = 1, Judge = 2 };

    static constexpr const char* kObjectName = "PageManager";
    static constexpr const char* kEventMypageTemplate = "EventMypage";

    // The switcher, made on first use as a persistent object "PageManager".
    static PageManager* instance();
    // The switcher if one was made; never makes one.
    static PageManager* existing();

    // The current page; MyPage until a page says otherwise.
    static NowPage nowPage();
    static PageState& pageState();

    // Nothing sets it: a page change runs at once, inside ChangePage.
    bool pageChangeing = false;
    // Pages made by LoadPage, by template name. A page that went with an
    // unloaded scene stays here as a gone handle until it is asked for again.
    std::map<std::string, eng::Handle<PageBase>> pages;

    // Makes newPage current and, when a header is given, sets its title line
    // for it at once. Every page calls this when it opens, with its own header.
    static void SetPage(NowPage newPage, header_controller* header);

    // Shows the loading overlay, then runs action at once; the page's opening
    // operation ends the overlay when the page is shown.
    void ChangePage(const std::function<void()>& action);

    void OpenHelp();
    void OpenShop();
    void OpenZukan();
    void OpenLovePart(bool noFadeIn);
    // Makes the event home page once under the home scene's back layer, then
    // opens it behind the overlay. Where no page can be made (the prologue, a
    // missing template) nothing opens, and an overlay or screen block that
    // the caller put up is lifted, so the screen cannot stay locked.
    void OpenEvMypage(PageBase::Action beforeCall, PageBase::Action afterCall);
    // Kept for the pages that never got an opener here; they do nothing.
    void OpenAdvGame() {}
    void OpenStoryMap(bool) {}
    void OpenAppealTime() {}
    void OpenMoteto() {}
    void OpenEvCharaSelect() {}

    bool IsPageChanging() const { return pageChangeing; }
    eng::Routine ChangePageIE();

    // The page of kind T made from the template prefabName, made under layer
    // (the top of the active scene when null) on the first request and kept.
    // A kept page whose object went with an unloaded scene is made again.
    // Nothing during the prologue, when the template is missing, or when the
    // made page carries no T. The page is made as the template has it, shown
    // or hidden; this does not open it.
    template <class T>
    T* LoadPage(const std::string& prefabName, eng::Object* layer) {
        static_assert(std::is_base_of_v<PageBase, T>, "pages derive from PageBase");
        if (PageBase* kept = keptPage(prefabName)) {
            T* page = dynamic_cast<T*>(kept);
            if (!page) eng::log::error("page ", prefabName, " is not of the kind asked for");
            return page;
        }
        eng::Object* made = makePageObject(prefabName, layer);
        if (!made) return nullptr;
        T* page = made->getComponent<T>();
        if (!page) {
            eng::log::error("page ", prefabName, " has no component of the kind asked for");
            made->destroy();
            return nullptr;
        }
        pages[prefabName] = page;
        return page;
    }

private:
    // The kept page of that name; a gone one is dropped.
    PageBase* keptPage(const std::string& prefabName);
    // A new copy of the template, or nullptr during the prologue or when the
    // template is missing.
    eng::Object* makePageObject(const std::string& prefabName, eng::Object* layer);
};
