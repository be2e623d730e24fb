/*
 * Advances a tree of objects frame by frame: step() updates the clock, then passes control through
 * service hooks, component updates, coroutine resumption, destruction and scene loading in a fixed
 * order. Work requested during a frame mostly goes into queues: destroyed objects, pending scenes
 * and suspended routines each wait for their own phase. Component phases run over a snapshot of
 * raw pointers, which is why memory is released only near the end of the step. Scene loading
 * reuses the same destruction path before it calls the builder registered for the new scene.
 */
#include "engine/core/Engine.h"

#include "engine/core/RunLog.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Engines nest like a stack: each constructor saves the previous value and each destructor
// restores it, so they must be destroyed in reverse order of construction.
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config)
    : m_previous(g_current),
      m_dataDir(std::move(config.dataDir)),
      m_wallClock(config.wallClock ? std::move(config.wallClock) : std::make_unique<SystemWallClock>()),
      m_random(config.seed) {
    g_current = this;
    auto makeRoot = [&](const char* name, bool active) {
        std::unique_ptr<Object> o(new Object(*this, name));
        o->m_hiddenRoot = true;
        o->m_activeSelf = active;
        o->m_activeInTree = active;
        return o;
    };
    m_sceneRoot = makeRoot("<scene>", true);
    m_persistentRoot = makeRoot("<persistent>", true);
    m_stagingRoot = makeRoot("<staging>", false);
    // Input is the first service, so its frame hook runs before every other.
    service<Input>();
}

Engine::~Engine() {
    // Makes startRoutine() return an empty handle, so hooks that run during teardown cannot add
    // routines to the list being emptied.
    m_tearingDown = true;
    // Routine frames go first, while the objects their locals may touch still exist.
    for (size_t i = 0; i < m_routines.size(); ++i) {
        auto s = m_routines[i];
        s->cancelled = true;
        if (auto h = s->top) {
            s->top = {};
            h.destroy();
        }
    }
    m_routines.clear();
    m_stagingRoot.reset();
    m_sceneRoot.reset();
    m_persistentRoot.reset();
    m_managers.clear();
    // Reverse creation order lets a service still use older ones while it is destroyed. service()
    // lists a service only after its constructor returns, so one requested inside that constructor
    // counts as older.
    for (auto it = m_serviceOrder.rbegin(); it != m_serviceOrder.rend(); ++it) {
        EngineService* svc = *it;
        for (auto mit = m_services.begin(); mit != m_services.end(); ++mit) {
            if (mit->second.get() == svc) {
                m_services.erase(mit);
                break;
            }
        }
    }
    g_current = m_previous;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void Engine::setWallClock(std::unique_ptr<WallClock> c) {
    if (c) m_wallClock = std::move(c);
}

void Engine::step(double unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    m_time.frameCount++;
    m_time.unscaledDeltaTime = unscaledDelta;
    // Only the scaled clock follows timeScale: a delta of 0.02 at scale 0.5 adds 0.01 to time and
    // 0.02 to unscaledTime.
    m_time.deltaTime = unscaledDelta * m_time.timeScale;
    m_time.time += m_time.deltaTime;
    m_time.unscaledTime += unscaledDelta;

    // Indexed because a hook may create a service and grow the vector; the newcomer is then
    // reached in this same pass.
    for (size_t i = 0; i < m_serviceOrder.size(); ++i) m_serviceOrder[i]->beginFrame();
    runUpdates();
    resumeRoutines(false);
    runLateUpdates();
    for (size_t i = 0; i < m_serviceOrder.size(); ++i) m_serviceOrder[i]->afterLateUpdate();
    resumeRoutines(true);
    flushDestroyed();
    advanceSceneLoads();
    for (size_t i = 0; i < m_serviceOrder.size(); ++i) m_serviceOrder[i]->endFrame();
}

void Engine::forEachLiveObject(const std::function<void(Object&)>& fn) {
    for (size_t i = 0; i < m_persistentRoot->m_children.size(); ++i) m_persistentRoot->m_children[i]->forEachInTree(fn);
    for (size_t i = 0; i < m_sceneRoot->m_children.size(); ++i) m_sceneRoot->m_children[i]->forEachInTree(fn);
}

void Engine::collectComponents(std::vector<Component*>& out) {
    out.clear();
    std::function<void(Object&)> visit = [&](Object& o) {
        // An inactive object cuts off its whole subtree. Otherwise an object's components come
        // before those of its children.
        if (!o.m_activeInTree) return;
        for (auto& c : o.m_components) {
            if (!c->m_destroyed) out.push_back(c.get());
        }
        for (auto& ch : o.m_children) visit(*ch);
    };
    for (auto& ch : m_persistentRoot->m_children) visit(*ch);
    for (auto& ch : m_sceneRoot->m_children) visit(*ch);
}

// Objects are only freed in flushDestroyed, so the raw pointers of one phase stay valid.
void Engine::runUpdates() {
    std::vector<Component*> list;
    collectComponents(list);
    // Every start() in the snapshot runs before the first update(). State is checked again before
    // each call because an earlier hook may have disabled the component; components added
    // meanwhile wait for the next frame's list.
    for (Component* c : list) {
        if (!c->m_started && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->start();
        }
    }
    for (Component* c : list) {
        if (c->m_started && c->isActiveAndEnabled()) c->update();
    }
}

void Engine::runLateUpdates() {
    std::vector<Component*> list;
    collectComponents(list);
    for (Component* c : list) {
        if (c->m_started && c->isActiveAndEnabled()) c->lateUpdate();
    }
}

RoutineHandle Engine::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (m_tearingDown) return {};
    if (owner.m_destroyed || !owner.m_object || !owner.m_object->activeInHierarchy()) {
        log::warn("routine not started: ", owner.m_object ? owner.m_object->name() : std::string("?"),
                  " is not active");
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->id = nextId();
    s->top = routine.release();
    s->leaf = s->top;
    s->top.promise().state = s.get();
    s->owner = &owner;
    s->ownerToken = owner.lifeToken();
    // Listed before its first step, so code in that step can already find it through
    // stopRoutinesOf(). That step runs right here, and the routine may be over before the caller
    // gets its handle.
    m_routines.push_back(s);
    resume(s);
    return RoutineHandle(s);
}

void Engine::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished() || !s->top) return;
    // Cleared so that the step can record a new wait; resumeRoutines() never finds None ready.
    s->wait = WaitKind::None;
    s->running = true;
    s->leaf.resume();
    s->running = false;
    if (s->top && s->top.done()) s->done = true;
    // Covers both normal completion and a stop requested during the step. The top handle is
    // cleared before the frame is destroyed, so destructors of its locals cannot lead to a second
    // destroy.
    if (s->finished() && s->top) {
        auto h = s->top;
        s->top = {};
        h.destroy();
    }
}

