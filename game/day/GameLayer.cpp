/*
 * Holds the monster, the activities and the in-game bar, and walks the player through the selected
 * day's plan. The activities are made once in init and stay children of the stage; the load
 * functions swap sprite sheets, have props built and list the activities of one part of the day,
 * and sortActivities then places them around the current one. A step inside the part slides
 * through Activity::turnOff, while a step out of it goes to the curtain. The plan position covers
 * the whole day and currentActivity only the loaded part, so both must move together.
 */
#include "game/day/GameLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/render/IdleTextures.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/Store.h"
#include "game/day/ContextManager.h"
#include "game/day/GameScene.h"
#include "game/day/MenuGameLayer.h"
#include "game/day/TransitionLayer.h"
#include "game/day/activities/ActivityAfterSchoolBasketball.h"
#include "game/day/activities/ActivityAfterSchoolFair.h"
#include "game/day/activities/ActivityAfterSchoolKarate.h"
#include "game/day/activities/ActivityBathtub.h"
#include "game/day/activities/ActivityBreakfast.h"
#include "game/day/activities/ActivityBrushTeeth.h"
#include "game/day/activities/ActivityCafeteria.h"
#include "game/day/activities/ActivityDinner.h"
#include "game/day/activities/ActivityDressUp.h"
#include "game/day/activities/ActivityFarmApplePie.h"
#include "game/day/activities/ActivityFarmFireFlies.h"
#include "game/day/activities/ActivityFarmFruitCatcher.h"
#include "game/day/activities/ActivityFarmSheep.h"
#include "game/day/activities/ActivityGoToSleep.h"
#include "game/day/activities/ActivityMuseumFossil.h"
#include "game/day/activities/ActivityMuseumPaint.h"
#include "game/day/activities/ActivityMuseumPlanetarium.h"
#include "game/day/activities/ActivityMuseumRocket.h"
#include "game/day/activities/ActivitySchoolChemistry.h"
#include "game/day/activities/ActivitySchoolHotAir.h"
#include "game/day/activities/ActivitySchoolMinerals.h"
#include "game/day/activities/ActivitySchoolPlant.h"
#include "game/day/activities/ActivityWakeUp.h"
#include "game/foundation/CustomGlobals.h"
#include "game/monster/Monster.h"
#include "game/objects/ContactObject.h"

