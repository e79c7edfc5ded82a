#pragma once
// The museum day's painting outing: the whole screen is a canvas (WhiteBoard), and at turn-on a
// table rises from below with four paint pots (cyan, orange, red, green) and a rubber. The pot
// switched on gives the brush colour (cyan at every turn-on); the rubber clears the canvas. The
// painting stays while the player stays and is cleared by the reset that follows leaving.

#include <vector>

#include "engine/base/Color.h"
#include "game/day/Activity.h"

namespace engine {
class Sprite;
}
class Paint;
class Rubber;
class WhiteBoard;

class ActivityMuseumPaint : public Activity {
public:
    static constexpr float riseTime = 0.5f;
    // The table, the pots and the rubber rise by this fraction of H.
    static constexpr float riseHeight = 0.6f;
    static constexpr int propsZOrder = 1000;

    static ActivityMuseumPaint* create();

    void load() override;
    void turnOn() override;
    void reset() override;
    void unload() override;

    // Makes the four pots.
    void loadPaints();
    // Clears the canvas to transparent.
    void resetWhiteBoard();
    // Switches every pot off.
    void turnOffAllPaints();

    engine::Color4F currentColor{0, 0, 0, 0};
    engine::Sprite* table = nullptr;
    Paint* cyanPaint = nullptr;
    Paint* orangePaint = nullptr;
    Paint* redPaint = nullptr;
    Paint* greenPaint = nullptr;
    Rubber* rubber = nullptr;
    std::vector<Paint*> paints;
    WhiteBoard* whiteBoard = nullptr;

protected:
    ActivityMuseumPaint() = default;
    bool init() override;

private:
    void placeProps();
};
