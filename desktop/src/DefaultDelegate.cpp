// The start hook of a build without the game: a delegate that opens the window view and runs an
// empty scene. When the game library is part of the build (GOBBLETON_WITH_GAME), the game defines
// createApplicationDelegate() itself and this file adds nothing.

#ifndef GOBBLETON_WITH_GAME

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

class EmptySceneDelegate : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::Application* app = engine::Application::current();
        if (!app->getView()) app->createView("Gobbleton");
        engine::Director* director = engine::Director::getInstance();
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(engine::Scene::create());
        return true;
    }
};

}  // namespace

std::unique_ptr<engine::ApplicationDelegate> createApplicationDelegate() {
    engine::logTagged(engine::LogLevel::Debug, "main", "this build has no game: running an empty scene");
    return std::make_unique<EmptySceneDelegate>();
}

#endif
