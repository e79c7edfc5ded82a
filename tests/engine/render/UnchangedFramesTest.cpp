// Frames that would draw the same picture as the last one drawn are not drawn: no device call and
// no present after the first frame of a scene at rest, while the pass (custom callbacks, the
// statistics), the scheduler and the actions run every frame; every kind of change to what is
// drawn draws one frame again (and only one); changes nobody can see draw nothing; the calls a
// drawn frame makes are the ones drawing directly makes; and through OpenGL the surface after
// every frame is what drawing every frame gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionMove.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "support/CallLogDevice.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The size defaults to 16, so a sprite showing it at (60, 60) covers 52 to 68 on both axes. The
// positions in the tests below count on that.
Texture2D* solid(Color4B color, int size = 16) { return Texture2D::createWithImage(Image(size, size, color), true); }

// A custom draw of a coloured triangle strip: 16-bit positions and 8-bit colours interleaved in
// one array (stride 8), drawn from its second vertex on.
class StripNode : public Node {
public:
    // Two 2-byte coordinates and four colour bytes fill 8 bytes with no padding, so sizeof(Vertex)
    // serves as the stride of both attributes.
    struct Vertex {
        uint16_t x, y;
        uint8_t r, g, b, a;
    };
    // Five columns of two vertices follow the leading one. A width of 40 puts them at x 0, 10, 20,
    // 30 and 40, which makes 11 entries with 10 of them drawn.
    static StripNode* create(float width, float height) {
        auto* node = new StripNode();
        node->init();
        node->autorelease();
        // This entry shifts the indices by one: vertices[1] and [2] are the left column, and
        // vertices[3] is the y 0 end of the second one, at x 10 for a 40 wide strip. The tests
        // that edit vertices[3] rely on this.
        node->vertices.push_back({9999, 9999, 1, 2, 3, 4});  // not drawn
        for (int i = 0; i <= 4; ++i) {
            auto x = static_cast<uint16_t>(width * static_cast<float>(i) / 4);
            node->vertices.push_back({x, 0, 200, 100, 50, 255});
            node->vertices.push_back({x, static_cast<uint16_t>(height), 50, 100, 200, 255});
        }
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& world, uint32_t) override {
        // The callback captures the node itself, so the node must outlive the pass. Array pointers
        // and the constant colour are read inside it, on each run, so an edit between two frames
        // reaches the next pass even if the vector has moved its storage.
        renderer.submitCustom(getGlobalZOrder(), world, [this](CustomDrawContext& context) {
            // Counts runs of the callback, not draws on the device: it goes on rising through
            // frames that are left undrawn.
            ++runs;
            PrimitiveDraw strip;
            strip.mode = Primitive::TriangleStrip;
            // Must go with the count below, which is one less than the array. With first at 0 the
            // 9999 vertex would join the strip; with the full count the draw would read past the
            // end.
            strip.first = 1;
            strip.count = static_cast<int>(vertices.size()) - 1;
            // Not normalized, so a stored 40 stays 40 points.
            strip.position = {&vertices[0].x, 2, AttribType::UnsignedShort, false, sizeof(Vertex)};
            // Normalized, so a byte of 200 reaches the shader as about 0.78.
            strip.color = {&vertices[0].r, 4, AttribType::UnsignedByte, true, sizeof(Vertex)};
            strip.constantColor = constant;
            context.draw(strip);
        });
    }
    std::vector<Vertex> vertices;
    Color4F constant = Color4F::WHITE;
    int runs = 0;
};

