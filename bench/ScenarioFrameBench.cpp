// The story page's cost per frame while a long chapter plays, against the
// 16.7 ms frame budget and against an idle frame of the same page; and the
// load of a large chapter file against the decipher alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetPackage.h"
#include "engine/assets/AssetPackageWriter.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenario/ADVManager.h"
#include "scenario/ChapterFile.h"
#include "scenario/GameInterpreter.h"
#include "scenario/StoryProgressHooks.h"
#include "scenario/templates/AdventureTemplates.h"
#include "server/DeEncode.h"
#include "shell/FileManager.h"
#include "tests/support/ScriptedRoles.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "shell/templates/PageTemplates.h"

namespace {

using Json = nlohmann::json;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

class PackageLookup final : public AssetLookup {
public:
    std::map<std::string, std::shared_ptr<const eng::AssetPackage>> packages;
    std::shared_ptr<const eng::AssetPackage> findPackage(const std::string& name) override {
        auto it = packages.find(name);
        return it == packages.end() ? nullptr : it->second;
    }
    void add(const eng::AssetPackageWriter& writer) {
        auto bytes = writer.finish();
        auto package = eng::AssetPackage::open(bytes.take());
        packages[package.value()->name()] = package.value();
    }
};

// A package the bench builds itself cannot fail to build; if it does, the figures mean nothing.
void must(const eng::Status& status) {
    if (!status) {
        std::fprintf(stderr, "bench package: %s\n", status.error().c_str());
        std::abort();
    }
}

eng::Texture picture(int w, int h, eng::Color c) {
    eng::Texture t(w, h);
    t.fill(c);
    return t;
}

// A chapter of `blocks` blocks: every block a line of text between two
// stands, every third one an upper overlay, every fifth one a fade in.
Json longChapter(int blocks) {
    Json scenario = Json::array();
    for (int i = 0; i < blocks; ++i) {
        Json b = {{"BG", "bg_room"},
                  {"Stand", i % 2 ? "a.png" : "b.png"},
                  {"Stand2", i % 2 ? "b.png" : "c.png"},
                  {"StartTalk", "[" + std::to_string(1 + i % 3) + "]第" + std::to_string(i) +
                                    "句：你昨天晚上十點在哪裡？\\.別再說謊了，我都看到了。"}};
        if (i % 3 == 0) b["Acc2"] = "acc_up.png";
        if (i % 5 == 0) b["ScreenFadeIn"] = "FADE_IN";
        if (i % 7 == 0) b["Note"] = "MEMO";
        b["Label"] = "b" + std::to_string(i);
        scenario.push_back(std::move(b));
    }
    return {{"chara", {"", "水野", "林", "陳"}}, {"res", Json::array()}, {"scenario", std::move(scenario)}};
}

// A home scene with the story page on a chapter, the stage's pictures in
// packages, and the chapter's end only counted.
struct StoryWorld {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    testing_support::ScriptedNeighbours neighbours{*engine};
    ADVManager* page = nullptr;
    int ends = 0;