namespace {

using A = Activity::Activities;
using Creator = GameLayer::ActivityCreator;
using Creators = std::array<Creator, Activity::numberOfActivities>;

// A creator that makes the activity class T and stores it in the stage's field for it.
template <class T>
Creator makes(T* GameLayer::*field) {
    // The creator captures which field to fill, not a stage, so one table serves every stage. When
    // T::create returns null, the field becomes null as well and createActivities skips the kind.
    return [field](GameLayer& stage) -> Activity* {
        stage.*field = T::create();
        return stage.*field;
    };
}

// The activity classes of the game, one line each.
Creators gameCreators() {
    // Entries are placed by enum value, so the order of these lines does not matter. A kind
    // without a line keeps an empty creator and is passed over when the stage is built.
    Creators creators{};
    creators[A::Bathtub] = makes(&GameLayer::bathtubActivity);
    creators[A::Dinner] = makes(&GameLayer::dinnerActivity);
    creators[A::GoToSleep] = makes(&GameLayer::goToSleepActivity);
    creators[A::FarmFruitCatcher] = makes(&GameLayer::farmFruitCatcherActivity);
    creators[A::FarmApplePie] = makes(&GameLayer::farmApplePieActivity);
    creators[A::FarmSheep] = makes(&GameLayer::farmSheepActivity);
    creators[A::FarmFireFlies] = makes(&GameLayer::farmFireFliesActivity);
    creators[A::MuseumFossil] = makes(&GameLayer::museumFossilActivity);
    creators[A::MuseumPaint] = makes(&GameLayer::museumPaintActivity);
    creators[A::MuseumRocket] = makes(&GameLayer::museumRocketActivity);
    creators[A::MuseumPlanetarium] = makes(&GameLayer::museumPlanetariumActivity);
    creators[A::Cafeteria] = makes(&GameLayer::cafeteriaActivity);
    creators[A::AfterSchoolFair] = makes(&GameLayer::afterSchoolFairActivity);
    creators[A::AfterSchoolKarate] = makes(&GameLayer::afterSchoolKarateActivity);
    creators[A::AfterSchoolBasketball] = makes(&GameLayer::afterSchoolBasketballActivity);
    creators[A::WakeUp] = makes(&GameLayer::wakeUpActivity);
    creators[A::Breakfast] = makes(&GameLayer::breakfastActivity);
    creators[A::BrushTeeth] = makes(&GameLayer::brushTeethActivity);
    creators[A::DressUp] = makes(&GameLayer::dressUpActivity);
    creators[A::SchoolPlant] = makes(&GameLayer::schoolPlantActivity);
    creators[A::SchoolMinerals] = makes(&GameLayer::schoolMineralsActivity);
    creators[A::SchoolChemistry] = makes(&GameLayer::schoolChemistryActivity);
    creators[A::SchoolHotAir] = makes(&GameLayer::schoolHotAirActivity);
    return creators;
}

// The table is built on first use and shared by all stages. Replacing an entry affects stages
// initialised afterwards, because init is where the creators are called.
Creators& creators() {
    static Creators table = gameCreators();
    return table;
}

bool validKind(int kind) { return kind >= 0 && kind < Activity::numberOfActivities; }

std::string day(const std::string& name) { return CustomGlobals::getSelectedDayResourceName(name); }

std::string atlasFile(const std::string& name) { return CustomGlobals::getProfiledResourceName(name, "plist"); }

// The morning and evening lists keep the order planFor uses, because they become the activities
// list directly and a slide goes to the neighbour in that list. BrushTeeth is in both, so one
// object serves twice a day.
const std::vector<A> morningKinds{A::WakeUp, A::Breakfast, A::BrushTeeth, A::DressUp};
const std::vector<A> eveningKinds{A::Dinner, A::Bathtub, A::BrushTeeth, A::GoToSleep};
// The afternoon lists set only which activities are loaded and in what order. The order on screen
// comes from the plan, see loadAfternoonActivities.
const std::vector<A> schoolAfternoonKinds{A::SchoolPlant,     A::SchoolHotAir,    A::SchoolMinerals,
                                          A::SchoolChemistry, A::Cafeteria,       A::AfterSchoolBasketball,
                                          A::AfterSchoolFair, A::AfterSchoolKarate};
const std::vector<A> farmAfternoonKinds{A::FarmFruitCatcher, A::FarmApplePie, A::Cafeteria, A::FarmSheep,
                                        A::FarmFireFlies};
const std::vector<A> museumAfternoonKinds{A::MuseumFossil, A::MuseumPaint, A::Cafeteria, A::MuseumRocket,
                                          A::MuseumPlanetarium};

// Names the sheets of every kind of day, since the sheets loaded before may belong to another kind
// than the one selected now.
const std::vector<std::string> afternoonRemoved{"afternoon1", "afternoon2", "afternoon3",      "afternoon4",
                                                "afternoon5", "afternoon7", "farm_afternoon4", "museum_afternoon4"};
const std::vector<std::string> eveningRemoved{"evening1", "farm_evening1", "museum_evening1"};

engine::Store* store() {
    engine::Application* app = engine::Application::current();
    return app ? &app->getStore() : nullptr;
}

}  // namespace

// Children are added in this order, which differs from the enum's. A kind left out of it would
// never be created, even with a creator in the table.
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

// An empty creator is accepted and makes createActivities leave the kind out. The cast to an index
// is valid only after the range check, since an enum variable can hold other values.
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

    // The monster is made before the activities because each creator is handed this stage and may
    // read the field.
    monster = Monster::create();
    monster->setPosition(0.5f * CustomGlobals::canvasSize.width, 0.6f * CustomGlobals::canvasSize.height);
    addChild(monster);

    createActivities();
    // Added last, so that it draws over the activities.
    menuGameLayer = MenuGameLayer::create();
    if (menuGameLayer) addChild(menuGameLayer);

    // The stage starts hidden and without input. loadActivities reads this visibility to decide
    // whether idle textures can be released at once.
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
        // Entries of kinds that were skipped stay unset, and activityOfType hands that on to the
        // loaders, which test for null.
        activityByType_[static_cast<size_t>(kind)] = activity;
    }
}

void GameLayer::onEnter() {
    CustomLayer::onEnter();
    engine::PhysicsWorld* world = engine::getPhysicsWorld(getScene());
    // onEnter can run more than once for the same stage. The test on contactListener_ keeps a
    // second listener from being added, which would handle each contact twice.
    if (!world || contactListener_) return;
    contactListener_ = engine::PhysicsContactListener::create(
        [this](engine::PhysicsContact& contact) { return onContactBegin(contact); });
    contactListener_->setOwner(this);
    world->addContactListener(contactListener_.get());
}