void Engine::stopRoutine(const RoutineHandle& r) {
    auto s = r.lock();
    if (!s || s->finished()) return;
    s->cancelled = true;
    // A routine stopped from inside its own step is ended once it suspends.
    if (!s->running && s->top) {
        auto h = s->top;
        s->top = {};
        h.destroy();
    }
}

void Engine::stopRoutinesOf(const Component& owner) {
    // Routines added while others are being stopped are not examined. Stopped entries stay in the
    // vector until resumeRoutines() erases them, which keeps the indexes steady.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size(); ++i) {
        auto s = m_routines[i];
        if (s->owner == &owner && !s->finished()) stopRoutine(RoutineHandle(s));
    }
}

size_t Engine::runningRoutineCount() const {
    return size_t(std::count_if(m_routines.begin(), m_routines.end(), [](const auto& s) { return !s->finished(); }));
}

void Engine::resumeRoutines(bool endPass) {
    m_inEndPass = endPass;
    const uint64_t frame = m_time.frameCount;
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n && i < m_routines.size(); ++i) {
        auto s = m_routines[i];
        if (s->finished()) continue;
        // The owner may already be freed, so its token is consulted and the raw owner pointer is
        // not followed.
        if (!s->ownerToken || !s->ownerToken->alive) {
            stopRoutine(RoutineHandle(s));
            continue;
        }
        bool ready = false;
        if (endPass) {
            // A wait begun earlier in frame 10 ends in that frame's end pass; one begun during
            // that end pass is held until frame 11.
            ready = s->wait == WaitKind::EndOfFrame && !(s->waitFrame == frame && s->waitInEndPass);
        } else if (frame > s->waitFrame) {
            switch (s->wait) {
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::ScaledSeconds:
                    // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less
                    // than 1.0 and would otherwise miss a wait until 1.0 by a frame.
                    ready = m_time.time + 1e-9 >= s->waitUntil;
                    break;
                case WaitKind::UnscaledSeconds:
                    ready = m_time.unscaledTime + 1e-9 >= s->waitUntil;
                    break;
                case WaitKind::Until:
                    ready = !s->condition || s->condition();
                    break;
                case WaitKind::OtherRoutine: {
                    auto o = s->other.lock();
                    ready = !o || o->finished();
                    break;
                }
                default:
                    break;
            }
        }
        if (ready) resume(s);
    }
    m_inEndPass = false;
    std::erase_if(m_routines, [](const auto& s) { return s->finished() && !s->running; });
}

