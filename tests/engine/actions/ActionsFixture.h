#pragma once
// A running scene on the headless director, nodes in it, and a probe action that records how the
// framework drives an interval action (the way game code subclasses it).

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace actionstest {

// Records starts, updates and stops.
class Probe : public engine::ActionInterval {
public:
    static Probe* create(float duration) {
        auto* probe = new Probe();
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
    }
    void update(float t) override {
        updates.push_back(t);
        if (t == 1.0f) ++completions;
        if (t == 1.0f) completionFrames.push_back(engine::Director::getInstance()->getFrameCount());
    }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    int starts = 0;
    int stops = 0;
    int completions = 0;
    std::vector<float> updates;
    std::vector<uint64_t> completionFrames;
};

class ActionsTest : public testsupport::EngineTest {
protected:
    void SetUp() override { scene = runScene(); }

    engine::Node* addNode(engine::Vec2 position = {}) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }
    uint64_t frame() const { return director()->getFrameCount(); }
    // Steps until the node runs no action (at most `limit` frames); returns the frame it ended on.
    uint64_t frameWhenIdle(engine::Node* node, int limit = 2000) {
        for (int i = 0; i < limit && node->getNumberOfRunningActions() > 0; ++i) stepFrames(1);
        return frame();
    }

    engine::Scene* scene = nullptr;
};

}  // namespace actionstest
