#include "game/day/GameLayer.h"

#include <algorithm>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Store.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/day/activities/ActivitySchoolChemistry.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/day/activities/ActivitySchoolMinerals.h"
#include "game/day/activities/ActivitySchoolPlant.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"

namespace {

using A = Activity::Activities;
using Creator = GameLayer::ActivityCreator;
using Creators = std::array<Creator, Activity::numberOfActivities>;

// A creator that makes the activity class T and stores it in the stage's field for it.
template <class T>
Creator makes(T* GameLayer::*field) {
    return [field](GameLayer& stage) -> Activity* {
        stage.*field = T::create();
        return stage.*field;
    };
}

// The activity classes of the game, one line each:
//     creators[A::Breakfast] = makes(&GameLayer::breakfastActivity);
Creators gameCreators() {
    Creators creators{};
    creators[A::SchoolPlant] = makes(&GameLayer::schoolPlantActivity);
    creators[A::SchoolMinerals] = makes(&GameLayer::schoolMineralsActivity);
    creators[A::SchoolChemistry] = makes(&GameLayer::schoolChemistryActivity);
    creators[A::SchoolHotAir] = makes(&GameLayer::schoolHotAirActivity);
    return creators;
}

Creators& creators() {
    static Creators table = gameCreators();
    return table;
}

bool validKind(int kind) { return kind >= 0 && kind < Activity::numberOfActivities; }

std::string day(const std::string& name) { return CustomGlobals::getSelectedDayResourceName(name); }

std::string atlasFile(const std::string& name) { return CustomGlobals::getProfiledResourceName(name, "plist"); }

const std::vector<A> morningKinds{A::WakeUp, A::Breakfast, A::BrushTeeth, A::DressUp};
const std::vector<A> eveningKinds{A::Dinner, A::Bathtub, A::BrushTeeth, A::GoToSleep};
const std::vector<A> schoolAfternoonKinds{A::SchoolPlant,     A::SchoolHotAir,    A::SchoolMinerals,
                                          A::SchoolChemistry, A::Cafeteria,       A::AfterSchoolBasketball,
                                          A::AfterSchoolFair, A::AfterSchoolKarate};
const std::vector<A> farmAfternoonKinds{A::FarmFruitCatcher, A::FarmApplePie, A::Cafeteria, A::FarmSheep,
                                        A::FarmFireFlies};
const std::vector<A> museumAfternoonKinds{A::MuseumFossil, A::MuseumPaint, A::Cafeteria, A::MuseumRocket,
                                          A::MuseumPlanetarium};

const std::vector<std::string> afternoonRemoved{"afternoon1", "afternoon2", "afternoon3",      "afternoon4",
                                                "afternoon5", "afternoon7", "farm_afternoon4", "museum_afternoon4"};
const std::vector<std::string> eveningRemoved{"evening1", "farm_evening1", "museum_evening1"};

engine::Store* store() {
    engine::Application* app = engine::Application::current();
    return app ? &app->getStore() : nullptr;
}

}  // namespace

const std::array<Activity::Activities, Activity::numberOfActivities> GameLayer::creationOrder{
    A::WakeUp, A::Breakfast, A::BrushTeeth, A::DressUp,
    A::SchoolHotAir, A::SchoolChemistry, A::SchoolMinerals, A::SchoolPlant, A::Cafeteria,
    A::AfterSchoolBasketball, A::AfterSchoolFair, A::AfterSchoolKarate,
    A::FarmFruitCatcher, A::FarmApplePie, A::FarmSheep, A::FarmFireFlies,
    A::MuseumFossil, A::MuseumPaint, A::MuseumRocket, A::MuseumPlanetarium,
    A::Bathtub, A::Dinner, A::GoToSleep};

GameLayer::GameLayer() = default;
GameLayer::~GameLayer() = default;

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void GameLayer::setActivityCreator(Activity::Activities kind, ActivityCreator creator) {
    if (!validKind(kind)) {
        engine::logTagged(engine::LogLevel::Warning, "day", "no activity kind %d", static_cast<int>(kind));
        return;
    }
    creators()[static_cast<size_t>(kind)] = std::move(creator);
}

void GameLayer::resetActivityCreators() { creators() = gameCreators(); }

bool GameLayer::init() {
    if (!CustomLayer::init()) return false;

    monster = Monster::create();
    monster->setPosition(0.5f * CustomGlobals::canvasSize.width, 0.6f * CustomGlobals::canvasSize.height);
    addChild(monster);

    createActivities();
    // The in-game bar goes here, added last so that it draws over the activities.

    setVisible(false);
    deactivate();
    direction = 0;
    return true;
}

