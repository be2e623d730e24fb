/*
 * Sets up what the picture viewer's tests share: a running engine with templates, dialogs and a
 * fake asset lookup, plus helpers that make pictures, move a finger and collect sounds. Building a
 * ViewerWorld does all the wiring, after which viewer() gives the one viewer to work on. The
 * helpers run frames themselves where input or downloads need them, so a test has to count those
 * frames in when timing matters.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/image/ImageCodec.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "scenario/ImagePopManager.h"
#include "scenario/templates/PictureViewerTemplates.h"
#include "shell/DialogServiceWiring.h"
#include "shell/FileManager.h"
#include "shell/popUP_manager.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace viewer_test {

// The name matters as well as the colour: the viewer lists its pages by texture name.
inline eng::TexturePtr solidTexture(int w, int h, eng::Color c, const std::string& name) {
    auto t = std::make_shared<eng::Texture>(w, h, name);
    t->fill(c);
    return t;
}

// A running engine with the dialog service, the viewer's templates and the
// three character pictures of series 100 (each a different width).
struct ViewerWorld {
    testing_support::Harness h{1.0 / 60};
    std::shared_ptr<shell_test::FakeLookup> lookup = std::make_shared<shell_test::FakeLookup>();
    shell_test::LogCapture log;

    // Templates are registered before the scene loads, and dialogs and lookup are in place before
    // a test can call viewer(). The package may be added after SetAssetLookup(), because both
    // sides share the same lookup object.
    ViewerWorld() {
        eng::Templates& templates = h.engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        registerDialogTemplates(templates);
        registerPictureViewerTemplates(templates);
        h.engine().registerScene("Other", [](eng::Engine&) {});
        h.engine().loadScene("Other");
        h.step();
        dialog_wiring::install([] {});
        FileManager::SetAssetLookup(lookup);
        lookup->packages["advsprite100"] = pictures();
    }

    // Built once and then shared by every world in the process. The widths run 40, 50, 60 in the
    // order of the names, so a test can tell by width which character is shown.
    static std::shared_ptr<const eng::AssetPackage> pictures() {
        static const std::shared_ptr<const eng::AssetPackage> package = [] {
            shell_test::PackageBuilder b("advsprite100");
            int width = 40;
            for (const char* name : {"chara_lin_01", "chara_zhou_01", "chara_chen_01"}) {
                eng::Texture t(width, 80);
                t.fill(eng::Color{0.8f, 0.5f, 0.3f, 1});
                EXPECT_TRUE(b.writer().addTexture(name, t));
                width += 10;
            }
            return b.open();
        }();
        return package;
    }

    eng::Engine& engine() { return h.engine(); }
    void step(int frames = 1, double dt = -1) { h.step(frames, dt); }
    ImagePopManager& viewer() {
        ImagePopManager* v = ImagePopManager::instance();
        EXPECT_TRUE(v);
        return *v;
    }
    // 0 on the first page and lower by 484 for each further one, so page 2 rests at -968.
    float stripX() { return viewer().contentImage->anchoredPosition().x; }
    // Each picture is one pixel wider than the one before, starting at 20, which identifies it on
    // a page.
    std::vector<eng::TexturePtr> textures(int n) {
        std::vector<eng::TexturePtr> out;
        for (int i = 0; i < n; ++i)
            out.push_back(solidTexture(20 + i, 30, eng::Color{0.2f * float(i), 0.5f, 0.8f, 1}, "page" + std::to_string(i)));
        return out;
    }
    // The middle of the page strip's view, where a finger lands on the page shown.
    eng::Vec2 viewCentre() {
        return viewer().scrollRect->object().getComponent<eng::RectTransform>()->worldBounds().center();
    }
    eng::Input& input() { return engine().service<eng::Input>(); }
    // A finger from the view's middle, moved by dx over `moves` frames of dt
    // each, then lifted.
    void drag(float dx, int moves, double dt) {
        // The press gets a frame of its own before the finger moves. Each move is measured from
        // the start, so -360 over 6 moves goes 60 per frame. The length of those frames sets the
        // speed: five of 1/60 make a swipe, five of 0.5 a slow drag.
        const eng::Vec2 start = viewCentre();
        input().pointerDown(start);
        step();
        for (int i = 1; i <= moves; ++i) {
            input().pointerMove({start.x + dx * float(i) / float(moves), start.y});
            step(1, dt);
        }
        // Lifted where the last move ended, so letting go adds no distance.
        input().pointerUp({start.x + dx, start.y});
        step();
    }
    eng::RecordingAudioBackend& backend() {
        // The cast holds only while the harness plays its sound through a RecordingAudioBackend.
        return static_cast<eng::RecordingAudioBackend&>(engine().service<eng::AudioSystem>().backend());
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : backend().take())
            if (e.kind == eng::AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }
    // Pictures as files, by file address: the image cache reads them like downloads.
    std::string pictureFile(const std::string& name, int width, int height, eng::Color c) {
        eng::Texture t(width, height);
        t.fill(c);
        const std::vector<uint8_t> bytes = eng::encodePng(t);
        const std::filesystem::path p = h.dir() / (name + ".png");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its address is returned.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return "file://" + p.string();
    }
    // Runs frames until the requests in flight are done.
    void settleDownloads() {
        eng::HttpClient& http = engine().service<eng::HttpClient>();
        // The limit of 200 rounds keeps a request that never finishes from hanging the test. The
        // three frames afterwards run in any case, so that finished pictures can reach their
        // pages.
        for (int i = 0; i < 200 && http.inFlight() > 0; ++i) {
            http.waitForActivity(20);
            step();
        }
        step(3);
    }
};

}  // namespace viewer_test
