#include "scenario/GameEvent.h"

#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/FrameAnimation.h"
#include "engine/vectoranim/VectorAnimationPlayer.h"
#include "scenario/AnimeADVuse.h"
#include "shell/FileManager.h"

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// A vector animation is shown by moving it on screen, so that it keeps
// running while it is hidden; anything else by its active flag.
bool isVectorAnimationName(std::string_view name) { return contains(name, ".swf"); }

void place(eng::Object& o, float x) { o.setLocalPosition({x, 0, 0}); }

// Plays the overlay's animation again from its first frame; an overlay
// plays round and round while it is shown.
void restartVectorAnimation(eng::Object& o) {
    if (auto* player = o.getComponent<eng::VectorAnimationPlayer>()) player->play(player->animationName(), true);
}

// The clip a frame animation plays when it is shown: its default clip. False
// when there is none to play (logged).
[[nodiscard]] bool playDefaultClip(eng::Object& o) {
    auto* anim = o.getComponent<eng::FrameAnimation>();
    if (!anim) return false;
    return anim->play(anim->defaultClip);
}

}  // namespace

void GameEvent::ChangeBG(const std::string& name) {
    eng::Image* bg = BGobj.get();
    if (name.empty()) {
        // The picture stays; tinted black it does not show.
        if (bg) bg->color = eng::Color::black();
        return;
    }
    eng::SpritePtr sprite = FileManager::LoadBGImage(name, std::to_string(seriesID));
    if (!sprite) {
        eng::log::error("找不到檔案：", name);
        if (bg) bg->color = eng::Color::black();
        return;
    }
    if (!bg) {
        eng::log::warn("GameEvent: no background image to show ", name, " on");
        return;
    }
    bg->sprite = std::move(sprite);
    bg->color = eng::Color::white();
}

void GameEvent::SetStand(const std::string& filename, int /*pos*/) {
    auto it = stand.find(filename);
    if (it == stand.end() || !it->second) {
        // Every name of the chapter file is preloaded; this one came from elsewhere.
        eng::log::error("GameEvent: the stand ", filename, " was not prepared for this chapter");
        return;
    }
    inStageStand.push_back(it->second);
}

void GameEvent::AdjustStand() {
    const size_t n = inStageStand.size();
    auto at = [&](size_t i, float x) {
        if (eng::Object* o = inStageStand[i].get()) place(*o, x);
    };
    switch (n) {
        case 0:
            return;
        case 1:
            at(0, kStandCentre);
            return;
        case 2:
            at(0, kStandLeft);
            at(1, kStandRight);
            return;
        case 3:
            at(0, kStandLeft);
            at(1, kStandCentre);
            at(2, kStandRight);
            return;
        default:
            // There are only three places; the others keep where they stood.
            at(0, kStandCentre);
            return;
    }
}

void GameEvent::EraseStand() {
    for (auto& [name, handle] : stand) {
        if (eng::Object* o = handle.get()) o->setLocalPosition(kParked);
    }
    inStageStand.clear();
}

void GameEvent::endAcc(std::map<std::string, eng::Handle<eng::Object>>& table) {
    for (auto& [name, handle] : table) {
        eng::Object* o = handle.get();
        if (!o) continue;
        if (isVectorAnimationName(name))
            o->setLocalPosition(kParked);
        else
            o->setActive(false);
    }
}

void GameEvent::startAcc(std::map<std::string, eng::Handle<eng::Object>>& table, const char* layer,
                         const std::string& filename) {
    endAcc(table);
    auto it = table.find(filename);
    eng::Object* o = it == table.end() ? nullptr : it->second.get();
    if (!o) {
        eng::log::error("GameEvent: the ", layer, " overlay ", filename, " was not prepared for this chapter");
        return;
    }
    if (isVectorAnimationName(filename)) {
        restartVectorAnimation(*o);
        o->setLocalPosition({0, 0, 0});
    } else {
        o->setActive(true);
    }
}

void GameEvent::StartAcc1(const std::string& filename) { startAcc(acc1, "lower", filename); }
void GameEvent::EndAcc1() { endAcc(acc1); }
void GameEvent::StartAcc2(const std::string& filename) { startAcc(acc2, "upper", filename); }
void GameEvent::EndAcc2() { endAcc(acc2); }

void GameEvent::StartItemGet(const std::string& nameIn, std::function<void()> callback) {
    std::string name = nameIn;
    for (const char* ext : {".png", ".jpg", ".swf"}) {
        if (name.ends_with(ext)) {
            name.resize(name.size() - 4);
            break;
        }
    }
    eng::SpritePtr sprite = LoadImg(name);
    if (!sprite) {
        if (callback) callback();
        eng::log::error("找不到檔案：", name);
        return;
    }
    eng::Object* player = ItemPlayer.get();
    AnimeADVuse* use = player ? player->getComponent<AnimeADVuse>() : nullptr;
    if (!use || !player->getComponent<eng::FrameAnimation>()) {
        // Nothing would ever raise the end; the caller must not wait for it.
        eng::log::error("GameEvent: no item-get player to show ", name);
        if (callback) callback();
        return;
    }
    player->setActive(true);
    if (eng::Image* img = use->setImage.get()) img->sprite = std::move(sprite);
    use->SetEndCallback(std::move(callback));
    if (!playDefaultClip(*player)) {
        eng::log::error("GameEvent: the item-get player cannot play for ", name);
        use->AnimeEnd();
    }
}

void GameEvent::StartNote(int index, const std::string& /*str*/) {
    if (index < 0 || size_t(index) >= notes.size() || !notes[size_t(index)]) {
        eng::log::error("GameEvent: there is no banner ", index, " (", notes.size(), " prepared)");
        return;
    }
    eng::Object* note = notes[size_t(index)].get();
    note->setActive(true);
    // The banner's clip hides it at its end; one that cannot play would stay on the stage.
    if (!playDefaultClip(*note)) note->setActive(false);
}

eng::SpritePtr GameEvent::LoadImg(const std::string& name) {
    std::string_view n = name;
    if (n.ends_with(".png") || n.ends_with(".jpg")) n.remove_suffix(4);
    return FileManager::LoadADVSprite(std::string(n), std::to_string(seriesID));
}

void GameEvent::remapReferences(const eng::CloneMap& map) {
    map.remap(interpreter);
    map.remap(ItemPlayer);
    map.remap(BGobj);
    for (auto* table : {&stand, &acc1, &acc2})
        for (auto& [name, handle] : *table) map.remap(handle);
    for (auto* list : {&notes, &inStageStand})
        for (auto& handle : *list) map.remap(handle);
}