// Draws nothing. It is in the scene only to show that scheduled updates still arrive while no
// frame is drawn.
class Counter : public Node {
public:
    static Counter* create() {
        auto* node = new Counter();
        node->init();
        node->autorelease();
        node->scheduleUpdate();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

// A 320x180 canvas on a device of as many pixels that counts calls, with a bit of everything. Its
// members are public for the table of changes below.
class UnchangedFrames : public testsupport::EngineTest {
public:
    // The renderer has to be with the director before the scene runs and build() creates textures
    // and draws into the render texture, so that this work goes to the counting device.
    void SetUp() override {
        setCanvas({320, 180});
        auto device = std::make_unique<testsupport::CallLogDevice>(Size{320, 180});
        // Taken before the device is moved into the renderer, which owns it from then on. The
        // pointer is good until TearDown resets the renderer.
        device_ = device.get();
        renderer_ = std::make_unique<Renderer>(std::move(device));
        director()->setRenderer(renderer_.get());
        FileUtils::shared().setWritablePath(writable_.path());
        scene_ = runScene();
        build();
    }
    void TearDown() override {
        // The director was given a bare pointer to the renderer, so the base class clears up while
        // the renderer still exists.
        EngineTest::TearDown();
        renderer_.reset();
        FontAtlasCache::resetShared();
    }

    // One node or more for each kind of drawing the tests change. Nodes of equal z are drawn in
    // the order they are added here.
    void build() {
        scene_->addChild(LayerColor::create(Color4B{10, 20, 30, 255}));
        texture_ = solid(Color4B{255, 0, 0, 255});
        other_ = solid(Color4B{0, 0, 255, 255});
        spare_ = solid(Color4B{0, 255, 0, 255});
        sprite_ = add(Sprite::createWithTexture(texture_.get()), {60, 60});
        // Covers x 58 to 74 and so overlaps sprite_ (52 to 68) in 58 to 68. Without the overlap,
        // swapping the two in depth would change no pixel.
        over_ = add(Sprite::createWithTexture(other_.get()), {66, 60});
        label_ = Label::createWithSystemFont("Hi", "Arial", 20);
        add(label_, {160, 150});
        clip_ = ClippingNode::create(Sprite::createWithTexture(solid(Color4B{255, 255, 255, 255})));
        clip_->setAlphaThreshold(0.5f);
        clip_->addChild(Sprite::createWithTexture(texture_.get()));
        add(clip_, {200, 100});
        board_ = RenderTexture::create(32, 32);
        add(board_, {250, 40});
        brush_ = Sprite::createWithTexture(other_.get());
        brush_->setPosition(16, 16);
        // Drawn into once before the first frame, so that the render texture already has a picture
        // when the scene comes to rest.
        board_->begin();
        board_->drawNode(brush_.get());
        board_->end();
        strip_ = StripNode::create(40, 20);
        add(strip_, {100, 100});
        shaded_ = add(Sprite::createWithTexture(texture_.get()), {30, 140});
        shaded_->setProgram(ShaderProgram::createWithFragmentSource(
            "varying vec4 v_fragmentColor; varying vec2 v_texCoord; uniform sampler2D u_texture; uniform vec4 u_tint;"
            "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * u_tint; }",
            "tint"));
        // The resting value of the tint. One test sets exactly this again and expects no drawing,
        // another changes one component and expects a frame.
        shaded_->setUniform4f("u_tint", 1, 1, 1, 1);
        edge_ = add(Sprite::createWithTexture(texture_.get()), {0, 90});  // half outside the left side
        // Far enough out that moves of a few hundred points still leave it off the canvas.
        offscreen_ = add(Sprite::createWithTexture(texture_.get()), {-5000, -5000});
        farStrip_ = StripNode::create(40, 20);
        add(farStrip_, {-3000, 50});
        hidden_ = add(Sprite::createWithTexture(texture_.get()), {120, 40});
        hidden_->setVisible(false);
        counter_ = Counter::create();
        scene_->addChild(counter_);
    }

    // Returns the node's own type, so a call can create, place and store it in one statement. The
    // scene keeps the node alive, and the fixture's pointers to nodes rely on that.
    template <class T>
    T* add(T* node, Vec2 position) {
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }

    // Device calls the next frame makes.
    size_t callsOfNextFrame() {
        // The counter is read after the caller has made its change, so device calls made by the
        // change itself, such as a texture upload, are not counted, only those of the frame.
        size_t before = device_->calls;
        stepFrames(1);
        return device_->calls - before;
    }

    testsupport::TempDir writable_;
    testsupport::CallLogDevice* device_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Scene* scene_ = nullptr;
    // Held here because a node need not be showing them: spare_ is on no node when the scene is
    // built, yet tests swap it in or replace its pixels later.
    RefPtr<Texture2D> texture_, other_, spare_;
    RefPtr<Sprite> brush_;
    Sprite *sprite_ = nullptr, *over_ = nullptr, *shaded_ = nullptr, *edge_ = nullptr, *offscreen_ = nullptr,
           *hidden_ = nullptr;
    Label* label_ = nullptr;
    ClippingNode* clip_ = nullptr;
    RenderTexture* board_ = nullptr;
    StripNode *strip_ = nullptr, *farStrip_ = nullptr;
    Counter* counter_ = nullptr;
};

TEST_F(UnchangedFrames, ASceneAtRestIsDrawnOnceThenNeitherDrawnNorPresented) {
    // Moves between x -5000 and -4700, all of it far to the left of the canvas, so the action has
    // work in every frame but never changes the picture.
    offscreen_->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, Vec2{300, 0}), MoveBy::create(0.1f, Vec2{-300, 0}))));
    EXPECT_GT(callsOfNextFrame(), 10u);
    EXPECT_EQ(device_->presents, 1u);
    // A copy, kept to compare with the statistics after thirty undrawn frames, which must still
    // report the work of the whole pass.
    const RenderStats drawn = renderer_->getStats();
    const int runs = strip_->runs, updates = counter_->updates;
    const float x = offscreen_->getPosition().x;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(callsOfNextFrame(), 0u) << "frame " << i;
    EXPECT_EQ(device_->presents, 1u);
    EXPECT_EQ(renderer_->getFramesUnchanged(), 30u);
    // Despite the name, getFramesDrawn() also counts frames that were skipped: here 31, of which 1
    // was presented.
    EXPECT_EQ(renderer_->getFramesDrawn(), renderer_->getFramesPresented() + 30u);
    // The pass, the scheduler and the actions went on every frame.
    EXPECT_EQ(renderer_->getStats().drawCalls, drawn.drawCalls);
    EXPECT_EQ(renderer_->getStats().quads, drawn.quads);
    EXPECT_EQ(strip_->runs, runs + 30);
    EXPECT_EQ(counter_->updates, updates + 30);
    EXPECT_NE(offscreen_->getPosition().x, x);
}

