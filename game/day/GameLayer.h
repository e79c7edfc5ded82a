#pragma once
// The stage on which the day is played. It owns the one monster of the day, one instance of every
// activity and the in-game bar. It loads the activities and sprite sheets of the part of the day
// that the plan's position falls in, keeps them in plan order (`activities`), places the current
// one on screen and the others in a row beside it (one canvas width apart, parked at y -50000),
// and steps forward and back through the plan, handing over to the curtain when a step leaves the
// loaded part. It also receives the scene's physics contacts.
//
// A step is never half made: the position moves only when the step is carried out. A step the
// stage cannot make (back on the day's first activity, or a crossing to another part while the
// curtain is busy or missing) leaves the position and the direction as they were and gives input
// back at once to the stage, the current activity and the in-game bar, which the bar took before
// asking.
//
// Sprite sheets: each loader first removes the day variants of the sheets it is about to add (and
// the morning loader the evening's), then adds its own, then drops the pages of the removed sheets
// it did not add again (every texture nothing but the texture cache holds). Nothing else removes a
// sheet: the sheets of a part stay in the frame cache, with their textures, after the part is
// unloaded, until a loader swaps them; the farm and museum afternoon sheets, "evening2",
// "evening3" and the dress sheets are never removed. A part entered again on the same day kind reads no image a second time.
//
// Activities are made through a table of creators by kind: a kind without a creator has no
// activity, and the loaders and the placing skip it. Tests put their own creators in the table.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "game/day/Activity.h"
#include "game/foundation/CustomLayer.h"

namespace engine {
class PhysicsContact;
class PhysicsContactListener;
}  // namespace engine

class ActivityAfterSchoolBasketball;
class ActivityAfterSchoolFair;
class ActivityAfterSchoolKarate;
class ActivityBathtub;
class ActivityBreakfast;
class ActivityBrushTeeth;
class ActivityCafeteria;
class ActivityDinner;
class ActivityDressUp;
class ActivityFarmApplePie;
class ActivityFarmFireFlies;
class ActivityFarmFruitCatcher;
class ActivityFarmSheep;
class ActivityGoToSleep;
class ActivityMuseumFossil;
class ActivityMuseumPaint;
class ActivityMuseumPlanetarium;
class ActivityMuseumRocket;
class ActivitySchoolChemistry;
class ActivitySchoolHotAir;
class ActivitySchoolMinerals;
class ActivitySchoolPlant;
class ActivityWakeUp;
class MenuGameLayer;
class Monster;

class GameLayer : public CustomLayer {
public:
    // Makes the activity of one kind (and stores it in its field); null for none.
    using ActivityCreator = std::function<Activity*(GameLayer& stage)>;

    // The order in which the stage makes its activities.
    static const std::array<Activity::Activities, Activity::numberOfActivities> creationOrder;

    static GameLayer* create();
    bool init() override;
    void onEnter() override;

    // --- The factory ------------------------------------------------------------------------
    static void setActivityCreator(Activity::Activities kind, ActivityCreator creator);
    // Back to the game's own activity classes.
    static void resetActivityCreators();

    // --- Parts of the day -------------------------------------------------------------------
    // Each swaps the sprite sheets and loads the part's activities into `activities`.
    void loadMorningActivities();
    void loadAfternoonActivities();
    void loadEveningActivities();
    // Unloads every loaded activity in list order and empties the list (the sheets stay).
    void unloadActivities();

    // Places the current activity at (0, 0), the others in a row one canvas width apart at y
    // -50000, and prepares the current one.
    void sortActivities();
    // One step forward or back in the plan.
    void moveToNextActivity();
    void moveToPreviousActivity();

    // The activity on screen, or null.
    Activity* getCurrentActivity() const;
    // The stage's activity of a kind, or null when the game has none.
    Activity* activityOfType(int type) const;

