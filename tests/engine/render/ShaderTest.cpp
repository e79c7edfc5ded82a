// Shader programs from fragment sources and files, per-sprite uniforms, compile failures.

#include "RenderFixture.h"

#include <functional>

#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace rendertest;

namespace {

// What a game fragment shader looks like: the documented varyings and sampler, plus "color".
constexpr const char* tintSource = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 color;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * color;
}
)";

// Supplies white sprites, so that whatever colour reaches the screen comes from the program and
// its uniform rather than from the texture.
class ShaderTest : public RenderTest {
protected:
    // The base set-up comes first because it makes the asset directory the search path and creates
    // the renderer. Both files are written before a test asks for them by name.
    void SetUp() override {
        RenderTest::SetUp();
        writeSolid(assets_, "white.png", 16, 16, White);
        assets_.write("tint.fsh", tintSource);
        scene_ = runScene();
    }
    Sprite* add(Vec2 position) {
        Sprite* s = Sprite::create("white.png");
        s->setPosition(position);
        scene_->addChild(s);
        return s;
    }
    Scene* scene_ = nullptr;
};

// Two sprites share one program but set different values for the same uniform. White and red side
// by side show that the value belongs to the sprite, not to the program.
TEST_F(ShaderTest, FragmentFileWithAUniformSetPerSprite) {
    ShaderProgram* program = ShaderProgram::createWithFragmentFile("tint.fsh");
    Sprite* a = add({50, 50});
    Sprite* b = add({100, 50});
    a->setProgram(program);
    b->setProgram(program);
    a->setUniform4f("color", 1, 1, 1, 1);
    b->setUniform4f("color", 1, 0, 0, 1);
    drawFrame();
    EXPECT_COLOR(at(50, 50), White);
    EXPECT_COLOR(at(100, 50), Red);
    // The sprites share texture and program, yet their differing uniforms need a draw call each.
    // Merging them into one batch would give both the same colour.
    EXPECT_EQ(renderer().getStats().drawCalls, 2u);

    // The value set last is the one drawn, and it stays until set again.
    b->setUniform4f("color", 0, 1, 0, 1);
    drawFrame();
    EXPECT_COLOR(at(100, 50), Green);
    // Nothing is set between these two frames, so the second one checks that drawing does not use
    // up the value.
    drawFrame();
    EXPECT_COLOR(at(100, 50), Green);
    EXPECT_FALSE(program->hasFailed());
}

TEST_F(ShaderTest, BrokenProgramsLogAndDrawWithTheDefault) {
    struct Case {
        const char* name;
        // Creation is deferred to the loop so that whatever it logs falls after the log is cleared
        // and counts towards its own case.
        std::function<ShaderProgram*()> make;
    };
    const Case cases[] = {
        {"syntax error", [] { return ShaderProgram::createWithFragmentSource("void main() { this is not glsl }", "broken"); }},
        {"missing file", [] { return ShaderProgram::createWithFragmentFile("missing.fsh"); }},
        {"bad vertex shader", [] { return ShaderProgram::createWithSources("void main() { nope; }", tintSource, "badvertex"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        Sprite* s = add({100, 90});
        s->setProgram(c.make());
        // The tint program would turn the white sprite red with this value. White on screen
        // therefore proves that the default program drew it and ignored the uniform.
        s->setUniform4f("color", 1, 0, 0, 1);
        drawFrame();
        EXPECT_COLOR(at(100, 90), White);
        // One message must cover creation, setting the uniform and drawing together, so a failure
        // reported again at draw time would break this.
        EXPECT_EQ(log_.count(), 1u) << log_.text();
        // The next case draws at the same point, so the old sprite must be gone for the probe to
        // see only the new one.
        s->removeFromParent();
    }
}

// Lookups return the very pointer that was added, and null for a name that is unknown or removed.
// Built-in programs are fetched by enum value instead, and asking twice gives the same object.
TEST_F(ShaderTest, ProgramCacheKeepsProgramsByName) {
    ProgramCache& cache = ProgramCache::shared();
    ShaderProgram* program = ShaderProgram::createWithFragmentSource(tintSource, "tint");
    cache.addProgram("tint", program);
    EXPECT_EQ(cache.getProgram("tint"), program);
    EXPECT_EQ(cache.getProgram("other"), nullptr);
    EXPECT_NE(cache.getBuiltin(BuiltinProgram::PositionColor), nullptr);
    EXPECT_EQ(cache.getBuiltin(BuiltinProgram::PositionColor), cache.getBuiltin(BuiltinProgram::PositionColor));
    cache.removeProgram("tint");
    EXPECT_EQ(cache.getProgram("tint"), nullptr);
}

}  // namespace