TEST_F(UnchangedFrames, SkippingTurnedOffDrawsEveryFrame) {
    renderer_->setSkipUnchangedFrames(false);
    stepFrames(1);
    for (int i = 0; i < 5; ++i) EXPECT_GT(callsOfNextFrame(), 10u);
    // One from the frame before the loop and five from inside it.
    EXPECT_EQ(device_->presents, 6u);
    EXPECT_EQ(renderer_->getFramesUnchanged(), 0u);
}

// A plain function pointer, so the lambdas in the table can capture nothing and reach the scene
// through the fixture passed to them. That is why the fixture's members are public.
struct Change {
    const char* what;
    void (*apply)(UnchangedFrames&);
};

class EachChange : public UnchangedFrames, public ::testing::WithParamInterface<Change> {};

// GoogleTest finds this overload by the argument's namespace and prints the description instead of
// the raw bytes of the struct.
void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

// The changes, each applied to the fixture's scene at rest.
struct Changes {
    // Called while the tests are being registered, before any fixture exists, so entries may hold
    // only text and functions, no engine objects. Each entry must cost exactly one presented
    // frame, even where the pixels come out the same, as with a window resized to its present
    // size.
    static std::vector<Change> all() {
        return {
            {"a sprite moved by a point", [](UnchangedFrames& f) { f.sprite_->setPosition(61, 60); }},
            {"a sprite turned", [](UnchangedFrames& f) { f.sprite_->setRotation(10); }},
            {"a sprite faded", [](UnchangedFrames& f) { f.sprite_->setOpacity(200); }},
            {"a sprite tinted", [](UnchangedFrames& f) { f.sprite_->setColor(Color3B{255, 200, 200}); }},
            {"a sprite hidden", [](UnchangedFrames& f) { f.sprite_->setVisible(false); }},
            {"a hidden sprite shown", [](UnchangedFrames& f) { f.hidden_->setVisible(true); }},
            {"a sprite added", [](UnchangedFrames& f) { f.add(Sprite::createWithTexture(f.spare_.get()), {5, 5}); }},
            {"two overlapping sprites swapped in depth", [](UnchangedFrames& f) { f.sprite_->setLocalZOrder(5); }},
            {"a sprite's blending", [](UnchangedFrames& f) { f.sprite_->setBlendFunc(BlendFunc::Additive); }},
            {"a sprite shows another texture", [](UnchangedFrames& f) { f.sprite_->setTexture(f.spare_.get()); }},
            {"a texture's pixels replaced in place",
             [](UnchangedFrames& f) { f.texture_->updateWithImage(Image(16, 16, Color4B{9, 9, 9, 255}), true); }},
            {"a texture's sampling", [](UnchangedFrames& f) { f.texture_->setAliasTexParameters(); }},
            {"a label's text", [](UnchangedFrames& f) { f.label_->setString("Ho"); }},
            {"a render texture drawn into",
             [](UnchangedFrames& f) {
                 // The brush lands where build() already drew it, so this checks that drawing into
                 // the texture counts as a change in itself.
                 f.board_->begin();
                 f.board_->drawNode(f.brush_.get());
                 f.board_->end();
             }},
            {"a render texture cleared", [](UnchangedFrames& f) { f.board_->clear(0, 0, 0, 0); }},
            {"a custom draw's vertex moved", [](UnchangedFrames& f) { f.strip_->vertices[3].x += 1; }},
            {"a custom draw's vertex colour", [](UnchangedFrames& f) { f.strip_->vertices[4].g += 1; }},
            {"a custom draw's constant colour", [](UnchangedFrames& f) { f.strip_->constant.r = 0.5f; }},
            {"a custom draw moved", [](UnchangedFrames& f) { f.strip_->setPosition(101, 100); }},
            {"a program state's uniform", [](UnchangedFrames& f) { f.shaded_->setUniform4f("u_tint", 1, 0.5f, 1, 1); }},
            {"a clip's alpha threshold", [](UnchangedFrames& f) { f.clip_->setAlphaThreshold(0.25f); }},
            {"a clip inverted", [](UnchangedFrames& f) { f.clip_->setInverted(true); }},
            {"a sprite half outside the canvas moved", [](UnchangedFrames& f) { f.edge_->setPosition(1, 90); }},
            {"a sprite moved onto the canvas from far outside",
             [](UnchangedFrames& f) { f.offscreen_->setPosition(300, 170); }},
            {"the clear colour", [](UnchangedFrames& f) { f.director()->setClearColor(Color4F{0, 0, 0.5f, 1}); }},
            {"the window resized", [](UnchangedFrames& f) { f.director()->setFrameSize({640, 360}); }},
            {"the window resized to the same letterbox",
             [](UnchangedFrames& f) { f.director()->setFrameSize({320, 180}); }},
            {"the canvas", [](UnchangedFrames& f) { f.director()->setDesignResolutionSize({160, 90}, ResolutionPolicy::ShowAll); }},
            {"the surface's size alone", [](UnchangedFrames& f) { f.device_->setDrawableSize({400, 200}); }},
            {"back from the background",
             [](UnchangedFrames& f) {
                 // Nothing in the scene differs afterwards, yet the first frame after the restart
                 // must be drawn. The three frames stepped while stopped must not present, since
                 // the test allows one present in all.
                 f.director()->stopAnimation();
                 f.stepFrames(3);
                 f.director()->startAnimation();
             }},
            {"the renderer given to the director again (a new surface)",
             [](UnchangedFrames& f) { f.director()->setRenderer(f.renderer_.get()); }},
            {"a redraw asked for (the surface lost its pixels)",
             [](UnchangedFrames& f) { f.renderer_->requestRedraw(); }},
            {"a screen capture asked for", [](UnchangedFrames&) { captureScreen("frame.png", nullptr); }},
        };
    }
};

