// Easing curves at chosen points, against values worked out by hand from their formulas.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/Easing.h"

namespace {

using namespace engine::easing;

struct CurvePoint {
    const char* curve;
    std::function<float(float)> f;
    float t;
    float expected;
};

const float sqrtHalf = std::sqrt(0.5f);
// 2^(-3.5), the elastic envelope at t = 0.35 (out) and t = 0.65 (in).
const float envelope35 = std::pow(2.0f, -3.5f);

const CurvePoint curvePoints[] = {
    {"sineIn", sineIn, 0.5f, 1.0f - sqrtHalf},
    {"sineIn", sineIn, 1.0f / 3.0f, 1.0f - std::sqrt(3.0f) / 2.0f},
    {"sineOut", sineOut, 0.5f, sqrtHalf},
    {"sineOut", sineOut, 1.0f / 3.0f, 0.5f},
    {"sineInOut", sineInOut, 0.25f, (1.0f - sqrtHalf) / 2.0f},
    {"sineInOut", sineInOut, 0.5f, 0.5f},
    {"sineInOut", sineInOut, 0.75f, (1.0f + sqrtHalf) / 2.0f},
    // Period 0.3: at t = 0.1 the sine's argument is pi/6.
    {"elasticOut 0.3", [](float t) { return elasticOut(t, 0.3f); }, 0.1f, 1.25f},
    // At t = 0.9 the argument is -7 pi / 6.
    {"elasticIn 0.3", [](float t) { return elasticIn(t, 0.3f); }, 0.9f, -0.25f},
    // Period 0.7: at t = 0.35 the argument is pi/2 (the first overshoot peak).
    {"elasticOut 0.7", [](float t) { return elasticOut(t, 0.7f); }, 0.35f, 1.0f + envelope35},
    // At t = 0.65 the argument is -3 pi / 2 (ease-in pulls back below 0 first).
    {"elasticIn 0.7", [](float t) { return elasticIn(t, 0.7f); }, 0.65f, -envelope35},
    {"elasticInOut 0.3", [](float t) { return elasticInOut(t, 0.3f); }, 0.25f, -1.0f / 128.0f},
    {"elasticInOut 0.3", [](float t) { return elasticInOut(t, 0.3f); }, 0.5f, 0.5f},
    // The second half is the out curve at 2t - 1 = 0.1, halved and lifted: (1.25 + 1) / 2.
    {"elasticInOut 0.3", [](float t) { return elasticInOut(t, 0.3f); }, 0.55f, 1.125f},
    {"powerIn 2", [](float t) { return powerIn(t, 2); }, 0.5f, 0.25f},
    {"powerOut 2", [](float t) { return powerOut(t, 2); }, 0.25f, 0.5f},
    {"powerInOut 2", [](float t) { return powerInOut(t, 2); }, 0.25f, 0.125f},
    {"powerInOut 2", [](float t) { return powerInOut(t, 2); }, 0.75f, 0.875f},
    {"backIn", backIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"backOut", backOut, 0.5f, 1.0f - 0.25f * (2.70158f * 0.5f - 1.70158f)},
    {"bounceOut", bounceOut, 0.5f, 0.765625f},
    {"bounceOut", bounceOut, 1.0f / 2.75f, 1.0f},
    {"bounceIn", bounceIn, 0.5f, 1.0f - 0.765625f},
};

TEST(Easing, CurvesMatchTheirFormulasAtChosenPoints) {
    for (const auto& point : curvePoints) {
        EXPECT_NEAR(point.f(point.t), point.expected, 2e-5f) << point.curve << " at t = " << point.t;
    }
}

TEST(Easing, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
    const std::pair<const char*, std::function<float(float)>> curves[] = {
        {"sineIn", sineIn},
        {"sineOut", sineOut},
        {"sineInOut", sineInOut},
        {"elasticIn 0.3", [](float t) { return elasticIn(t, 0.3f); }},
        {"elasticOut 0.3", [](float t) { return elasticOut(t, 0.3f); }},
        {"elasticIn 0.7", [](float t) { return elasticIn(t, 0.7f); }},
        {"elasticOut 0.7", [](float t) { return elasticOut(t, 0.7f); }},
        {"elasticIn 2.5", [](float t) { return elasticIn(t, 2.5f); }},
        {"elasticOut 2.5", [](float t) { return elasticOut(t, 2.5f); }},
        {"elasticInOut 0.3", [](float t) { return elasticInOut(t, 0.3f); }},
        {"powerIn 3", [](float t) { return powerIn(t, 3); }},
        {"powerOut 3", [](float t) { return powerOut(t, 3); }},
        {"powerInOut 3", [](float t) { return powerInOut(t, 3); }},
        {"backIn", backIn},
        {"backOut", backOut},
        {"bounceIn", bounceIn},
        {"bounceOut", bounceOut},
    };
    for (const auto& [name, f] : curves) {
        EXPECT_EQ(f(0.0f), 0.0f) << name;
        EXPECT_EQ(f(1.0f), 1.0f) << name;
    }
}

TEST(Easing, ElasticCurvesOvershootAndStayContinuousNearTheEnds) {
    // Out overshoots 1 early and settles; in dips below 0 before it goes.
    EXPECT_GT(elasticOut(0.35f, 0.7f), 1.0f);
    EXPECT_LT(elasticIn(0.65f, 0.7f), 0.0f);
    // The closed forms meet the exact end values smoothly (no jump at the pinned ends).
    EXPECT_NEAR(elasticOut(0.999f, 0.3f), 1.0f, 1e-2f);
    EXPECT_NEAR(elasticIn(0.001f, 0.3f), 0.0f, 1e-2f);
    // A period of 2.5 barely oscillates: its overshoot stays under 0.5 %.
    for (float t = 0.05f; t < 1.0f; t += 0.05f) EXPECT_LT(elasticOut(t, 2.5f), 1.005f) << t;
}

TEST(Easing, BadPeriodOrRateFallsBackToTheClassicCurve) {
    EXPECT_FLOAT_EQ(elasticOut(0.1f, 0.0f), elasticOut(0.1f, 0.3f));
    EXPECT_FLOAT_EQ(elasticIn(0.9f, -1.0f), elasticIn(0.9f, 0.3f));
    EXPECT_FLOAT_EQ(powerIn(0.5f, NAN), 0.5f);
}

}  // namespace
