// The menus' pictures while a day plays. The backgrounds of the main menu and the monster menu
// ("bg_home.png", "bg_avatar.png") give their pixels up while their layers are hidden behind the
// day, and come back in time on the way home from any part of the day: the first frame in which
// the opening curtain lets the main menu through shows the menu as it was drawn before the day,
// never a missing or transparent picture, and the texture memory on the way home stays within the
// day's budget (160 MiB at full art, 40 MiB at "_sd").

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FlowFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "game/menus/MenuLayer.h"

namespace daytest {
namespace {

struct WayHome {
    float scale;
    DayType day;
    DayPart part;
};

std::string caseName(const ::testing::TestParamInfo<WayHome>& info) {
    static const char* const days[] = {"School", "Farm", "Museum"};
    static const char* const parts[] = {"Morning", "Afternoon", "Evening", "Night"};
    return std::string(days[static_cast<int>(info.param.day)]) + parts[static_cast<int>(info.param.part)] +
           (info.param.scale == 1.0f ? "FullArt" : "Sd");
}

class MenuPicturesTest : public FlowFixture, public ::testing::WithParamInterface<WayHome> {
protected:
    void SetUp() override {
        gameActivities = true;
        startFlow(GetParam().scale, {});
        ASSERT_TRUE(attachRenderer()) << "no headless OpenGL ES";
        budget = 160.0 * 1024 * 1024 * GetParam().scale * GetParam().scale;
    }

    engine::Texture2D* picture(const char* name) const {
        return engine::TextureCache::shared().getTextureForKey(CustomGlobals::getProfiledResourceName(name, ""));
    }

    // The first plan position of a part of the day.
    static int firstOf(DayType day, DayPart part) {
        const int afternoon = ContextManager::afternoonActivitiesFor(static_cast<int>(day));
        switch (part) {
            case DayPart::Morning: return 0;
            case DayPart::Afternoon: return ContextManager::morningActivities;
            default: return ContextManager::morningActivities + afternoon;
        }
    }

    void drawFrame() {
        harness.stepFrames(1);
        const engine::Size canvas = CustomGlobals::canvasSize;
        ASSERT_TRUE(renderer->readPixels(engine::Rect{0, 0, canvas.width, canvas.height}, frame));
    }