void GameLayer::createActivities() {
    for (A kind : creationOrder) {
        const Creator& creator = creators()[static_cast<size_t>(kind)];
        if (!creator) continue;
        Activity* activity = creator(*this);
        if (!activity) {
            engine::logTagged(engine::LogLevel::Warning, "day", "activity %d could not be made",
                              static_cast<int>(kind));
            continue;
        }
        addChild(activity);
        activityByType_[static_cast<size_t>(kind)] = activity;
    }
}

void GameLayer::onEnter() {
    CustomLayer::onEnter();
    engine::PhysicsWorld* world = engine::getPhysicsWorld(getScene());
    if (!world || contactListener_) return;
    contactListener_ = engine::PhysicsContactListener::create(
        [this](engine::PhysicsContact& contact) { return onContactBegin(contact); });
    contactListener_->setOwner(this);
    world->addContactListener(contactListener_.get());
}

// Impact sounds and the basketball's score are decided here; every pair collides as its masks say.
bool GameLayer::onContactBegin(engine::PhysicsContact& contact) {
    (void)contact;
    return true;
}

Activity* GameLayer::activityOfType(int type) const {
    return validKind(type) ? activityByType_[static_cast<size_t>(type)] : nullptr;
}

Activity* GameLayer::getCurrentActivity() const {
    if (currentActivity < 0 || currentActivity >= static_cast<int>(activities.size())) return nullptr;
    return activities[static_cast<size_t>(currentActivity)];
}

// --- Loading ---------------------------------------------------------------------------------

void GameLayer::swapAtlases(const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    for (const std::string& name : removed) frames.removeSpriteFramesFromFile(atlasFile(name));
    for (const std::string& name : added) frames.addSpriteFramesWithFile(atlasFile(name));
}

void GameLayer::loadActivities(const std::vector<Activity::Activities>& kinds) {
    for (A kind : kinds) {
        if (Activity* activity = activityOfType(kind)) activity->load();
    }
}

void GameLayer::loadMorningActivities() {
    swapAtlases({"morning3", "farm_morning3", "museum_morning3", "morning2", "morning1", "evening1", "farm_evening1",
                 "museum_evening1"},
                {"morning1", "morning2", day("morning3"), day("dresses")});
    loadActivities(morningKinds);
    activities.clear();
    for (A kind : morningKinds) {
        if (Activity* activity = activityOfType(kind)) activities.push_back(activity);
    }
}

void GameLayer::loadAfternoonActivities() {
    const std::vector<A>* candidates = &schoolAfternoonKinds;
    switch (static_cast<DayType>(ContextManager::selectedDay)) {
        case DayType::Farm:
            swapAtlases(afternoonRemoved,
                        {"afternoon7", "fireflies1", "sheepshaving1", "applepie1", "fruit1", "farm_afternoon4"});
            candidates = &farmAfternoonKinds;
            break;
        case DayType::Museum:
            swapAtlases(afternoonRemoved, {"afternoon7", "paint1", "planetarium1", "fossil1", "fossil2", "fossil3",
                                           "rocket1", "museum_afternoon4"});
            candidates = &museumAfternoonKinds;
            break;
        case DayType::School:
        default:
            swapAtlases(afternoonRemoved,
                        {"afternoon7", "afternoon1", "afternoon2", "afternoon3", "afternoon4", "afternoon5"});
            break;
    }
    loadActivities(*candidates);

    activities.clear();
    for (A entry : ContextManager::selectedPlan()) {
        if (std::find(candidates->begin(), candidates->end(), entry) == candidates->end()) continue;
        Activity* activity = activityOfType(entry);
        if (activity && std::find(activities.begin(), activities.end(), activity) == activities.end()) {
            activities.push_back(activity);
        }
    }
}

void GameLayer::loadEveningActivities() {
    const std::string shapes = day("evening1");
    engine::PhysicsShapeCache& shapeCache = engine::PhysicsShapeCache::getInstance();
    shapeCache.removeAllShapes();
    if (ContextManager::selectedDay != static_cast<int>(DayType::School)) {
        shapeCache.addShapesWithFile(shapes + "_physics.plist", CustomGlobals::deviceScaleFactor);
    }
    swapAtlases(eveningRemoved, {day("evening1"), "evening2", "evening3"});
    loadActivities(eveningKinds);
    activities.clear();
    for (A kind : eveningKinds) {
        if (Activity* activity = activityOfType(kind)) activities.push_back(activity);
    }
}

