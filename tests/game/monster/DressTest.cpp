// Worn dresses: one per slot, replaced in place; placed at the slot's anchor and moving with the
// monster; undressing; hiding for the evening; remembered per kind of day.

#include <algorithm>

#include "MonsterFixture.h"
#include "engine/scene/Scene.h"
#include "game/day/ContextManager.h"
#include "game/monster/MonsterBody.h"
#include "game/objects/Dress.h"

using namespace engine;
using monstertest::MonsterTest;
using monstertest::ordinary;

// Dresses a monster built anew for each test and checks which dresses it wears, where they sit and
// what it remembers. addDress keeps one dress per type in the list m->dresses, and undress empties
// that list. saveDressInfo and reloadOldDresses carry the worn set to and from savedDresses, in
// the list chosen by the static ContextManager::selectedDay, so a test sets the day before either
// call. To see whether a dress is really gone, tests hold it weakly and step a frame or more.
class DressTest : public MonsterTest {
public:
    void SetUp() override {
        MonsterTest::SetUp();
        m = addMonster(ordinary(1, 3, false));
        stepFrames(1);
    }
    // A dress put on as from the rack, where a hat hangs by its bottom centre.
    Dress* wear(DressType type, int index) {
        Dress* dress = Dress::create(type, index);
        // The monster leaves a hat's anchor as it finds it, so the hat has to arrive with this
        // one. The returned pointer is good just as long as the monster keeps the dress.
        if (type == DressType::Hat) dress->setAnchorPoint(Vec2{0.5f, 0.0f});
        m->addDress(dress);
        return dress;
    }
    // Lists the dresses in the order of m->dresses, so comparisons check the order as well.
    std::vector<DressInfo> worn() const {
        std::vector<DressInfo> infos;
        for (Dress* d : m->dresses) infos.push_back(d->info());
        return infos;
    }
    Monster* m = nullptr;
};

TEST_F(DressTest, ASecondDressOfATypeReplacesTheFirstInPlace) {
    WeakRef<Node> firstHat = wear(DressType::Hat, 1);
    wear(DressType::Glass, 2);
    // Clears earlier sounds so that the check below hears the replacement alone. The new hat must
    // take index 0, ahead of the glasses.
    clearSounds();
    Dress* secondHat = wear(DressType::Hat, 3);
    EXPECT_EQ(worn(), (std::vector<DressInfo>{{DressType::Hat, 3}, {DressType::Glass, 2}}));
    EXPECT_EQ(m->dresses[0], secondHat);
    EXPECT_FALSE(played("woosh.mp3")) << "thrown away without the sound";
    stepFrames(1);
    EXPECT_FALSE(firstHat.get()) << "and at once";

    wear(DressType::Scarf, 4);
    EXPECT_EQ(worn(), (std::vector<DressInfo>{{DressType::Hat, 3}, {DressType::Glass, 2}, {DressType::Scarf, 4}}));
}

