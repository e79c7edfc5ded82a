// Keyboard listeners: every active listener gets each key; the back key and Escape are one key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class KeyboardTest : public testsupport::EngineTest {
protected:
    // Records releases only, as "name:key". The name is captured by value because the argument may
    // be gone by the time a key arrives.
    void listenOn(Node* node, const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this, name](KeyCode key) { heard.push_back(name + ":" + keyCodeName(key)); };
        director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }
    std::vector<std::string> heard;
};

TEST_F(KeyboardTest, EveryListenerHearsTheBackKeyTopmostFirst) {
    Scene* scene = runScene();
    Layer* root = Layer::create();
    Layer* panel = Layer::create();
    scene->addChild(root);
    scene->addChild(panel);  // created later: above the root layer
    listenOn(root, "root");
    listenOn(panel, "panel");
    backKey();
    EXPECT_EQ(heard, (std::vector<std::string>{"panel:back", "root:back"}));

    heard.clear();
    // Pausing the node silences its listener without removing it, and the key still reaches the
    // root layer. Escape is recorded as "back" because both names stand for the same key code.
    panel->pause();
    releaseKey(KeyCode::Escape);
    EXPECT_EQ(heard, (std::vector<std::string>{"root:back"}));

    heard.clear();
    pressKey(KeyCode::A);  // no one listens to presses
    EXPECT_TRUE(heard.empty());
}

TEST_F(KeyboardTest, KeyNamesRoundTrip) {
    // Both names have the same value, so a lookup in the other direction can return only one text
    // for it, which is "back".
    EXPECT_EQ(KeyCode::Escape, KeyCode::Back);
    EXPECT_EQ(keyCodeFromName("back"), KeyCode::Back);
    // Lookup ignores case: the name is given in capitals here and in small letters above.
    EXPECT_EQ(keyCodeFromName("ESCAPE"), KeyCode::Back);
    EXPECT_EQ(keyCodeFromName("q"), KeyCode::Q);
    EXPECT_EQ(keyCodeFromName("7"), KeyCode::Num7);
    EXPECT_EQ(keyCodeFromName("no such key"), KeyCode::Unknown);
    // A null name is a valid question and gets the same answer as an unknown one, so callers need
    // no check of their own.
    EXPECT_EQ(keyCodeFromName(nullptr), KeyCode::Unknown);
    EXPECT_STREQ(keyCodeName(KeyCode::F12), "f12");
    EXPECT_STREQ(keyCodeName(KeyCode::Unknown), "unknown");
}

}  // namespace