    // --- Contacts -----------------------------------------------------------------------------
    // Plays a ContactObject node's impact sound, the name + ".mp3" ("ball" + 1..3 + ".mp3" for a
    // basketball), at the volume, unless the prop sounded less than 0.2 s ago. Returns true.
    bool playSound(engine::Node* node, std::string name, float volume);
    // The vertical speed (x dsf, points per second) above which a contact sounds, and the one that
    // sounds at full volume: the same fall sounds the same in both art profiles.
    static constexpr float impactSpeedThreshold = 200.0f;
    static constexpr float fullVolumeSpeed = 2000.0f;

    // --- Fields -----------------------------------------------------------------------------
    // The in-game bar, a child of the stage.
    MenuGameLayer* menuGameLayer = nullptr;
    ActivityBreakfast* breakfastActivity = nullptr;
    ActivityWakeUp* wakeUpActivity = nullptr;
    ActivityBrushTeeth* brushTeethActivity = nullptr;
    ActivityDressUp* dressUpActivity = nullptr;
    ActivitySchoolPlant* schoolPlantActivity = nullptr;
    ActivitySchoolChemistry* schoolChemistryActivity = nullptr;
    ActivitySchoolHotAir* schoolHotAirActivity = nullptr;
    ActivitySchoolMinerals* schoolMineralsActivity = nullptr;
    ActivityCafeteria* cafeteriaActivity = nullptr;
    ActivityAfterSchoolFair* afterSchoolFairActivity = nullptr;
    ActivityAfterSchoolKarate* afterSchoolKarateActivity = nullptr;
    ActivityAfterSchoolBasketball* afterSchoolBasketballActivity = nullptr;
    ActivityBathtub* bathtubActivity = nullptr;
    ActivityDinner* dinnerActivity = nullptr;
    ActivityGoToSleep* goToSleepActivity = nullptr;
    ActivityFarmFruitCatcher* farmFruitCatcherActivity = nullptr;
    ActivityFarmApplePie* farmApplePieActivity = nullptr;
    ActivityFarmSheep* farmSheepActivity = nullptr;
    ActivityFarmFireFlies* farmFireFliesActivity = nullptr;
    ActivityMuseumFossil* museumFossilActivity = nullptr;
    ActivityMuseumPaint* museumPaintActivity = nullptr;
    ActivityMuseumRocket* museumRocketActivity = nullptr;
    ActivityMuseumPlanetarium* museumPlanetariumActivity = nullptr;
    // The loaded part of the day, in plan order.
    std::vector<Activity*> activities;
    // The position of the activity on screen in `activities` (-1: none).
    int currentActivity = -1;
    // +1 after next, -1 after back, 0 after placing.
    int direction = 0;
    Monster* monster = nullptr;

    ~GameLayer() override;

protected:
    GameLayer();

private:
    void createActivities();
    void loadActivities(const std::vector<Activity::Activities>& kinds);
    void swapAtlases(const std::vector<std::string>& removed, const std::vector<std::string>& added);
    // Whether the curtain can cross to another part of the day now.
    bool canCrossParts() const;
    // The curtain crosses to the part the position falls in (or plays the night).
    void proceedWithGame();
    // A step that cannot be made: everything as it was, input given back.
    void refuseStep(int previousDirection, const char* why);
    void finishDay();
    // The contact rule: the impact sound of the pair, then the basketball's score.
    bool onContactBegin(engine::PhysicsContact& contact);
    void playImpactSound(engine::PhysicsContact& contact);
    void scoreBasket(engine::PhysicsContact& contact);

    std::array<Activity*, Activity::numberOfActivities> activityByType_{};
    engine::RefPtr<engine::PhysicsContactListener> contactListener_;
    // The pages of the sheets the last loader added: this part wants them even before a sprite
    // shows them, so they never count as idle (see engine/render/IdleTextures.h).
    std::vector<engine::RefPtr<engine::Texture2D>> partSheets_;
};