TEST_P(EachChange, DrawsOneFrameAgain) {
    stepFrames(1);
    // The step above draws the scene for the first time; this one proves it is at rest. Otherwise
    // the frame after the change might be drawn for some other reason.
    ASSERT_EQ(callsOfNextFrame(), 0u) << "at rest before the change";
    // Read before the change is applied, so a present made by the change itself would also break
    // the count below.
    const size_t presents = device_->presents;
    GetParam().apply(*this);
    EXPECT_GT(callsOfNextFrame(), 10u);
    EXPECT_EQ(device_->presents, presents + 1);
    EXPECT_EQ(callsOfNextFrame(), 0u) << "at rest again after it";
    EXPECT_EQ(device_->presents, presents + 1);
}

// "a sprite's blending" -> ASpritesBlending
std::string testName(const ::testing::TestParamInfo<Change>& info) {
    // Test names may hold only letters, digits and underscores and must be unique. A space starts
    // a new capital and other signs are dropped: "the surface's size alone" gives
    // TheSurfacesSizeAlone. Two descriptions that differ only in punctuation would therefore
    // clash.
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c; ++c) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else if (*c == ' ') {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(UnchangedFrames, EachChange, ::testing::ValuesIn(Changes::all()), testName);

TEST_F(UnchangedFrames, ChangesThatDrawNothingOnTheCanvasDrawNothing) {
    stepFrames(2);
    // Each change gets the frame's index so that it differs from frame to frame. The nearest miss
    // is the sprite at x 329: 16 points wide, it starts at 321, one point past the 320 wide
    // canvas.
    const struct {
        const char* what;
        // These capture the fixture, so unlike the table above they need std::function rather than
        // a function pointer.
        std::function<void(int)> apply;
    } unseen[] = {
        {"a sprite moving far outside the canvas",
         [this](int i) { offscreen_->setPosition(-5000.f + 7.f * static_cast<float>(i), -5000); }},
        {"a sprite just past the right side", [this](int i) { offscreen_->setPosition(329.f + static_cast<float>(i), 90); }},
        {"a custom draw moving far outside the canvas",
         [this](int i) { farStrip_->setPosition(-3000.f - static_cast<float>(i), 50); }},
        {"a custom draw's vertices changing far outside the canvas",
         [this](int i) { farStrip_->vertices[3].y = static_cast<uint16_t>(i); }},
        {"a hidden sprite moving", [this](int i) { hidden_->setPosition(120.f + static_cast<float>(i), 40); }},
        {"a sprite set where it is", [this](int) { sprite_->setPosition(60, 60); }},
        {"a texture nothing draws replaced",
         [this](int i) { spare_->updateWithImage(Image(4, 4, Color4B{uint8_t(i), 0, 0, 255}), true); }},
        {"a uniform set to the value it has", [this](int) { shaded_->setUniform4f("u_tint", 1, 1, 1, 1); }},
    };
    for (const auto& change : unseen) {
        // Nothing is put back between entries, so each one starts from where the last left the
        // scene. A new entry must not bring a node onto the canvas on the way.
        for (int i = 0; i < 5; ++i) {
            change.apply(i);
            EXPECT_EQ(callsOfNextFrame(), 0u) << change.what << ", frame " << i;
        }
    }
}

TEST_F(UnchangedFrames, ADrawnFrameMakesTheCallsDrawingDirectlyMakes) {
    offscreen_->setVisible(false);  // what lies outside the canvas is left out of a recorded frame
    farStrip_->setVisible(false);
    stepFrames(1);
    // Logging starts after the first frame, so calls made only in that one are in neither list.
    device_->logging = true;
    renderer_->setSkipUnchangedFrames(false);
    stepFrames(1);
    std::vector<std::string> direct = device_->log;
    device_->log.clear();
    // Nothing in the scene has changed, but the first frame after switching back must still be
    // drawn. If it were skipped the log would be empty and the comparison would fail.
    renderer_->setSkipUnchangedFrames(true);
    stepFrames(1);
    // Keeps two empty or nearly empty logs from passing as equal.
    ASSERT_GT(direct.size(), 15u);
    EXPECT_EQ(device_->log, direct);
}

// --- Through OpenGL ----------------------------------------------------------------------------

using rendertest::RenderTest;

class UnchangedFramesDrawn : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        rendertest::writeSolid(assets_, "red.png", 16, 16, rendertest::Red);
        rendertest::writeSolid(assets_, "green.png", 16, 16, rendertest::Green);
        scene_ = runScene();
    }
    Scene* scene_ = nullptr;
};