// Queued as a handle, so an object queued twice, or already destroyed along with its parent,
// resolves to null at the flush and is skipped.
void Engine::queueDestroy(Object& o) { m_destroyObjects.push_back(o.handle()); }

void Engine::queueDestroy(Component& c) { m_destroyComponents.push_back(c.handle()); }

void Engine::destroyNow(Object& o) {
    o.forEachInTree([](Object& x) {
        x.m_dying = true;
        x.m_pendingDestroy = true;
    });
    // Disable hooks and routine ends run while the whole tree still exists.
    o.refreshActiveInTree();
    o.forEachInTree([](Object& x) {
        for (size_t i = 0; i < x.m_components.size(); ++i) x.m_components[i]->runDestroyHooks();
    });
    // Tokens die only after all destroy hooks have run, so those hooks can still resolve handles
    // to other objects in the tree.
    o.forEachInTree([](Object& x) { x.m_token->alive = false; });
    auto owned = o.detachFromParent();
    owned.reset();
}

void Engine::flushDestroyed() {
    // Destroy hooks may destroy more; loop until nothing is left.
    while (!m_destroyComponents.empty() || !m_destroyObjects.empty()) {
        // The batch is moved out so that hooks queue into an empty member vector, not the one
        // being iterated; the outer loop picks those entries up.
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            c->runDestroyHooks();
            Object& o = *c->m_object;
            std::erase_if(o.m_components, [&](const auto& p) { return p.get() == c; });
        }
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& h : objs) {
            if (Object* o = h.get()) destroyNow(*o);
        }
    }
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { m_scenes[name] = std::move(builder); }

bool Engine::hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }

// Only records the name; advanceSceneLoads() acts on it later. A second valid call before then
// replaces the first.
void Engine::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::error("scene ", name, " is not registered");
        return;
    }
    m_pendingScene = name;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!hasScene(name)) {
        log::error("scene ", name, " is not registered");
        // An unknown name yields a load that is already complete, so a caller polling isDone does
        // not wait forever. The active scene stays as it is.
        load->progress = 1;
        load->isDone = true;
        return load;
    }
    m_sceneLoads.push_back(load);
    return load;
}

int Engine::addSceneLoadedListener(std::function<void(const std::string&)> fn) {
    m_sceneListeners.emplace_back(++m_nextListenerId, std::move(fn));
    return m_nextListenerId;
}

void Engine::removeSceneLoadedListener(int id) {
    std::erase_if(m_sceneListeners, [&](const auto& p) { return p.first == id; });
}

void Engine::advanceSceneLoads() {
    if (!m_pendingScene.empty()) {
        // Taken out before loading, so a builder or listener that calls loadScene() sets up the
        // next frame's load without it being wiped.
        std::string name = std::move(m_pendingScene);
        m_pendingScene.clear();
        performSceneLoad(name);
    }
    if (!m_sceneLoads.empty()) {
        // Only the front load advances, one step per frame: 0.3, 0.6, 0.9, then activation on the
        // fourth. A load held at 0.9 also holds back those queued behind it.
        auto load = m_sceneLoads.front();
        if (load->progress < 0.9f) {
            load->progress = std::min(0.9f, load->progress + 0.3f);
        } else if (load->allowSceneActivation) {
            m_sceneLoads.erase(m_sceneLoads.begin());
            performSceneLoad(load->name);
            load->progress = 1;
            load->isDone = true;
        }
    }
}

void Engine::performSceneLoad(const std::string& name) {
    auto it = m_scenes.find(name);
    if (it == m_scenes.end()) return;
    while (!m_sceneRoot->m_children.empty()) destroyNow(*m_sceneRoot->m_children.back());
    // Finishes destruction queued by the old scene's hooks before the builder creates anything
    // new.
    flushDestroyed();
    m_activeScene = name;
    runLog("scene", name);
    // Copied so that a builder which registers its own scene name again does not replace the
    // function being executed.
    SceneBuilder builder = it->second;
    builder(*this);
    // Iterating a copy lets listeners add or remove entries; one removed during this round is
    // still called.
    auto listeners = m_sceneListeners;
    for (auto& [id, fn] : listeners) {
        if (fn) fn(name);
    }
}

}  // namespace eng
