#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/Texture.h"
#include "scenario/TutorialHand.h"
#include "scenario/TutorialManager.h"
#include "scenario/templates/TutorialTemplates.h"
#include "shell/AndroidBackManager.h"
#include "shell/DialogServiceWiring.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace tutorial_test {

// The hand pictures are each a different size, so a test can tell which
// one a direction chose.
inline eng::Vec2 handSize(int type) { return {60.f + float(type) * 4, 80.f + float(type) * 2}; }

// A picture of one colour.
inline eng::Texture solid(int w, int h, eng::Color c) {
    eng::Texture t(w, h);
    t.fill(c);
    return t;
}

// A dark sheet with a clear rectangle: the hole (in texture pixels, y from the top).
inline eng::Texture maskWithHole(int w, int h, eng::Rect hole) {
    eng::Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inHole = x >= hole.x && x < hole.x + hole.w && y >= hole.y && y < hole.y + hole.h;
            t.setPixel(x, y, inHole ? eng::Color{0, 0, 0, 0.04f} : eng::Color{0.05f, 0.05f, 0.1f, 0.75f});
        }
    ++t.revision;
    return t;
}

// A running engine with the dialog service, the back-key stack wired as the
// app wires it, the overlay's template and the scenario pictures of series
// 100 it shows: the eight hands, the default help background, two helps and
// a touch mask whose middle tenth of the screen is a hole.
struct TutorialWorld {
    testing_support::Harness h{1.0 / 60};
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();
    static constexpr eng::Color kHelpColor{0.95f, 0.85f, 0.3f, 1};
    static constexpr eng::Color kHandColor{1, 1, 1, 1};

    TutorialWorld() {
        eng::Templates& templates = h.engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        registerDialogTemplates(templates);
        registerTutorialTemplates(templates);
        for (const char* scene : {"MyPage", "Other"}) h.engine().registerScene(scene, [](eng::Engine&) {});
        h.engine().loadScene("Other");
        h.step();
        dialog_wiring::install([] {});
        FileManager::SetAssetLookup(lookup);

        lookup->packages["advsprite100"] = pictures();
    }

    // Made once for every world: encoding the pictures is the slow part.
    static std::shared_ptr<const eng::AssetPackage> pictures() {
        static const std::shared_ptr<const eng::AssetPackage> package = [] {
            shell_test::PackageBuilder b("advsprite100");
            for (int type : {1, 2, 3, 4, 6, 7, 8, 9}) {
                const eng::Vec2 size = handSize(type);
                EXPECT_TRUE(b.writer().addTexture(TutorialHand::DirectionOf(type)->picture,
                                                  solid(int(size.x), int(size.y), kHandColor)));
            }
            EXPECT_TRUE(b.writer().addTexture(TutorialManager::kDefaultHelpBackground,
                                              solid(8, 8, eng::Color{0, 0, 0, 0.7f})));
            EXPECT_TRUE(b.writer().addTexture("tutorial_help_a", solid(500, 600, kHelpColor)));
            EXPECT_TRUE(b.writer().addTexture("tutorial_help_b", solid(400, 300, eng::Color{0.3f, 0.8f, 0.9f, 1})));
            // 72 x 128 stretched over the 720 x 1280 screen: the hole is x 300..420, y 580..700 on screen.
            EXPECT_TRUE(b.writer().addTexture("bg_tutorial_mask_hole", maskWithHole(72, 128, {30, 58, 12, 12})));
            return b.open();
        }();
        return package;
    }

    eng::Engine& engine() { return h.engine(); }
    void step(int frames = 1) { h.step(frames); }
    TutorialManager& overlay() {
        TutorialManager* t = TutorialManager::instance();
        EXPECT_TRUE(t);
        return *t;
    }
    AndroidBackManager& backStack() { return *AndroidBackManager::instance(); }
    void pressBack() {
        engine().service<eng::Input>().pressBack();
        step();
    }
    eng::RecordingAudioBackend& backend() {
        return static_cast<eng::RecordingAudioBackend&>(engine().service<eng::AudioSystem>().backend());
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : backend().take())
            if (e.kind == eng::AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }
};

}  // namespace tutorial_test
