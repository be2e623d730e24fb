#pragma once

#include <functional>

#include "engine/core/Engine.h"

// What the scenario engine needs of the home page, which sits above it: the
// answers of its story tables. The app installs the hooks at start-up; they
// live in the running engine, so a test's fresh engine starts without any,
// and a missing hook answers "no".
class ScenarioHooks final : public eng::EngineService {
public:
    explicit ScenarioHooks(eng::Engine&) {}

    static ScenarioHooks& of(eng::Engine& engine) { return engine.service<ScenarioHooks>(); }
    static ScenarioHooks& instance() { return of(eng::Engine::current()); }

    using SeriesQuestion = std::function<bool(int seriesID)>;

    // Whether the home page's story tables list the series as a base story,
    // a love story or an event story.
    SeriesQuestion isBaseStory;
    SeriesQuestion isLoveStory;
    SeriesQuestion isEventStory;

    bool IsBaseStory(int seriesID) const { return isBaseStory && isBaseStory(seriesID); }
    bool IsLoveStory(int seriesID) const { return isLoveStory && isLoveStory(seriesID); }
    bool IsEventStory(int seriesID) const { return isEventStory && isEventStory(seriesID); }
};
