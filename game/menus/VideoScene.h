#pragma once
// The first scene after launch: the publisher's logo, then the studio's logo over it, on white.
// While they show, the whole game scene is built behind them (every layer of the game is made
// when this layer is), so the main menu is ready the moment the logos end.
//
//   enter  publisher's logo | 2.0 s | studio's logo | 1.25 s | push of the game scene, 1 s fade
//          through white
//
// The game scene is held from creation until it is pushed. This scene stays beneath it on the
// director's stack for the rest of the run. Touches during the logos change nothing.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "game/foundation/CustomLayer.h"

namespace engine {
class Sprite;
}

class VideoScene : public CustomLayer {
public:
    // Seconds.
    static constexpr float publisherLogoTime = 2.0f;
    static constexpr float studioLogoTime = 1.25f;
    static constexpr float fadeTime = 1.0f;

    // A new scene holding the logo layer (an empty scene when the layer cannot be made).
    static engine::Scene* createScene();
    // The one logo layer (null before it is made and after it is gone).
    static VideoScene* sharedInstance();
    static VideoScene* create();

    bool init() override;
    // The scene has entered: the publisher's logo shows, the studio's follows.
    void onEnterTransitionDidFinish() override;
    // The second logo, then the push of the game scene.
    void showTamselLogo();

    engine::Sprite* publisherLogo = nullptr;
    engine::Sprite* studioLogo = nullptr;
    // The game scene until it has been pushed.
    engine::RefPtr<engine::Scene> gameScene;

    static VideoScene* videoScene;

    ~VideoScene() override;

protected:
    VideoScene() = default;

private:
    void pushGameScene();
};
