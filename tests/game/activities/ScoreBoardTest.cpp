// The sports score board of the fair, the karate lesson and the basketball court, as drawn: its olive
// digits stand out from the board's face (WCAG contrast of at least 3:1) in both art profiles.

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/Contrast.h"
#include "support/PngFile.h"
#include "StageFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"

using namespace stagetest;
using engine::Vec2;

namespace {


using Colour = std::array<int, 3>;

// Widens each triple to an opaque colour for the shared ratio helper. The narrowing to 8 bits
// loses nothing here, as both colours are counted from 8-bit pixels.
double contrast(const Colour& a, const Colour& b) {
    auto colour = [](const Colour& c) {
        return engine::Color4B{static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]), 255};
    };
    return testsupport::contrastRatio(colour(a), colour(b));
}

// Sum of the three channel differences, from 0 to 765: (124, 118, 66) against (120, 120, 60) gives
// 4 + 2 + 6 = 12.
int distance(const Colour& a, const Colour& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct Board {
    const char* name;
    Activity::Activities kind;
};

class ScoreBoardTest : public StageTest, public ::testing::WithParamInterface<float> {
protected:
    // The cast is unchecked and the default stands for basketball, so a further kind in the boards
    // list needs its own case here.
    engine::Label* scoreLabelOf(Activity* activity) const {
        switch (activity->type) {
            case Activity::AfterSchoolFair: return static_cast<ActivityAfterSchoolFair*>(activity)->scoreLabel;
            case Activity::AfterSchoolKarate: return static_cast<ActivityAfterSchoolKarate*>(activity)->scoreLabel;
            default: return static_cast<ActivityAfterSchoolBasketball*>(activity)->scoreLabel;
        }
    }
};

TEST_P(ScoreBoardTest, TheDigitsReadOnTheBoardsFace) {
    const Board boards[] = {{"fair", Activity::AfterSchoolFair},
                            {"karate", Activity::AfterSchoolKarate},
                            {"basketball", Activity::AfterSchoolBasketball}};
    const std::string profile = GetParam() == 1.0f ? "full" : "sd";
    for (const Board& board : boards) {
        SCOPED_TRACE(std::string(board.name) + " " + profile);
        // The last argument asks for a view, which the picture taken below depends on.
        startStage(DayType::School, GetParam(), true);
        Activity* activity = startActivity(board.kind, 0.2);
        ASSERT_NE(activity, nullptr);
        engine::Label* label = scoreLabelOf(activity);
        ASSERT_NE(label, nullptr);
        label->setString("808");
        stepFrames(1);
        const engine::Image shot = testsupport::loadPngFile(shoot("scoreboard_" + profile + "_" + board.name, activity));
        ASSERT_GT(shot.width(), 0);

        // The colours drawn over the label's box: the most common is the board's face, the most common
        // of those far from it the digits'.
        const engine::Rect box = label->getBoundingBox();
        // The bounding box is in the parent's coordinates, so the parent converts its corners, not
        // the label.
        const Vec2 low = label->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = label->getParent()->convertToWorldSpace(box.origin + Vec2{box.size.width, box.size.height});
        // Picture pixels per world point: a 960 pixel wide picture of a 1920 point canvas would
        // give 0.5.
        const float k = static_cast<float>(shot.width()) / W;
        std::map<Colour, int> counts;
        // The box is drawn in by about a pixel on each side to leave out its border; a box too
        // small for that leaves the counts empty.
        for (int y = static_cast<int>(low.y * k) + 1; y < static_cast<int>(high.y * k) - 1; ++y) {
            for (int x = static_cast<int>(low.x * k) + 1; x < static_cast<int>(high.x * k) - 1; ++x) {
                // World y grows upwards and picture rows downwards: in a picture 1080 high, y = 0
                // reads row 1079.
                const engine::Color4B c = shot.pixel(x, shot.height() - 1 - y);
                ++counts[{c.r, c.g, c.b}];
            }
        }
        ASSERT_FALSE(counts.empty());
        Colour face{}, digits{};
        int faceCount = 0, digitCount = 0;
        for (const auto& [colour, count] : counts)
            if (count > faceCount) face = colour, faceCount = count;
        // Needs the final face colour, hence a second pass. The gap of 90 keeps shades close to
        // the face from passing for digits.
        for (const auto& [colour, count] : counts)
            if (distance(colour, face) > 90 && count > digitCount) digits = colour, digitCount = count;
        ASSERT_GT(digitCount, 0) << "no digits drawn";
        EXPECT_LE(distance(digits, {120, 120, 60}), 12) << "the digits are the label's own colour";
        EXPECT_GE(contrast(digits, face), 3.0)
            << "digits " << digits[0] << "," << digits[1] << "," << digits[2] << " on a face of " << face[0] << ","
            << face[1] << "," << face[2];
        EXPECT_FALSE(log.contains("placeholder"));
        // The next board builds a new stage, so this one is taken down first; that also clears the
        // sky, letting the next picture add its own activity's. The framework calls it again after
        // the last board, so it has to bear a repeat.
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScoreBoardTest, ::testing::Values(1.0f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) { return info.param == 1.0f ? "Full" : "Sd"; });

}  // namespace
