/*
 * Builds a node sized to the Director's window, with the anchor ignored for positioning, and owns
 * a SceneSimulation; setting another destroys the previous one, and null leaves none.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() = default;

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleasedIfInit(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::setSimulation(std::unique_ptr<SceneSimulation> simulation) { simulation_ = std::move(simulation); }

}  // namespace engine