    double budget = 0;
};

// The mean colour of each cell of a 16 x 9 grid over the canvas.
struct Cells {
    static constexpr int columns = 16, rows = 9;
    double mean[columns * rows][3] = {};
};

Cells cellsOf(const engine::Image& image) {
    Cells cells;
    const int w = image.width(), h = image.height();
    for (int r = 0; r < Cells::rows; ++r) {
        for (int c = 0; c < Cells::columns; ++c) {
            double sum[3] = {0, 0, 0};
            int n = 0;
            for (int y = r * h / Cells::rows; y < (r + 1) * h / Cells::rows; y += 2) {
                for (int x = c * w / Cells::columns; x < (c + 1) * w / Cells::columns; x += 2) {
                    const engine::Color4B p = image.pixel(x, y);
                    sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
                    ++n;
                }
            }
            for (int k = 0; k < 3; ++k) cells.mean[r * Cells::columns + c][k] = sum[k] / n;
        }
    }
    return cells;
}

TEST_P(MenuPicturesTest, TheWayHomeShowsTheMainMenuWholeInItsFirstFrame) {
    // The main menu as the player saw it before the day.
    root->menuLayer->setVisible(true);
    drawFrame();
    const Cells before = cellsOf(frame);
    engine::Texture2D* home = picture("bg_home");
    engine::Texture2D* avatar = picture("bg_avatar");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(home->isLoaded());
    // The player has gone on to the monster menu and picked a monster.
    root->menuLayer->setVisible(false);
    root->menuLayer->turnOff();
    harness.director()->setRenderer(nullptr);  // the day itself need not be drawn

    const WayHome param = GetParam();
    prepareDay(param.day, firstOf(param.day, param.part));
    curtain->moveToGame();
    harness.stepSeconds(2.0);
    // While the day plays, the hidden menus' backgrounds hold no pixels.
    EXPECT_FALSE(home->isLoaded());
    EXPECT_FALSE(avatar->isLoaded());
    EXPECT_LE(static_cast<double>(engine::TextureCache::shared().textureBytes()), budget);

    // Home, as the bar's home button asks for it.
    curtain->moveFromGameToMenu();
    harness.director()->setRenderer(renderer.get());
    double peak = 0;
    int frames = 0;
    while (!(root->menuLayer->isVisible() && curtain->curtain->getOpacity() < 255)) {
        ASSERT_LT(++frames, 120) << "the curtain never opened on the main menu";
        drawFrame();
        peak = std::max(peak, static_cast<double>(engine::TextureCache::shared().textureBytes()));
    }
    drawFrame();  // the first frame the opening curtain lets the menu through
    EXPECT_TRUE(home->isLoaded());
    EXPECT_LE(peak, budget);
    const double veil = curtain->curtain->getDisplayedOpacity() / 255.0;
    ASSERT_LT(veil, 1.0);
    // Under the white veil each cell is the menu's cell mixed with white: take the white out. The
    // curtain's clock rings above the veil: its cells are left out.
    const Cells through = cellsOf(frame);
    const engine::Rect clock = curtain->clock->getBoundingBox();
    const engine::Size canvas = CustomGlobals::canvasSize;
    double worst = 0;
    for (int k = 0; k < Cells::columns * Cells::rows; ++k) {
        const float cellW = canvas.width / Cells::columns, cellH = canvas.height / Cells::rows;
        const engine::Rect cell{(k % Cells::columns) * cellW, canvas.height - (k / Cells::columns + 1) * cellH, cellW, cellH};
        if (curtain->clock->isVisible() && cell.intersectsRect(clock)) continue;
        for (int ch = 0; ch < 3; ++ch) {
            const double menu = (through.mean[k][ch] - 255.0 * veil) / (1.0 - veil);
            worst = std::max(worst, std::abs(menu - before.mean[k][ch]));
        }
    }
    EXPECT_LT(worst, 3.0 / (1.0 - veil) + 2.0) << "veil " << veil;

    // And once the curtain is open, the same menu.
    for (int k = 0; k < 60 && curtain->curtain->getDisplayedOpacity() > 0; ++k) drawFrame();
    ASSERT_EQ(curtain->curtain->getDisplayedOpacity(), 0);
    const Cells after = cellsOf(frame);
    for (int k = 0; k < Cells::columns * Cells::rows; ++k) {
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(after.mean[k][ch], before.mean[k][ch], 1.5) << k;
    }

    // On to the monster menu: its background decodes while the curtain closes, in time for its first frame.
    curtain->moveToMonsterMenu();
    frames = 0;
    while (!(root->menuMonstersLayer->isVisible() && curtain->curtain->getOpacity() < 255)) {
        ASSERT_LT(++frames, 120) << "the curtain never opened on the monster menu";
        drawFrame();
    }
    EXPECT_TRUE(avatar->isLoaded());
    EXPECT_FALSE(avatar->isDecoding());
}

INSTANTIATE_TEST_SUITE_P(
    Days, MenuPicturesTest,
    ::testing::Values(WayHome{1.0f, DayType::School, DayPart::Morning}, WayHome{1.0f, DayType::School, DayPart::Afternoon},
                      WayHome{1.0f, DayType::School, DayPart::Evening}, WayHome{1.0f, DayType::Farm, DayPart::Afternoon},
                      WayHome{1.0f, DayType::Farm, DayPart::Evening}, WayHome{1.0f, DayType::Museum, DayPart::Afternoon},
                      WayHome{1.0f, DayType::Museum, DayPart::Evening}, WayHome{0.5f, DayType::School, DayPart::Morning},
                      WayHome{0.5f, DayType::School, DayPart::Afternoon}, WayHome{0.5f, DayType::School, DayPart::Evening},
                      WayHome{0.5f, DayType::Farm, DayPart::Afternoon}, WayHome{0.5f, DayType::Museum, DayPart::Afternoon}),
    caseName);

}  // namespace
}  // namespace daytest