    explicit StoryWorld(const Json& chapter) {
        eng::log::setEnabled(false);
        eng::Templates& t = engine->service<eng::Templates>();
        registerLoadingTemplates(t);
        registerDialogTemplates(t);
        registerPageTemplates(t);
        registerAdventureTemplates(t);
        engine->registerScene("MyPage", [this](eng::Engine&) {
            eng::Object* canvas = eng::Object::create("home");
            canvas->addComponent<eng::RectTransform>();
            canvas->addComponent<eng::Canvas>();
            eng::Object* mid = eng::Object::create("mid_UI", canvas);
            mid->addComponent<eng::RectTransform>()->stretchToFill();
            neighbours.home->mid = mid;
        });
        engine->loadScene("MyPage");
        engine->step(kFrame);

        auto lookup = std::make_shared<PackageLookup>();
        eng::AssetPackageWriter eventlist("eventlist");
        must(eventlist.addText("10001001",
                               DeEncode::EncryptString(chapter.dump(), DeEncode::cryptKey(), DeEncode::cryptIV()).value));
        lookup->add(eventlist);
        eng::AssetPackageWriter bg("bg100");
        must(bg.addTexture("bg_room", picture(90, 160, {0.3f, 0.3f, 0.5f, 1})));
        lookup->add(bg);
        eng::AssetPackageWriter stands("lwffiles100");
        for (const char* n : {"a", "b", "c"}) must(stands.addTexture(n, picture(180, 320, {0.9f, 0.6f, 0.7f, 1})));
        lookup->add(stands);
        eng::AssetPackageWriter acc("acc2");
        must(acc.addTexture("acc_up", picture(90, 160, {1, 1, 1, 0.3f})));
        lookup->add(acc);
        FileManager::SetAssetLookup(lookup);
        StoryProgressHooks::of(*engine).finish = [this](int, int, StoryProgressHooks::TextReply) { ++ends; };

        page = ADVManager::instance();
        page->Show(10001001, "");
        page->interpreter->ChangeAutoMode(1);
    }
    ~StoryWorld() { eng::log::setEnabled(true); }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

// One iteration is one frame of a long chapter in auto mode: typing, two
// stands per block, overlays and fades. The reference is a frame of the same
// page with no chapter running.
void BM_StoryPageFrame(benchmark::State& state) {
    StoryWorld playing(longChapter(int(state.range(0))));
    StoryWorld idle(longChapter(4));
    idle.page->interpreter->Dispose();
    eng::SteadyRealClock clock;
    std::vector<double> frames, idleFrames;
    frames.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const double t0 = clock.seconds();
        playing.engine->step(kFrame);
        const double t1 = clock.seconds();
        idle.engine->step(kFrame);
        const double t2 = clock.seconds();
        frames.push_back((t1 - t0) * 1000);
        idleFrames.push_back((t2 - t1) * 1000);
        state.SetIterationTime(t1 - t0);
        if (!playing.page->interpreter->isRunning) {
            state.SkipWithError("the chapter ended before the measurement did");
            break;
        }
    }
    const double median = percentile(frames, 0.5);
    const double p99 = percentile(frames, 0.99);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["p99_share_of_16.7ms_budget"] = p99 / kBudgetMs;
    const double idleMedian = percentile(idleFrames, 0.5);
    state.counters["median_ratio_to_idle_page"] = idleMedian > 0 ? median / idleMedian : 0;
    state.counters["block_reached"] = playing.page->interpreter->scenarioBlockIndex;
}
// 6000 frames are 100 s of play: dozens of blocks with their typing, pauses and fades.
BENCHMARK(BM_StoryPageFrame)->Arg(2000)->Iterations(6000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The load of a large chapter file (decipher and map onto the records),
// against the decipher of the same file alone.
void BM_LoadLargeChapter(benchmark::State& state) {
    const std::string plain = longChapter(int(state.range(0))).dump();
    const std::string sealed = DeEncode::EncryptString(plain, DeEncode::cryptKey(), DeEncode::cryptIV()).value;
    // The thread's own CPU time: both halves are work of this thread alone,
    // so a busy machine that takes the processor away between them does not
    // move the ratio.
    const auto cpuSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    double load = 0, decipher = 0;
    for (auto _ : state) {
        const double t0 = cpuSeconds();
        ChapterLoad chapter = ChapterFile::Open(sealed);
        const double t1 = cpuSeconds();
        auto text = DeEncode::Decrypt(sealed, DeEncode::cryptKey(), DeEncode::cryptIV());
        const double t2 = cpuSeconds();
        if (!chapter.ok() || !text) {
            state.SkipWithError("the chapter did not load");
            break;
        }
        benchmark::DoNotOptimize(chapter.value->BlockCount());
        benchmark::DoNotOptimize(text.value.data());
        load += t1 - t0;
        decipher += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(plain.size()));
    state.counters["file_kB"] = double(sealed.size()) / 1024;
    state.counters["ratio_to_decipher_alone"] = decipher > 0 ? load / decipher : 0;
}
BENCHMARK(BM_LoadLargeChapter)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
