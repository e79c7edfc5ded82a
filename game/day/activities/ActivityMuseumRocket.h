#pragma once
// The museum day's rocket building: three rocket pieces (Shape) drop onto the table and the player
// drags each onto its silhouette (Goal) on the launch pad. With all three in place the rocket
// lifts off with a flame, flies out of the top of the screen in 5 s, and a new rocket of a random
// design is laid out, for as long as the player stays.

#include <vector>

#include "game/day/Activity.h"

class Goal;
class Shape;

class ActivityMuseumRocket : public Activity {
public:
    static constexpr float snapTime = 0.2f;
    static constexpr float snapPeriod = 0.3f;
    static constexpr float soundDelay = 0.2f;
    static constexpr float countDelay = 0.1f;
    static constexpr float flightTime = 5.0f;
    // The flight rises this many times H.
    static constexpr float flightHeight = 1.2f;
    // A silhouette's box grows by this factor from its bottom-left corner for the snap test.
    static constexpr float snapAreaFactor = 1.2f;
    static constexpr int flightActionTag = 33;

    static ActivityMuseumRocket* create();

    void load() override;
    void turnOn() override;
    void turnOff() override;
    void reset() override;

    // Lays out a new rocket of a random design: its three pieces above the screen and their
    // silhouettes.
    void addRocketShapeGoal();
    // Called by a piece when it is let go: true when it snapped into its silhouette.
    bool checkShapeNearGoal(Shape* piece);
    // With every piece in place, the rocket flies.
    void checkRocketIsReady();
    // No rocket any more: its pieces and silhouettes go.
    void cleanActivity();

    int piecesPerRocket = 3;
    int placedCount = 0;
    std::vector<Shape*> shapes;
    std::vector<Goal*> goals;

protected:
    ActivityMuseumRocket() = default;
    bool init() override;

private:
    void finishFlight();
};
