/*
 * Plays two logos in turn and then hands over to the game scene, which is already built by the
 * time the first logo shows. init() builds that scene, the white background and both hidden logos.
 * Nothing moves until onEnterTransitionDidFinish() shows the first logo, and from there each stage
 * is started by a timed action of the one before. The scene is held in gameScene for the whole
 * wait and released right after the push.
 */
#include "game/menus/VideoScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Color.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionFade.h"
#include "game/day/GameScene.h"
#include "game/foundation/CustomGlobals.h"

VideoScene* VideoScene::videoScene = nullptr;

engine::Scene* VideoScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (VideoScene* layer = VideoScene::create()) scene->addChild(layer);
    return scene;
}

VideoScene* VideoScene::sharedInstance() { return videoScene; }

VideoScene* VideoScene::create() {
    auto* layer = new VideoScene();
    // A layer that fails to initialise is deleted here, and the destructor then clears the shared
    // pointer if init() had already set it.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

VideoScene::~VideoScene() {
    // Clears the pointer only if it still points at this layer, so destroying an older layer does
    // not unregister a newer one.
    if (videoScene == this) videoScene = nullptr;
}

bool VideoScene::init() {
    if (!CustomLayer::init()) return false;
    const engine::Size& visible = CustomGlobals::visibleSize;
    setContentSize(visible);
    // Set before the game scene is built, so that sharedInstance() already answers while the
    // game's layers are being made.
    videoScene = this;

    // Every layer of the game is made now, behind the logos.
    gameScene = GameScene::createScene();

    addChild(engine::LayerColor::create(engine::Color4B{255, 255, 255, 255}, visible.width, visible.height));

    // Logos are centred and start hidden. The studio's logo is added second, so it draws over the
    // publisher's.
    auto makeLogo = [this, &visible](const char* name) {
        engine::Sprite* logo = engine::Sprite::create(CustomGlobals::getProfiledResourceName(name, ""));
        logo->setPosition(0.5f * visible.width, 0.5f * visible.height);
        logo->setVisible(false);
        addChild(logo);
        return logo;
    };
    publisherLogo = makeLogo("bg_bv");
    studioLogo = makeLogo("bg_tamsel");

    // Touches during the logos have no effect.
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch*) {
        if (isActive()) deactivate();
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);

    deactivate();
    return true;
}

void VideoScene::onEnterTransitionDidFinish() {
    CustomLayer::onEnterTransitionDidFinish();
    // No music plays yet.
    if (engine::AudioEngine* audio = engine::AudioEngine::current()) audio->setVolume(CustomGlobals::musicId, 0.0f);
    publisherLogo->setVisible(true);
    publisherLogo->runAction(engine::Sequence::create(engine::DelayTime::create(publisherLogoTime),
                                                      engine::CallFunc::create([this] { showTamselLogo(); })));
}

void VideoScene::showTamselLogo() {
    deactivate();
    // The publisher's logo stays beneath it.
    studioLogo->setVisible(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(studioLogoTime),
                                       engine::CallFunc::create([this] { pushGameScene(); })));
}

void VideoScene::pushGameScene() {
    // gameScene is emptied after the push, so a second call does nothing.
    if (!gameScene) return;
    engine::Director::getInstance()->pushScene(
        engine::TransitionFade::create(fadeTime, gameScene.get(), engine::Color3B{255, 255, 255}));
    gameScene.reset();
}
