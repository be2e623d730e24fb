#pragma once

#include <cassert>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"

namespace eng {

// A facility of the running engine (input, HTTP, audio, preferences...). Made
// on first use by Engine::service<T>(), destroyed with the engine. The frame
// hooks run in the order the services were made.
class EngineService {
public:
    virtual ~EngineService() = default;
    // Before the updates: the input phase.
    virtual void beginFrame() {}
    // After the late updates, before the end-of-frame routines (drawing).
    virtual void afterLateUpdate() {}
    // At the very end of the frame, after objects were destroyed.
    virtual void endFrame() {}
};

// Progress of a scene loaded in the background.
struct SceneLoad {
    std::string name;
    float progress = 0;             // rises to 0.9 while activation is held, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
};

struct EngineConfig {
    std::filesystem::path dataDir;  // the persistent data folder
    uint64_t seed = 0x5eed;
    std::unique_ptr<WallClock> wallClock;  // the system clock when empty
};

// One running engine: the scene tree, the frame loop, routines, scenes,
// services and the registry of the system's managers. Tests make a fresh one.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine being run; asserts there is one.
    static Engine& current();
    static Engine* currentOrNull();

    // Runs one frame: input, updates, routines, late updates, drawing,
    // end-of-frame routines, destruction. unscaledDelta is the real duration.
    void step(double unscaledDelta);

    const FrameTime& time() const { return m_time; }
    void setTimeScale(double s) { m_time.timeScale = s < 0 ? 0 : s; }
    WallClock& wallClock() { return *m_wallClock; }
    void setWallClock(std::unique_ptr<WallClock> c);
    Random& random() { return m_random; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }

    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // Scenes.
    using SceneBuilder = std::function<void(Engine&)>;
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    // Replaces the scene at the end of this frame.
    void loadScene(const std::string& name);
    // Loads in the background; the new scene replaces the old once progress
    // reaches 0.9 and activation is allowed.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return m_activeScene; }
    int addSceneLoadedListener(std::function<void(const std::string&)> fn);
    void removeSceneLoadedListener(int id);

    // The system's single-instance managers, looked up by type.
    template <class T>
    T* manager() const;
    template <class T>
    void setManager(T* instance);

    // Top-level holders. They never show as anyone's parent.
    Object& sceneRoot() { return *m_sceneRoot; }
    Object& persistentRoot() { return *m_persistentRoot; }
    // An inactive holder for trees being built; nothing under it runs.
    Object& stagingRoot() { return *m_stagingRoot; }

    // Routine scheduling (used by Component).
    RoutineHandle startRoutine(Component& owner, Routine routine);
    void stopRoutine(const RoutineHandle& r);
    void stopRoutinesOf(const Component& owner);
    size_t runningRoutineCount() const;
    bool inEndOfFramePass() const { return m_inEndPass; }

    void queueDestroy(Object& o);
    void queueDestroy(Component& c);
    uint64_t nextId() { return ++m_idCounter; }

    // Objects under the persistent root, then the scene root, depth first.
    void forEachLiveObject(const std::function<void(Object&)>& fn);

private:
    void runUpdates();
    void runLateUpdates();
    void resumeRoutines(bool endOfFramePass);
    void resume(const std::shared_ptr<RoutineState>& s);
    void flushDestroyed();
    void destroyNow(Object& o);
    void advanceSceneLoads();
    void performSceneLoad(const std::string& name);
    void collectComponents(std::vector<Component*>& out);

    Engine* m_previous = nullptr;
    std::filesystem::path m_dataDir;
    FrameTime m_time;
    std::unique_ptr<WallClock> m_wallClock;
    Random m_random;
    uint64_t m_idCounter = 0;

    std::unique_ptr<Object> m_sceneRoot;
    std::unique_ptr<Object> m_persistentRoot;
    std::unique_ptr<Object> m_stagingRoot;

    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> m_services;
    std::vector<EngineService*> m_serviceOrder;

    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    std::vector<std::shared_ptr<SceneLoad>> m_sceneLoads;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> m_sceneListeners;
    int m_nextListenerId = 0;

    std::unordered_map<std::type_index, Handle<Component>> m_managers;

    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<Handle<Object>> m_destroyObjects;
    std::vector<Handle<Component>> m_destroyComponents;
    std::vector<Component*> m_scratch;
    bool m_tearingDown = false;
    bool m_inEndPass = false;
};

template <class T>
T& Engine::service() {
    static_assert(std::is_base_of_v<EngineService, T>);
    auto it = m_services.find(typeid(T));
    if (it != m_services.end()) return *static_cast<T*>(it->second.get());
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    m_serviceOrder.push_back(made.get());
    m_services.emplace(typeid(T), std::move(made));
    return ref;
}

template <class T>
T* Engine::findService() const {
    auto it = m_services.find(typeid(T));
    return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* Engine::manager() const {
    auto it = m_managers.find(typeid(T));
    if (it == m_managers.end()) return nullptr;
    return static_cast<T*>(it->second.get());
}

template <class T>
void Engine::setManager(T* instance) {
    if (instance)
        m_managers[typeid(T)] = Handle<Component>(instance);
    else
        m_managers.erase(typeid(T));
}

// The accessor behind the system's GetInstance(): the registered instance, or a
// new persistent object named objectName carrying a new T.
template <class T>
T* singleton(const char* objectName) {
    Engine& e = Engine::current();
    if (T* t = e.manager<T>()) return t;
    Object* o = Object::create(objectName);
    o->dontDestroyOnLoad();
    T* t = o->addComponent<T>();
    if (e.manager<T>() != t) e.setManager<T>(t);
    return t;
}

// How a persistent single-instance manager takes its place: claim() in its
// onEnable registers it when no other is registered; a top-level object then
// moves to the persistent holder at once, one placed further down at its
// start() (settle()), so that its parent's enabling pass is not disturbed by
// a child leaving it.
class ManagerPlacement {
public:
    // True when the manager became the registered one.
    template <class T>
    bool claim(T& manager) {
        Engine& e = manager.engine();
        if (e.template manager<T>()) return false;
        e.setManager(&manager);
        if (!manager.object().parent())
            manager.object().dontDestroyOnLoad();
        else
            m_deferred = true;
        return true;
    }
    template <class T>
    void settle(T& manager) {
        if (m_deferred && manager.engine().template manager<T>() == &manager) manager.object().dontDestroyOnLoad();
        m_deferred = false;
    }

private:
    bool m_deferred = false;
};

// The registered instance or nullptr; never makes one.
template <class T>
T* existingSingleton() {
    Engine* e = Engine::currentOrNull();
    return e ? e->manager<T>() : nullptr;
}

}  // namespace eng
