// The start hook of the runner testbed: the desktop runner built with this delegate in place of
// the game's, so the runner's tests see a small scene they know. It runs one scene:
//
//   "background"  a dark colour layer over the whole canvas
//   "switch"      a 200x80 on/off switch at the canvas centre (green on, red off, white thumb)
//   "title"       a label "testbed" near the top
//
// At launch it logs two platform random draws and the wall clock (so traces show the seed and the
// virtual clock) and asks the host for its locale. Toggling the switch logs "switch on/off",
// plays "click.mp3" (not in the assets: a failed play), stores "switch" and flushes. The back key
// (released) shows a message box.

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/MessageBox.h"

namespace {

engine::Sprite* solidSprite(int width, int height, engine::Color4B color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    return engine::Sprite::createWithTexture(engine::Texture2D::createWithRGBA(pixels.data(), width, height, false));
}

class TestbedDelegate : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::Application* app = engine::Application::current();
        if (!app->getView()) app->createView("Gobbleton");
        uint32_t first = engine::platformRandom();
        uint32_t second = engine::platformRandom();
        engine::logTagged(engine::LogLevel::Info, "testbed", "random %u %u", first, second);
        engine::logTagged(engine::LogLevel::Info, "testbed", "clock %lld",
                          static_cast<long long>(engine::wallClockSeconds()));
        app->getHost().callStaticString("getLocaleJNI", "()Ljava/lang/String;");

        engine::Director* director = engine::Director::getInstance();
        engine::Size canvas = director->getWinSize();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B{20, 20, 60, 255}), 0, "background");

        engine::ControlSwitch* control =
            engine::ControlSwitch::create(solidSprite(200, 80, engine::Color4B::WHITE),
                                          solidSprite(200, 80, engine::Color4B{0, 200, 0, 255}),
                                          solidSprite(200, 80, engine::Color4B{200, 0, 0, 255}),
                                          solidSprite(80, 80, engine::Color4B::WHITE));
        control->setPosition(canvas.width * 0.5f, canvas.height * 0.5f);
        control->setOnValueChanged([](engine::ControlSwitch*, bool on) {
            engine::logTagged(engine::LogLevel::Info, "testbed", "switch %s", on ? "on" : "off");
            engine::Application* current = engine::Application::current();
            current->getAudio().play("click.mp3");
            current->getStore().setBool("switch", on);
            current->getStore().flush();
        });
        scene->addChild(control, 1, "switch");

        engine::Label* title = engine::Label::createWithSystemFont("testbed", "Arial", 48);
        title->setPosition(canvas.width * 0.5f, canvas.height * 0.85f);
        scene->addChild(title, 1, "title");

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [](engine::KeyCode key) {
            if (key == engine::KeyCode::Back) engine::showMessageBox("Back", "the \"back\" key\nwas pressed");
        };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, scene);

        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(scene);
        return true;
    }
};

}  // namespace

std::unique_ptr<engine::ApplicationDelegate> createApplicationDelegate() {
    engine::logTagged(engine::LogLevel::Debug, "main", "testbed delegate");
    return std::make_unique<TestbedDelegate>();
}
