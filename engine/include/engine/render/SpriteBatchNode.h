#pragma once
// A node that draws all of its sprite children (and their sprite children) from its one texture in
// one draw call. Children keep their own transforms, visibility, colour and order (local z, then
// arrival); their global z is ignored: the whole batch draws at the batch node's global z.
// Children that are not sprites are not drawn (one log line); a sprite child with another texture
// is drawn with the batch's texture (one log line).

#include <string>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t DefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, size_t capacity = DefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = DefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture);
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setProgramState(ProgramState* state) { programState_ = state; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void forEachHeldTexture(const std::function<void(Texture2D*)>& visit) const override;

protected:
    SpriteBatchNode() = default;
    void collect(Node* node, const AffineTransform& world);

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::AlphaPremultiplied;
    RefPtr<ProgramState> programState_;
    std::vector<Quad> quads_;
    bool warnedForeign_ = false;
};

}  // namespace engine