// Impact sounds and the basketball's score are decided here; every pair collides as its masks say.
bool GameLayer::onContactBegin(engine::PhysicsContact& contact) {
    playImpactSound(contact);
    scoreBasket(contact);
    return true;
}

// A hard vertical hit of a prop in the active activity sounds the prop (the first of the pair
// that can sound). A basketball sounds only against the floor. Speeds grow with the art profile
// (gravity is 2000 x dsf), so the volume is the speed measured in dsf units: the same fall plays
// at the same volume at 1.0 and at 0.5.
void GameLayer::playImpactSound(engine::PhysicsContact& contact) {
    engine::Node* a = contact.getNodeA();
    engine::Node* b = contact.getNodeB();
    engine::PhysicsBody* bodyA = contact.getBodyA();
    engine::PhysicsBody* bodyB = contact.getBodyB();
    // A contact may involve a body without a node, and the code below needs the names, parents and
    // velocities of both sides.
    if (!a || !b || !bodyA || !bodyB) return;

    // A scale factor of 0 or less is replaced by 1, because it divides the volume below.
    const float dsf = CustomGlobals::deviceScaleFactor > 0 ? CustomGlobals::deviceScaleFactor : 1.0f;
    const float speedA = std::fabs(bodyA->getVelocity().y);
    const float speedB = std::fabs(bodyB->getVelocity().y);
    const float threshold = impactSpeedThreshold * dsf;
    if (speedA <= threshold && speedB <= threshold) return;

    // The pair can arrive in either order, so both sides are tested. Two balls hitting each other
    // are silent too, as neither is the "box".
    if (a->getName() == "ball" && b->getName() != "box") return;
    if (b->getName() == "ball" && a->getName() != "box") return;

    // The activity is found through the first node only, which must be its direct child. Contacts
    // in activities that wait or have been switched off make no sound.
    const auto* activity = dynamic_cast<const Activity*>(a->getParent());
    if (!activity || !activity->isActive()) return;

    // The faster of the two bodies sets the volume. At half of fullVolumeSpeed x dsf it is 0.5,
    // and from the full value upwards it stays at 1.
    const float volume = std::clamp(std::max(speedA, speedB) / (fullVolumeSpeed * dsf), 0.0f, 1.0f);
    if (dynamic_cast<ContactObject*>(a)) {
        playSound(a, a->getName(), volume);
        if (a->getName() == "rock" && b->getName() == "gem") playSound(b, "gem", volume);
    } else if (dynamic_cast<ContactObject*>(b)) {
        playSound(b, b->getName(), volume);
    }
}

// A ball passing down through the hoop's sensor "line" scores. The contact's normal points from
// the first shape to the second, in whichever order the physics library reports the pair; turned
// to point from the ball towards the line, it points down when the ball comes from above.
void GameLayer::scoreBasket(engine::PhysicsContact& contact) {
    ActivityAfterSchoolBasketball* court = afterSchoolBasketballActivity;
    if (!court || !court->isActive()) return;
    const engine::Node* a = contact.getNodeA();
    const engine::Node* b = contact.getNodeB();
    const bool lineIsA = a && a->getName() == "line";
    const bool lineIsB = b && b->getName() == "line";
    if (!lineIsA && !lineIsB) return;
    // A ball falling on the line gives a normal with y -1 when the ball is reported first, and +1,
    // negated to -1, when the line is. Both score. A ball rising from below gives +1 after the
    // same step and does not.
    const float towardsLineY = lineIsB ? contact.getNormal().y : -contact.getNormal().y;
    if (towardsLineY < 0) court->score();
}

bool GameLayer::playSound(engine::Node* node, std::string name, float volume) {
    auto* prop = dynamic_cast<ContactObject*>(node);
    // canSound turns down a prop whose guard time is still running, so a prop that bounces quickly
    // does not stack its sounds.
    if (!prop || !prop->canSound()) return true;
    // Picks one of three recordings: a remainder of 0 gives "ball1.mp3", a remainder of 2
    // "ball3.mp3".
    if (name == "ball") name += std::to_string(engine::platformRandom() % 3 + 1);
    name += ".mp3";
    engine::AudioEngine* audio = engine::AudioEngine::current();
    const int id = audio ? audio->play(name, false, volume) : engine::AudioEngine::InvalidId;
    if (id == engine::AudioEngine::InvalidId) return true;
    // Set only after playback has started, so a failed play leaves the prop free to sound at its
    // next hit.
    prop->audioId = id;
    // The stage keeps the prop until its guard has run out, even if its activity lets it go.
    const engine::RefPtr<engine::Node> kept(node);
    // The timer runs on the stage and not on the prop, so clearing the activity's children does
    // not cut it off and audioId is still released.
    runAction(engine::Sequence::create(engine::DelayTime::create(ContactObject::soundGuardTime),
                                       engine::CallFunc::create([kept] {
                                           if (auto* guarded = dynamic_cast<ContactObject*>(kept.get()))
                                               guarded->audioId = ContactObject::noSound;
                                       })));
    return true;
}

