// A player's way from the main menu into a day and across a part of it, by real touches on the
// real layers: a day button, a monster, the monster woken by two taps, the next button through the
// morning and over into the afternoon with the bus. The log and the audio calls tell the course.

#include <gtest/gtest.h>

#include "FlowFixture.h"

namespace daytest {
namespace {

class DayThroughMenusTest : public FlowFixture {};

TEST_F(DayThroughMenusTest, FromTheMainMenuThroughTheMorningIntoTheAfternoon) {
    testsupport::CapturedLog log;
    musicOnAtStart = true;
    ownCreator(Kind::WakeUp, [this](GameLayer&) -> Activity* { return TapWakeUp::create(&journal); });
    startGame(0.5f, allBut({Kind::WakeUp}));
    const float vW = CustomGlobals::visibleSize.width;
    const float vH = CustomGlobals::visibleSize.height;
    MenuMonstersLayer* monsters = root->menuMonstersLayer;
    ASSERT_TRUE(root->menuLayer->isActive());

    // The school button, then the monster in the second column of the upper row.
    harness.tap({0.17f * vW, 0.38f * vH});
    harness.stepSeconds(0.8);
    ASSERT_TRUE(monsters->isVisible());
    ASSERT_TRUE(monsters->isActive());
    harness.tap(onScreen(monsters->monsters[2]->body, {0.5f * monsters->monsters[2]->body->getContentSize().width,
                                                        0.5f * monsters->monsters[2]->body->getContentSize().height}));
    harness.stepSeconds(1.5 + 0.6);
    ASSERT_EQ(monsters->selectedMonster, monsters->monsters[2]);
    EXPECT_FALSE(monsters->isVisible());
    EXPECT_EQ(stage->monster->definition.body, monsters->monsters[2]->definition.body);
    ASSERT_NE(stage->getCurrentActivity(), nullptr);
    EXPECT_EQ(stage->getCurrentActivity()->type, Kind::WakeUp);

    // Two taps wake the monster, and the next button comes in.
    harness.stepSeconds(1.2);
    const auto belly = [this] {
        MonsterBody* body = stage->monster->body;
        return onScreen(body, {0.5f * body->getContentSize().width, 0.4f * body->getContentSize().height});
    };
    harness.tap(belly());
    harness.stepSeconds(1.2);
    harness.tap(belly());
    harness.stepSeconds(1.5);
    ASSERT_EQ(bar->nextButton->getScale(), 1.0f);

    // Through the morning, one press each time the bar is back.
    for (int step = 0; step < 3; ++step) {
        press(bar->nextButton);
        harness.stepSeconds(2.2);
    }
    EXPECT_EQ(stage->getCurrentActivity()->type, Kind::DressUp);
    const size_t before = audioEvents.size();
    press(bar->nextButton);
    harness.stepSeconds(5.5);
    EXPECT_EQ(timesPlayed("bus.mp3", before), 1u);
    EXPECT_EQ(stage->getCurrentActivity()->type, Kind::SchoolMinerals);
    EXPECT_TRUE(bar->isActive());

    // The course of the day as the log tells it.
    std::vector<std::string> turnOns;
    for (const std::string& line : log.lines())
        if (line.rfind("day: turn on ", 0) == 0) turnOns.push_back(line.substr(13));
    EXPECT_EQ(turnOns,
              (std::vector<std::string>{"WakeUp", "Breakfast", "BrushTeeth", "DressUp", "SchoolMinerals"}));
    // The tracks: the menu's loop, then the school day's.
    std::vector<std::string> tracks;
    for (const engine::AudioEvent& event : audioEvents)
        if (event.kind == engine::AudioEventKind::Play && event.loop) tracks.push_back(event.file);
    EXPECT_EQ(tracks, (std::vector<std::string>{"bg.mp3", "school.mp3"}));
}

}  // namespace
}  // namespace daytest