TEST_F(UnchangedFramesDrawn, FramesLeftUndrawnLeaveTheLastPictureOnTheSurface) {
    Sprite* sprite = Sprite::create("red.png");
    sprite->setPosition(40, 40);
    scene_->addChild(sprite);
    drawFrame();
    // The frames below are read back from the surface whether drawn or not, so this count is what
    // tells the two cases apart.
    const uint64_t presented = renderer().getFramesPresented();
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(renderer().getFramesPresented(), presented);
    EXPECT_COLOR(at(40, 40), rendertest::Red);
    sprite->setTexture("green.png");
    drawFrame();
    EXPECT_EQ(renderer().getFramesPresented(), presented + 1);
    EXPECT_COLOR(at(40, 40), rendertest::Green);
}

TEST_F(UnchangedFramesDrawn, TheSurfaceAfterEachFrameIsWhatDrawingEveryFrameGives) {
    Sprite* still = Sprite::create("red.png");
    still->setPosition(100, 90);
    scene_->addChild(still);
    Sprite* edge = Sprite::create("green.png");
    scene_->addChild(edge);
    Sprite* far = Sprite::create("green.png");
    scene_->addChild(far);
    RenderTexture* board = RenderTexture::create(32, 32);
    board->setPosition(250, 60);
    scene_->addChild(board);
    Sprite* brush = Sprite::create("red.png");
    // The brush never joins the scene, so this reference keeps it alive across both runs; the
    // release at the end pairs with it.
    brush->retain();
    // Stretches at rest between changes: the left edge crossed, a sprite far outside moving, a
    // texture drawn into, a viewport change.
    auto frameAt = [&](int i) {
        // The 16 wide sprite ends exactly at x 0 up to frame 5, moves in by one point a frame from
        // 6 to 10, where it is at -3 and shows 5 points, and then stays. Positions depend only on
        // the index, so both runs get the same sequence.
        edge->setPosition(i < 5 ? -8.f : (i < 10 ? -13.f + static_cast<float>(i) : -3.f), 30);
        far->setPosition(-900.f + static_cast<float>(i), -400);
        if (i == 14) {
            brush->setPosition(static_cast<float>(i), 16);
            board->begin();
            board->drawNode(brush);
            board->end();
        }
        if (i == 18) useWindow({400, 180});
    };
    uint64_t presented = 0;
    // Window, render texture and count are set afresh, since the run before left a wider window
    // and a brush stroke behind. The count is shared by both runs and holds the later one's value,
    // so the skipping run has to come last.
    auto run = [&](bool skipping) {
        useWindow({320, 180});
        renderer().setSkipUnchangedFrames(skipping);
        board->clear(0, 0, 1, 1);
        presented = 0;
        std::vector<Image> frames;
        for (int i = 0; i < 30; ++i) {
            // The count so far is saved before frameAt(18) changes the window, and the skip
            // setting is given again after it. The sum is right because the renderer in use after
            // useWindow counts from zero.
            if (i == 18) presented += renderer().getFramesPresented();
            frameAt(i);
            if (i == 18) renderer().setSkipUnchangedFrames(skipping);
            drawFrame();
            frames.push_back(frame_);
        }
        presented += renderer().getFramesPresented();
        return frames;
    };
    std::vector<Image> everyFrame = run(false);
    std::vector<Image> unchangedLeft = run(true);
    // The picture changes at frame 0, at 6 to 10, at 14 and at 18, eight times in all, which
    // leaves some room under the limit.
    EXPECT_LE(presented, 12u) << "most of the 30 frames were at rest";
    ASSERT_EQ(everyFrame.size(), unchangedLeft.size());
    for (size_t i = 0; i < everyFrame.size(); ++i) {
        // Checked before the pixels, because std::equal is given no end for the second image and
        // would read past a shorter one.
        ASSERT_EQ(everyFrame[i].byteSize(), unchangedLeft[i].byteSize()) << "frame " << i;
        EXPECT_TRUE(std::equal(everyFrame[i].data(), everyFrame[i].data() + everyFrame[i].byteSize(),
                               unchangedLeft[i].data()))
            << "frame " << i;
    }
    brush->release();
}

}  // namespace