Activity* GameLayer::activityOfType(int type) const {
    return validKind(type) ? activityByType_[static_cast<size_t>(type)] : nullptr;
}

// The index is -1 while no activity is placed, after unloadActivities for example, so callers have
// to expect null.
Activity* GameLayer::getCurrentActivity() const {
    if (currentActivity < 0 || currentActivity >= static_cast<int>(activities.size())) return nullptr;
    return activities[static_cast<size_t>(currentActivity)];
}

// --- Loading ---------------------------------------------------------------------------------

void GameLayer::swapAtlases(const std::vector<std::string>& removed, const std::vector<std::string>& added) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    // All removals come before the additions, so a name in both lists, such as "afternoon7", is
    // dropped and then registered again. In the other order it would end up missing.
    for (const std::string& name : removed) frames.removeSpriteFramesFromFile(atlasFile(name));
    // Emptied before the new pages go in, so that the list describes the current part alone.
    partSheets_.clear();
    for (const std::string& name : added) {
        frames.addSpriteFramesWithFile(atlasFile(name));
        for (engine::Texture2D* page : frames.atlasTextures(atlasFile(name))) partSheets_.emplace_back(page);
    }
    // The pages of the sheets removed and not added again go now, not when the curtain lifts: the
    // old part's sheets and the new part's are never held together.
    engine::TextureCache::shared().removeUnusedTextures();
}

void GameLayer::loadActivities(const std::vector<Activity::Activities>& kinds) {
    for (A kind : kinds) {
        // load builds sprites from the frame cache, so the part's sheets must have been swapped in
        // before this runs.
        if (Activity* activity = activityOfType(kind)) activity->load();
    }
    // The sheets kept from other parts and other days stay in the frame cache; those no sprite of
    // this part shows give their pixels up until a sprite or a loader wants them again, and so do
    // the pictures only hidden layers show (the menus while the day plays). Now, unless the stage
    // is still hidden (the curtain loads the first part before it shows the stage: this part's own
    // sprites would count as hidden), and again when the next frame starts: the old part's last
    // nodes go at the end of this one.
    if (isVisible()) engine::unloadIdleTextures();
    // Queued on the main thread to run after the current call chain, when the nodes removed in
    // this frame are gone and their textures count as idle.
    engine::Director::getInstance()->runOnMainThread([] { engine::unloadIdleTextures(); });
}

void GameLayer::loadMorningActivities() {
    swapAtlases({"morning3", "farm_morning3", "museum_morning3", "morning2", "morning1", "evening1", "farm_evening1",
                 "museum_evening1"},
                {"morning1", "morning2", day("morning3"), day("dresses")});
    // Loading and listing are separate steps: load fills each activity with its props, while the
    // list gives the slides their neighbours.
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
    // Keeps the plan's order and takes only this afternoon's kinds. For the school plan 0 1 2 3 5
    // 4 7 6 8 11 10 9 13 12 2 14 the list becomes 5 4 7 6 8 11 10 9, so plan position 9 (kind 11)
    // is list index 5.
    for (A entry : ContextManager::selectedPlan()) {
        if (std::find(candidates->begin(), candidates->end(), entry) == candidates->end()) continue;
        Activity* activity = activityOfType(entry);
        // An activity is listed once at most. A repeat would give one layer two places in the row
        // and move it twice in a slide.
        if (activity && std::find(activities.begin(), activities.end(), activity) == activities.end()) {
            activities.push_back(activity);
        }
    }
}