TEST_F(DressTest, DressesSitAtTheirAnchorsAndMoveWithTheMonster) {
    Dress* hat = wear(DressType::Hat, 1);
    Dress* scarf = wear(DressType::Scarf, 1);
    Dress* glasses = wear(DressType::Glass, 1);
    EXPECT_EQ(hat->getAnchorPoint(), (Vec2{0.5f, 0})) << "a hat keeps its bottom centre";
    EXPECT_EQ(scarf->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(glasses->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    for (Dress* d : m->dresses) EXPECT_EQ(d->getParent(), m);

    m->reset();
    EXPECT_EQ(hat->getPosition(), m->hatAnchor);
    EXPECT_EQ(scarf->getPosition(), m->scarfAnchor);
    EXPECT_EQ(glasses->getPosition(), m->glassAnchor);

    // At rest a dress rides the squash and the breathing in height only.
    stepSeconds(0.7);
    // The height lost to the body's squash counts in full, the height lost to the breathing by
    // half. With a holder scale of 0.99 and a picture 400 high, the breathing lowers a dress by
    // 0.01 x 400 x 0.5 = 2.
    const float e = (1 - m->body->getScaleY()) * m->body->getContentSize().height;
    const float mm = (1 - m->bodyHolder()->getScaleY()) * m->body->getContentSize().height * 0.5f;
    EXPECT_NEAR(hat->getPositionY(), m->hatAnchor.y - e - mm, 0.01f);
    // Makes sure the sum above was not zero, which would let the check before it pass with no
    // motion at all.
    EXPECT_NE(hat->getPositionY(), m->hatAnchor.y);
    EXPECT_EQ(hat->getPositionX(), m->hatAnchor.x);

    // Following a prop on the right, the dresses lean with the face.
    Sprite* target = Sprite::create();
    target->setPosition(1800, 600);
    scene_->addChild(target);
    m->followTarget = target;
    stepSeconds(1);
    EXPECT_GT(hat->getPositionX(), 10);
}

TEST_F(DressTest, UndressingAtOnceOrWithTheShrinkAndItsSound) {
    WeakRef<Node> hat = wear(DressType::Hat, 1);
    m->undress(false);
    EXPECT_TRUE(m->dresses.empty());
    // No frame has been stepped, so the hat may still be alive; it must have no parent by now.
    EXPECT_FALSE(hat.get() && hat->getParent()) << "removed at once";

    WeakRef<Node> scarf = wear(DressType::Scarf, 2);
    clearSounds();
    m->undress(true);
    // The worn list empties at once, while the scarf itself lives on until its shrinking ends,
    // between 0.1 and 0.3 s later.
    EXPECT_TRUE(m->dresses.empty());
    EXPECT_TRUE(played("woosh.mp3"));
    ASSERT_TRUE(scarf.get());
    stepSeconds(0.1);
    EXPECT_GT(scarf->getScale(), 0);
    EXPECT_LT(scarf->getScale(), 1);
    stepSeconds(0.2);
    EXPECT_FALSE(scarf.get()) << "shrunk away and gone";
}

TEST_F(DressTest, HiddenInTheEveningShownInTheAfternoon) {
    Dress* hat = wear(DressType::Hat, 1);
    m->hideDress();
    EXPECT_FALSE(hat->isVisible());
    m->showDress();
    EXPECT_TRUE(hat->isVisible());
}

TEST_F(DressTest, TheWornSetIsRememberedPerKindOfDay) {
    ContextManager::selectedDay = 0;
    wear(DressType::Hat, 2);
    wear(DressType::Scarf, 5);
    m->saveDressInfo();
    m->undress(false);

    ContextManager::selectedDay = 1;
    m->reloadOldDresses();
    EXPECT_TRUE(m->dresses.empty()) << "nothing saved for the farm";
    // Saves the empty set for day 1, so the reload after it reads a list that was written, not one
    // that was never touched.
    m->saveDressInfo();
    m->reloadOldDresses();
    EXPECT_TRUE(m->dresses.empty()) << "an empty set saved stays empty";

    ContextManager::selectedDay = 0;
    m->reloadOldDresses();
    // The second reload meets the dresses of the first and has to replace them, not add to them.
    m->reloadOldDresses();
    EXPECT_EQ(worn(), (std::vector<DressInfo>{{DressType::Hat, 2}, {DressType::Scarf, 5}})) << "one per type";
    for (Dress* d : m->dresses) {
        EXPECT_TRUE(d->isWorn);
        EXPECT_NE(dynamic_cast<Dress*>(d), nullptr) << "a dress the player can take off again";
    }
    // A reloaded hat gets its bottom centre anchor without the help of wear().
    EXPECT_EQ(m->dresses[0]->getAnchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(m->savedDresses[0].size(), 2u) << "reloading leaves the remembered list";
    EXPECT_EQ(m->savedDresses[1].size(), 0u);

    m->init(ordinary(2, 3, false), true);
    EXPECT_EQ(m->savedDresses[0].size(), 2u) << "a rebuild keeps the remembered lists";
}

TEST_F(DressTest, AnUnknownDressTypeIsPlacedAtTheOrigin) {
    Dress* odd = Dress::create(DressType::Hat, 1);
    // Forces a value that belongs to no slot. addDress logs it, and reset must still find a
    // position for it.
    odd->type = static_cast<DressType>(7);
    m->addDress(odd);
    EXPECT_TRUE(log_.contains("monster wrong dress type"));
    m->reset();
    EXPECT_EQ(odd->getPosition(), Vec2{});
}

TEST_F(DressTest, TheStageMonsterBeforeItsFirstBuildCanRememberDresses) {
    Monster* empty = Monster::create();
    scene_->addChild(empty);
    empty->saveDressInfo();
    // The monster has no body or other parts here, so saving, reloading, reset and the per-frame
    // update each have to work without them.
    empty->reloadOldDresses();
    empty->reset();
    stepFrames(2);
    EXPECT_EQ(empty->savedDresses.size(), 3u);
    EXPECT_TRUE(empty->dresses.empty());
}