void GameLayer::unloadActivities() {
    for (Activity* activity : activities) activity->unload();
    activities.clear();
    currentActivity = -1;
}

// --- Placing and stepping --------------------------------------------------------------------

void GameLayer::sortActivities() {
    direction = 0;
    currentActivity = -1;
    const ContextManager::Plan& plan = ContextManager::selectedPlan();
    const int index = ContextManager::getCuttentActivityIndexBySelectedDay();
    if (index >= 0 && index < static_cast<int>(plan.size())) {
        const int wanted = plan[static_cast<size_t>(index)];
        for (size_t k = 0; k < activities.size(); ++k) {
            if (activities[k]->type == wanted) {
                currentActivity = static_cast<int>(k);
                break;
            }
        }
    }
    if (currentActivity < 0) {
        engine::logTagged(engine::LogLevel::Warning, "day", "plan position %d names no loaded activity", index);
    }

    const float w = CustomGlobals::canvasSize.width;
    const int c = std::max(currentActivity, 0);
    for (size_t k = 0; k < activities.size(); ++k) {
        if (static_cast<int>(k) == currentActivity) {
            activities[k]->setPosition(0, 0);
        } else {
            activities[k]->setPosition(w * static_cast<float>(k) - w * static_cast<float>(c), Activity::parkedY);
        }
    }
    if (Activity* current = getCurrentActivity()) current->prepare();
}

void GameLayer::moveToNextActivity() {
    const int previousDirection = direction;
    direction = 1;
    const int next = ContextManager::getCuttentActivityIndexBySelectedDay() + 1;
    const int planLength = static_cast<int>(ContextManager::selectedPlan().size());
    if (planLength == 0) {
        refuseStep(previousDirection, "no day is planned");
        return;
    }
    const bool insidePart =
        next < planLength && currentActivity >= 0 && currentActivity + 1 < static_cast<int>(activities.size());
    if (!insidePart && !canCrossParts()) {
        refuseStep(previousDirection, "the curtain cannot cross to another part of the day now");
        return;
    }

    ContextManager::setCurrentActivityIndex(next);
    if (next >= planLength) finishDay();
    if (insidePart) {
        activities[static_cast<size_t>(currentActivity) + 1]->prepare();
        activities[static_cast<size_t>(currentActivity)]->turnOff();
    } else {
        proceedWithGame();
    }
}

void GameLayer::moveToPreviousActivity() {
    const int previousDirection = direction;
    direction = -1;
    const int index = ContextManager::getCuttentActivityIndexBySelectedDay();
    if (index <= 0) {
        refuseStep(previousDirection, "back on the day's first activity");
        return;
    }
    const bool insidePart = currentActivity > 0 && currentActivity < static_cast<int>(activities.size());
    if (!insidePart && !canCrossParts()) {
        refuseStep(previousDirection, "the curtain cannot cross to another part of the day now");
        return;
    }

    ContextManager::setCurrentActivityIndex(index - 1);
    if (!insidePart) {
        proceedWithGame();
        return;
    }
    Activity* current = activities[static_cast<size_t>(currentActivity)];
    if (current->type == A::DressUp && monster) monster->undress(true);
    activities[static_cast<size_t>(currentActivity) - 1]->prepare();
    current->turnOff();
}

void GameLayer::refuseStep(int previousDirection, const char* why) {
    engine::logTagged(engine::LogLevel::Info, "day", "step refused: %s", why);
    direction = previousDirection;
    activate();
    if (Activity* current = getCurrentActivity()) current->activate();
    if (menuGameLayer) menuGameLayer->activate();
}

bool GameLayer::canCrossParts() const {
    GameScene* scene = GameScene::sharedInstance();
    engine::Layer* curtain = scene ? scene->transitionLayer : nullptr;
    // The curtain refuses while it runs a transition or a music fade.
    return curtain && curtain->getNumberOfRunningActions() == 0;
}

// The curtain's proceedWithGame goes here once the curtain is built; until then the scene has no
// curtain and canCrossParts refuses every crossing.
void GameLayer::proceedWithGame() {}

void GameLayer::finishDay() {
    engine::Store* settings = store();
    if (!settings) return;
    if (!settings->getBool(CustomGlobals::firstDayCompleteKey, false)) {
        settings->setBool(CustomGlobals::firstDayCompleteKey, true);
        settings->flush();
    }
    const double started = settings->getDouble(CustomGlobals::dayStartTimeKey, 0);
    if (started > 0) {
        engine::logTagged(engine::LogLevel::Info, "day", "day finished %.0f s after it was entered",
                          static_cast<double>(engine::wallClockSeconds()) - started);
    }
}