void GameLayer::loadEveningActivities() {
    const std::string shapes = day("evening1");
    engine::PhysicsShapeCache& shapeCache = engine::PhysicsShapeCache::getInstance();
    // Cleared for every kind of day, so shapes from an earlier farm or museum evening do not
    // remain at school, where no file is added. This comes before loadActivities, whose props may
    // ask for the shapes.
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
    // Only the props and bodies go. The activity objects stay children of the stage and can be
    // loaded again through activityByType_.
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
            // Searching by kind is unambiguous because a kind is listed at most once per part,
            // even though BrushTeeth is twice in the plan.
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
    // Without a match the row is laid out from the first entry, but all entries stay parked, since
    // none equals -1.
    const int c = std::max(currentActivity, 0);
    for (size_t k = 0; k < activities.size(); ++k) {
        if (static_cast<int>(k) == currentActivity) {
            activities[k]->setPosition(0, 0);
        } else {
            // With a canvas 1000 wide and index 2 current, entries 0 to 3 stand at x -2000, -1000,
            // 0 and 1000. turnOff shifts the whole row by one width, so this spacing holds after
            // each slide.
            activities[k]->setPosition(w * static_cast<float>(k) - w * static_cast<float>(c), Activity::parkedY);
        }
    }
    // The current activity is only prepared here; it takes no input until its turnOn is called.
    if (Activity* current = getCurrentActivity()) current->prepare();
}

void GameLayer::moveToNextActivity() {
    const int previousDirection = direction;
    // Set before anything else because turnOff reads it from the stage. The old value is kept so
    // that refuseStep can put it back.
    direction = 1;
    const int next = ContextManager::getCuttentActivityIndexBySelectedDay() + 1;
    const int planLength = static_cast<int>(ContextManager::selectedPlan().size());
    if (planLength == 0) {
        refuseStep(previousDirection, "no day is planned");
        return;
    }
    // At school position 11 is the afternoon's last: next is 12 but currentActivity is 7 of 8
    // entries, so the step needs the curtain. At position 15 next equals the plan's length, 16,
    // which is the night.
    const bool insidePart =
        next < planLength && currentActivity >= 0 && currentActivity + 1 < static_cast<int>(activities.size());
    if (!insidePart && !canCrossParts()) {
        refuseStep(previousDirection, "the curtain cannot cross to another part of the day now");
        return;
    }

    // Stored after the refusals, so a refused step leaves the position alone, and before the
    // curtain is called, because the part to load is derived from it.
    ContextManager::setCurrentActivityIndex(next);
    if (next >= planLength) finishDay();
    if (insidePart) {
        // The neighbour is prepared first, so its sky tint runs during the slide that turnOff
        // starts. turnOff itself moves currentActivity on, which keeps it in step with the plan
        // position.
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
    // The first activity of a part has index 0 and no neighbour to its left, so going back from it
    // needs the curtain.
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
    // Going back from DressUp takes the dresses off again, so the step can be replayed. Going
    // forward keeps them on.
    if (current->type == A::DressUp && monster) monster->undress(true);
    activities[static_cast<size_t>(currentActivity) - 1]->prepare();
    current->turnOff();
}

// Undoes a step that cannot be made. Stage, current activity and bar are all switched on again,
// because a caller may have switched input off before asking and no turnOn will follow.
void GameLayer::refuseStep(int previousDirection, const char* why) {
    engine::logTagged(engine::LogLevel::Info, "day", "step refused: %s", why);
    direction = previousDirection;
    activate();
    if (Activity* current = getCurrentActivity()) current->activate();
    if (menuGameLayer) menuGameLayer->activate();
}

// Without a scene or curtain the answer is false, so a step that would need the curtain is refused
// before the plan position changes.
bool GameLayer::canCrossParts() const {
    GameScene* scene = GameScene::sharedInstance();
    TransitionLayer* curtain = scene ? scene->transitionLayer : nullptr;
    // The curtain refuses while it runs a transition, a music fade or a night.
    return curtain && !curtain->isBusy();
}

void GameLayer::proceedWithGame() {
    GameScene* scene = GameScene::sharedInstance();
    if (scene && scene->transitionLayer) scene->transitionLayer->proceedWithGame();
}

// Called when the position reaches the plan's end, before the curtain takes over. Without a
// running application there is no store and nothing is recorded.
void GameLayer::finishDay() {
    engine::Store* settings = store();
    if (!settings) return;
    // The flag is written and flushed the first time only, so later days cause no write here.
    if (!settings->getBool(CustomGlobals::firstDayCompleteKey, false)) {
        settings->setBool(CustomGlobals::firstDayCompleteKey, true);
        settings->flush();
    }
    const double started = settings->getDouble(CustomGlobals::dayStartTimeKey, 0);
    // A missing start time reads as 0, and the duration is logged only for a positive one. A start
    // of 1000 and a clock of 1600 log 600 s.
    if (started > 0) {
        engine::logTagged(engine::LogLevel::Info, "day", "day finished %.0f s after it was entered",
                          static_cast<double>(engine::wallClockSeconds()) - started);
    }
}
