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
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/AndroidBackManager.h"
#include "shell/CoroutineQueue.h"
#include "shell/DialogServiceWiring.h"
#include "shell/WindowPopupBase.h"
#include "shell/popUP_manager.h"
#include "shell/popUP_setting.h"
#include "shell/templates/DialogTemplates.h"
#include "shell/templates/LoadingTemplates.h"
#include "tests/shell/FileManagerFixture.h"
#include "tests/support/Harness.h"

namespace dialog_test {

using eng::Object;
using Kind = popUP_manager::popUpType;
using Layout = popUP_setting::buttonType;

// Records the callbacks a test hands to the dialogs, in the order they ran.
struct Calls {
    std::vector<std::string> ran;

    popUP_manager::Callback cb(std::string name) {
        return [this, name](Object*) { ran.push_back(name); };
    }
    std::function<void()> action(std::string name) {
        return [this, name] { ran.push_back(name); };
    }
    int count(const std::string& name) const { return int(std::count(ran.begin(), ran.end(), name)); }
};

// A running engine with the dialog and loading templates, the dialogs wired
// as the app wires them (quit question, server notices), and a record of the
// interface sounds.
struct DialogStage {
    testing_support::Harness h{1.0 / 64};
    shell_test::LogCapture log;
    int titleLoads = 0;

    explicit DialogStage(bool withTemplates = true) {
        eng::Templates& templates = h.engine().service<eng::Templates>();
        registerLoadingTemplates(templates);
        if (withTemplates) registerDialogTemplates(templates);
        for (const char* scene : {"Title", "MyPage", "Other"}) h.engine().registerScene(scene, [](eng::Engine&) {});
        h.engine().loadScene("Other");
        h.step();
        dialog_wiring::install([this] { ++titleLoads; });
        sounds();
    }

    eng::Engine& engine() { return h.engine(); }
    popUP_manager& service() { return *popUP_manager::GetInstance(); }

    // A plain feature window of the stock shape, made by name on first use.
    static constexpr const char* kFeatureWindow = "FeatureWindow";
    WindowPopupBase* featureWindow() {
        eng::Templates& templates = engine().service<eng::Templates>();
        if (!templates.has(kFeatureWindow))
            templates.add(kFeatureWindow, [](Object& parent) {
                return buildFeatureWindow(parent, kFeatureWindow, "活動", "內容",
                                          [](Object& root) { return root.addComponent<WindowPopupBase>(); });
            });
        return service().LoadPopupByName<WindowPopupBase>(kFeatureWindow);
    }
    void step(int frames = 1) { h.step(frames); }

    Object* dialog(Kind kind) {
        eng::Handle<Object>* field = service().fieldOf(kind);
        return field ? field->get() : nullptr;
    }
    popUP_setting& setting(Kind kind) {
        Object* d = dialog(kind);
        EXPECT_TRUE(d) << "kind " << int(kind) << " is not made";
        return *d->getComponent<popUP_setting>();
    }
    static bool shown(const Object* o) { return o && o->activeInHierarchy(); }
    bool shown(Kind kind) { return shown(dialog(kind)); }
    std::string text(Kind kind) {
        auto* t = setting(kind).content.get();
        return t ? t->text : std::string();
    }

    // A visible part of a dialog by object name.
    static Object* part(Object* root, const std::string& name) {
        if (!root) return nullptr;
        std::vector<Object*> stack{root};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            if (o->name() == name && o->activeInHierarchy()) return o;
            for (size_t i = o->childCount(); i-- > 0;) stack.push_back(o->child(i));
        }
        return nullptr;
    }
    Object* part(Kind kind, const std::string& name) { return part(dialog(kind), name); }
    // Taps the visible button as a finger would reach it through its click.
    bool press(Kind kind, const std::string& name) {
        Object* b = part(kind, name);
        EXPECT_TRUE(b) << "no visible " << name;
        auto* button = b ? b->getComponent<eng::Button>() : nullptr;
        return button && button->click();
    }

    void pressBack() {
        engine().service<eng::Input>().pressBack();
        step();
    }

    eng::RecordingAudioBackend& backend() {
        return static_cast<eng::RecordingAudioBackend&>(engine().service<eng::AudioSystem>().backend());
    }
    // The interface sounds started since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& e : backend().take())
            if (e.kind == eng::AudioEvent::Kind::Play && e.channel == eng::AudioChannel::Interface)
                out.push_back(e.clip);
        return out;
    }
};

// A routine owner for the pop-up queue.
class QueueOwner final : public eng::Component {
public:
    ENG_COMPONENT(QueueOwner)
};

// The dialogs and a queue worker on an object of the scene.
struct QueueStage : DialogStage {
    QueueOwner* owner = Object::create("home")->addComponent<QueueOwner>();
    CoroutineQueue worker{*owner};
    Calls calls;

    popUP_manager::popQueueObject entry(Kind kind, std::function<void()> action = {}) { return {kind, action}; }
};

}  // namespace dialog_test
