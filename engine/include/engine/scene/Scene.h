#pragma once
// The root of a running scene graph. Full-canvas; ignores its anchor. A scene made with physics
// owns a physics world that the director steps every frame.

#include <memory>

#include "engine/scene/Node.h"

namespace engine {

// A per-scene simulation stepped by the director at its point in the frame (the physics world).
class SceneSimulation {
public:
    virtual ~SceneSimulation() = default;
    virtual void step(float dt) = 0;
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    SceneSimulation* getSimulation() const { return simulation_.get(); }
    void setSimulation(std::unique_ptr<SceneSimulation> simulation);

protected:
    Scene();
    ~Scene() override;
    std::unique_ptr<SceneSimulation> simulation_;
};

}  // namespace engine
