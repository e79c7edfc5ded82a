// The body's squash reactions with and without a hold: the whole squash plays, back to its own
// size, and leaves no warning in the log (a reaction without a hold once built its sequence with an
// empty part, one warning a tap).

#include <functional>

#include "MonsterFixture.h"
#include "game/monster/MonsterBody.h"

using monstertest::MonsterTest;
using monstertest::ordinary;

class MonsterBodySquashTest : public MonsterTest {};

TEST_F(MonsterBodySquashTest, SquashesPlayOutWithoutAWarning) {
    Monster* m = addMonster(ordinary(2, 4, true));
    stepFrames(1);
    ASSERT_NE(m->body, nullptr);
    struct Case {
        const char* name;
        std::function<void(MonsterBody&)> react;
        float seconds;  // long enough for the whole squash
    };
    const Case cases[] = {
        {"squeezeEyes", [](MonsterBody& b) { b.squeezeEyes(); }, 0.6f},
        {"eat", [](MonsterBody& b) { b.eat(); }, 2.0f},
        {"yawn", [](MonsterBody& b) { b.yawn(); }, 1.8f},
        {"wow", [](MonsterBody& b) { b.wow(); }, 1.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        c.react(*m->body);
        stepFrames(3);
        EXPECT_NE(m->body->getScaleX(), 1.0f) << "the squash runs";
        stepSeconds(c.seconds);
        EXPECT_FLOAT_EQ(m->body->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(m->body->getScaleY(), 1.0f);
        EXPECT_FALSE(log_.contains("null part")) << log_.text();
    }
}
