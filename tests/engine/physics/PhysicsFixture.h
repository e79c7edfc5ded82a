#pragma once
// A running scene with a physics world (gravity (0, -2000), 5 substeps, as the game sets it up) and
// helpers to put bodies on nodes.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/CapturedLog.h"
#include "support/Harness.h"

namespace physicstest {

using namespace engine;

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        scene = runScene(createSceneWithPhysics());
        world = getPhysicsWorld(scene);
        ASSERT_NE(world, nullptr);
        world->setGravity({0, -2000});
        world->setSubsteps(5);
    }

    // A node centred on `position` in `parent` (the scene by default) carrying `body`.
    Node* addBodyNode(PhysicsBody* body, Vec2 position, Size size = {}, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setContentSize(size);
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent ? parent : static_cast<Node*>(scene))->addChild(node);
        return node;
    }

    // A static floor whose top is at y = 100 across the canvas.
    Node* addFloor(PhysicsMaterial material = {}) {
        return addBodyNode(PhysicsBody::createEdgeBox({1800, 40}, material, 0), {960, 80}, {1800, 40});
    }

    // Centre of a node's content box in world coordinates.
    static Vec2 worldCentre(const Node* node) {
        return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
    }

    Scene* scene = nullptr;
    PhysicsWorld* world = nullptr;
};

}  // namespace physicstest
