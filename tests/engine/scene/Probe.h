/*
 * Lets a test check the order of engine callbacks by comparing strings. Life-cycle callbacks and
 * updates go through note() as "name.event", while draw() writes the bare name, so drawings can be
 * told apart by the missing dot. Each life-cycle override runs Node's own version first and writes
 * afterwards. The journal is borrowed and must outlive the probe's last callback; with a null
 * journal nothing is written.
 */
#pragma once
// A node that writes what happens to it into a shared journal.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace scenetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Node {
public:
    static Probe* create(const std::string& name, Journal* journal) {
        auto* probe = new Probe();
        probe->init();
        probe->setName(name);
        probe->journal_ = journal;
        probe->autorelease();
        return probe;
    }

    void onEnter() override {
        Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        note("finish");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Node::onExit();
        note("exit");
    }
    void cleanup() override {
        Node::cleanup();
        note("cleanup");
    }
    void update(float) override { note("update"); }
    void draw(engine::Renderer&, const engine::AffineTransform&, uint32_t) override {
        if (journal_) journal_->push_back(getName());
    }

    void note(const std::string& what) {
        if (journal_) journal_->push_back(getName() + "." + what);
    }

private:
    Probe() = default;
    Journal* journal_ = nullptr;
};

}  // namespace scenetest
