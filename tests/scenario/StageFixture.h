#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/image/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/vectoranim/VectorAnimationPlayer.h"
#include "scenario/GameBackground.h"
#include "scenario/GameEvent.h"
#include "scenario/GameScreen.h"
#include "scenario/templates/StageTemplates.h"
#include "server/StepClock.h"
#include "shell/FileManager.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace stage_test {

// A solid picture of one colour.
inline eng::Texture solid(int w, int h, eng::Color c) {
    eng::Texture t(w, h);
    t.fill(c);
    return t;
}

// The story stage as the story page puts it together, on a fresh engine with
// a package store in memory: the background, the three image layers and the
// banner parent, the item-get player, the background flash and the overlay,
// with GameEvent wired to them. Stands, overlays and banners are prepared the
// way a chapter start prepares them.
struct StageWorld {
    testing_support::Harness h;
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();

    eng::Object* root = nullptr;
    eng::Object* bg = nullptr;
    eng::Object* bgFlash = nullptr;
    eng::Object* imgLayer1 = nullptr;
    eng::Object* imgLayer2 = nullptr;
    eng::Object* imgLayer3 = nullptr;
    eng::Object* noteMother = nullptr;
    eng::Object* itemPlayer = nullptr;
    eng::Object* notePrefab = nullptr;
    eng::Object* overlay = nullptr;
    GameEvent* event = nullptr;
    GameScreen* screen = nullptr;
    GameBackground* bgFlasher = nullptr;

    // The store starts empty; addPackage fills it.
    explicit StageWorld(int seriesID = 100) {
        StepClock::of(h.engine()).setLeftDeltatime(0);
        FileManager::SetAssetLookup(lookup);

        root = eng::Object::create("Adventure");
        root->addComponent<eng::RectTransform>();
        root->addComponent<eng::Canvas>();
        bg = buildStageBackground(*root);
        bgFlash = buildBackgroundFlash(*root);
        imgLayer1 = buildImageLayer(*root, "imgLayer1");
        imgLayer2 = buildImageLayer(*root, "imgLayer2");
        imgLayer3 = buildImageLayer(*root, "imgLayer3");
        noteMother = buildImageLayer(*root, "noteMother");
        itemPlayer = buildItemGetPlayer(*root);
        notePrefab = buildNotePrefab(*root);
        overlay = buildScreenOverlay(*root);

        event = root->addComponent<GameEvent>();
        event->BGobj = bg->getComponent<eng::Image>();
        event->ItemPlayer = itemPlayer;
        event->seriesID = seriesID;
        screen = overlay->getComponent<GameScreen>();
        bgFlasher = bgFlash->getComponent<GameBackground>();
    }

    void addPackage(const std::string& name, const std::vector<std::pair<std::string, eng::Texture>>& pictures) {
        shell_test::PackageBuilder b(name);
        for (const auto& [picture, texture] : pictures) EXPECT_TRUE(b.writer().addTexture(picture, texture)) << picture;
        lookup->add(b);
    }

    eng::Image* bgImage() const { return bg->getComponent<eng::Image>(); }

    // A picture stand under the stand layer, parked, as a chapter start makes it.
    eng::Object* addStand(const std::string& fileName) {
        eng::Object* o = eng::Object::create(fileName, imgLayer2);
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->sizeDelta = {eng::kReferenceWidth, eng::kReferenceHeight};
        auto* img = o->addComponent<eng::Image>();
        img->sprite = FileManager::LoadStand(fileName, std::to_string(event->seriesID));
        img->preserveAspect = true;
        img->raycastTarget = false;
        o->setLocalPosition(GameEvent::kParked);
        event->stand[fileName] = o;
        return o;
    }

    // An overlay as a chapter start makes it: a name with ".png" a hidden
    // picture, any other a parked vector animation of `seconds` length.
    eng::Object* addOverlay(std::map<std::string, eng::Handle<eng::Object>>& table, eng::Object& layer,
                            const std::string& fileName, double seconds = 1.0) {
        eng::Object* o = eng::Object::create(fileName, &layer);
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->sizeDelta = {eng::kReferenceWidth, eng::kReferenceHeight};
        if (fileName.find(".png") != std::string::npos) {
            auto* img = o->addComponent<eng::Image>();
            img->sprite = FileManager::LoadAcc2Image(fileName);
            img->raycastTarget = false;
            o->setActive(false);
        } else {
            auto* player = o->addComponent<eng::VectorAnimationPlayer>();
            const std::string data = "{\"duration\": " + std::to_string(seconds) + "}";
            player->setLoaders(
                [data](const std::string&) { return std::optional<std::vector<uint8_t>>(std::in_place, data.begin(), data.end()); },
                nullptr);
            EXPECT_TRUE(player->load("Effect/" + fileName));
            o->setLocalPosition(GameEvent::kParked);
        }
        table[fileName] = o;
        return o;
    }

    // A copy of the banner template under noteMother, hidden, as a chapter start makes it.
    eng::Object* addNote(const std::string& text) {
        eng::Object* o = notePrefab->clone(noteMother);
        if (auto* t = o->findChild(kNoteTextPath)) t->getComponent<eng::Text>()->text = text;
        o->setLocalPosition({0, 0, 0});
        o->setActive(false);
        event->notes.push_back(o);
        return o;
    }
};

}  // namespace stage_test
