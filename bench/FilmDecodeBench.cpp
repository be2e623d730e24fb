#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/image/Texture.h"
#include "engine/video/FilmDecoder.h"
#include "tools/contentbuilder/GeneratedMedia.h"

namespace {

// A film as the content builder makes them, at the given size: 3 s at 24 frames a second.
std::shared_ptr<const std::vector<uint8_t>> makeBenchFilm(int width, int height) {
    contentbuilder::FilmDescription film;
    film.label = "bench";
    film.width = width;
    film.height = height;
    film.fps = 24;
    film.milliseconds = 3000;
    std::string error;
    auto bytes = std::make_shared<const std::vector<uint8_t>>(contentbuilder::makeFilm(film, error));
    if (bytes->empty()) throw std::runtime_error(error);
    return bytes;
}

// Every picture of the film decoded and drawn into a screen texture, as the
// player does while it plays. The film's own rate is the reference: the
// counter times_film_rate says how many times faster than the film needs the
// decoder runs on this machine (below 1 it could not keep up).
void BM_FilmDecoder(benchmark::State& state) {
    const auto bytes = makeBenchFilm(int(state.range(0)), int(state.range(1)));
    const auto source = eng::video::FilmSource::ofBytes(bytes, "bench");
    eng::SteadyRealClock clock;
    double seconds = 0, filmRate = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double t0 = clock.seconds();
        std::string error;
        auto d = eng::video::FilmDecoder::open(source, error);
        if (!d) {
            state.SkipWithError(error.c_str());
            return;
        }
        filmRate = d->info().framesPerSecond;
        eng::Texture picture(d->info().width, d->info().height);
        while (d->hasNext()) {
            if (!d->advance()) break;
            d->drawCurrent(picture);
            ++frames;
        }
        benchmark::DoNotOptimize(picture.pixels.data());
        const double t1 = clock.seconds();
        seconds += t1 - t0;
        state.SetIterationTime(t1 - t0);
    }
    const double fps = seconds > 0 ? double(frames) / seconds : 0;
    state.counters["frames_per_second"] = fps;
    state.counters["film_rate"] = filmRate;
    state.counters["times_film_rate"] = filmRate > 0 ? fps / filmRate : 0;
}
BENCHMARK(BM_FilmDecoder)->Args({360, 640})->Args({720, 1280})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
