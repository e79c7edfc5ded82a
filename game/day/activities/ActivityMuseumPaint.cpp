/*
 * Builds the painting scene from a whiteboard, a table, a rubber and four paint pots, and raises
 * all but the board from below at turn-on. The pots table drives creation and placing: loadPaints
 * fills the paints list in its order, and placeProps pairs the two by index. placeProps must run
 * before turnOn, because the rise is a relative move from the places it sets. The base turn-on
 * follows only when the table has arrived.
 */
#include "game/day/activities/ActivityMuseumPaint.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "game/foundation/CustomGlobals.h"
#include "game/objects/Paint.h"
#include "game/objects/PhysicsCategories.h"
#include "game/objects/Rubber.h"
#include "game/objects/WhiteBoard.h"

namespace {

struct PotInfo {
    // A pointer to a member, so that each row also names the activity's field in which loadPaints
    // stores its pot.
    Paint* ActivityMuseumPaint::*field;
    const char* onFrame;
    const char* offFrame;
    engine::Color4F color;
    float x;  // x vW at rest
};

// The order counts: turnOn switches on the first row, cyan, and each row's x belongs to the pot at
// the same index in paints.
const PotInfo pots[] = {
    {&ActivityMuseumPaint::cyanPaint, "paint_cyanon.png", "paint_cyanoff.png", {0, 1, 1, 1}, 0.3f},
    {&ActivityMuseumPaint::orangePaint, "paint_orangeon.png", "paint_orangeoff.png", {1, 0.5f, 0, 1}, 0.5f},
    {&ActivityMuseumPaint::redPaint, "paint_redon.png", "paint_redoff.png", {1, 0, 0, 1}, 0.7f},
    {&ActivityMuseumPaint::greenPaint, "paint_greenon.png", "paint_greenoff.png", {0, 1, 0, 1}, 0.9f},
};

constexpr float tableRestY = -0.6f;  // x H, out of sight
constexpr float propsRestY = -0.4f;  // x H
constexpr float rubberX = 0.11f;     // x vW
const engine::PhysicsMaterial tableMaterial{0.1f, 0.5f, 0.5f};

}  // namespace

ActivityMuseumPaint* ActivityMuseumPaint::create() {
    auto* activity = new ActivityMuseumPaint();
    if (!activity->init()) {
        delete activity;
        return nullptr;
    }
    activity->autorelease();
    return activity;
}

bool ActivityMuseumPaint::init() { return initActivity(MuseumPaint, outingSky); }

void ActivityMuseumPaint::load() {
    Activity::load();
    const float vw = CustomGlobals::visibleSize.width;

    addBackground(CustomGlobals::getProfiledResourceName("paint_background", ""));

    whiteBoard = WhiteBoard::create();
    whiteBoard->setAnchorPoint({0.5f, 0});
    whiteBoard->setGlobalZOrder(1);
    whiteBoard->setPosition(0.5f * vw, 0);
    whiteBoard->setOpacity(0);
    addChild(whiteBoard);

    table = engine::Sprite::createWithSpriteFrameName("paint_table.png");
    table->setAnchorPoint({0.5f, 0});
    const engine::Size size = table->getContentSize();
    // The collision edge is as wide as the table picture but has only a twentieth of its height:
    // 10 units for a picture 200 high.
    engine::PhysicsBody* edge =
        engine::PhysicsBody::createEdgeBox(engine::Size{size.width, 0.05f * size.height}, tableMaterial, 1);
    PhysicsCategories::apply(edge, PhysicsCategories::tableEdges);
    table->setPhysicsBody(edge);
    addChild(table);

    rubber = Rubber::create();
    addChild(rubber, propsZOrder);

    // The pots must exist before placeProps runs, since it places only what is in the list.
    loadPaints();
    placeProps();
}

void ActivityMuseumPaint::loadPaints() {
    paints.clear();
    for (const PotInfo& pot : pots) {
        Paint* paint = Paint::create(pot.onFrame, pot.offFrame, pot.color);
        addChild(paint);
        paints.push_back(paint);
        // Stores the same pointer in the named field, so the list and the four fields refer to the
        // same pots.
        this->*pot.field = paint;
    }
}

void ActivityMuseumPaint::placeProps() {
    const float vw = CustomGlobals::visibleSize.width;
    const float h = CustomGlobals::canvasSize.height;
    // A rise still under way would carry the props past their places.
    if (table) table->stopAllActions();
    if (rubber) rubber->stopAllActions();
    for (Paint* paint : paints) paint->stopAllActions();
    if (table) table->setPosition(0.5f * vw, tableRestY * h);
    if (rubber) rubber->setPosition(rubberX * vw, propsRestY * h);
    for (size_t k = 0; k < paints.size(); ++k) paints[k]->setPosition(pots[k].x * vw, propsRestY * h);
}

void ActivityMuseumPaint::turnOn() {
    // Without a table there is no rise to end with the base turn-on, so it is called directly.
    if (!table || !rubber) {
        Activity::turnOn();
        return;
    }
    // One shared distance, so the props keep their relative heights: the table stays 0.2 h below
    // the pots and the rubber throughout.
    const engine::Vec2 rise{0, riseHeight * CustomGlobals::canvasSize.height};
    table->runAction(engine::Sequence::create(engine::MoveBy::create(riseTime, rise),
                                              engine::CallFunc::create([this] { Activity::turnOn(); })));
    for (Paint* paint : paints) paint->runAction(engine::MoveBy::create(riseTime, rise));
    rubber->runAction(engine::MoveBy::create(riseTime, rise));
    if (!paints.empty()) paints.front()->changeState(Paint::State::On);
}

void ActivityMuseumPaint::reset() {
    Activity::reset();
    // Props go back below the canvas here, ready for the next turn-on to raise them again.
    placeProps();
    resetWhiteBoard();
}

void ActivityMuseumPaint::unload() {
    Activity::unload();
    table = nullptr;
    rubber = nullptr;
    whiteBoard = nullptr;
    // The list is emptied along with the fields, so that loops over paints find nothing after
    // unloading.
    paints.clear();
    cyanPaint = orangePaint = redPaint = greenPaint = nullptr;
}

void ActivityMuseumPaint::resetWhiteBoard() {
    // Wipes the drawing to full transparency, not to white. Either pointer may be null, in which
    // case nothing happens.
    if (whiteBoard && whiteBoard->renderTexture) whiteBoard->renderTexture->clear(0, 0, 0, 0);
}

// Leaves no pot on, so a caller that wants one selected has to switch it on afterwards. It also
// returns each pot to the common local order, undoing any raising of a single pot.
void ActivityMuseumPaint::turnOffAllPaints() {
    for (Paint* paint : paints) {
        paint->changeState(Paint::State::Off);
        paint->setLocalZOrder(propsZOrder);
    }
}
