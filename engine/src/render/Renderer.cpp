/*
 * Collects what the scene submits and carries it out later on a render device. Submissions between
 * beginFrame and endFrame go into the screen pass, or into a nested pass between pushRenderTarget
 * and popRenderTarget; clips divide a pass into separate command lists. executePass sorts and
 * flattens the lists into a row of operations, uploads the quads once and issues the calls. Render
 * targets are drawn as they are popped, the screen only in endFrame, so the screen can use their
 * finished content. The screen pass may go straight to the device, through a recorder that detects
 * unchanged frames, or to a null device.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/EglHeadlessSurface.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/scene/Director.h"
#include "render/FrameRecorder.h"

namespace engine {

namespace {

// Quads per draw call: 16-bit indices address 65536 vertices.
constexpr uint32_t maxBatchQuads = 16384;

enum class Kind : uint8_t { Quads, Custom, Clip };

// One submission in a command list. The texture and state pointers don't own what they point to,
// which has to stay valid until the pass is executed.
struct Command {
    float z = 0;
    uint32_t seq = 0;
    Kind kind = Kind::Quads;
    BlendFunc blend;
    Texture2D* texture = nullptr;
    const ProgramState* state = nullptr;
    uint32_t first = 0;  // first quad, custom index or clip index
    uint32_t count = 0;
};

// Refers to its two lists by index into Pass::lists, because pointers would go stale when that
// vector grows.
struct ClipRecord {
    uint32_t maskList = 0;
    uint32_t contentList = 0;
    float threshold = 1;
    bool inverted = false;
};

struct CustomRecord {
    CustomDrawCallback callback;
    AffineTransform world;
};

struct CommandList {
    std::vector<Command> commands;
};

enum class OpKind : uint8_t { Quads, Custom, StencilMask, StencilContent, StencilEnd };

// One step for the device, in final order. For Quads, first counts within the uploaded array,
// which may differ from the submission order; for Custom it is an index into the pass's customs.
// level, inverted and threshold matter only to the stencil kinds.
struct Op {
    OpKind kind = OpKind::Quads;
    bool inverted = false;
    BlendFunc blend;
    Texture2D* texture = nullptr;
    const ProgramState* state = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    int level = 0;
    float threshold = 1;
};

// Lower z is drawn first, and equal z keeps submission order. std::sort isn't stable, so seq
// breaks ties: z values 0, 1, 0 come out as the first, third and second command. The early check
// may compare z alone because commands are appended with rising seq.
void sortCommands(std::vector<Command>& commands) {
    auto byZ = [](const Command& a, const Command& b) { return a.z < b.z; };
    if (std::is_sorted(commands.begin(), commands.end(), byZ)) return;
    std::sort(commands.begin(), commands.end(),
              [](const Command& a, const Command& b) { return a.z < b.z || (a.z == b.z && a.seq < b.seq); });
}

}  // namespace

// The rect's corners are transformed one by one, so rotation and skew carry through. v runs
// downwards: with the full uv rect the bottom corners get v = 1 and the top ones v = 0.
Quad makeQuad(const AffineTransform& world, const Rect& rect, const Rect& uv, Color4B color) {
    Quad q;
    float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    Vec2 bl = world.apply(Vec2{x0, y0}), br = world.apply(Vec2{x1, y0});
    Vec2 tl = world.apply(Vec2{x0, y1}), tr = world.apply(Vec2{x1, y1});
    float u0 = uv.getMinX(), u1 = uv.getMaxX(), vTop = uv.getMinY(), vBottom = uv.getMaxY();
    q.bl = {bl.x, bl.y, color, u0, vBottom};
    q.br = {br.x, br.y, color, u1, vBottom};
    q.tl = {tl.x, tl.y, color, u0, vTop};
    q.tr = {tr.x, tr.y, color, u1, vTop};
    return q;
}

void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& rect, Color3B color, uint8_t opacity,
                   float globalZ) {
    if (opacity == 0 || rect.size.isEmpty()) return;
    Quad quad = makeQuad(world, rect, Rect{0, 0, 1, 1}, premultipliedColor(color, opacity));
    renderer.submitQuads(nullptr, nullptr, BlendFunc::AlphaPremultiplied, &quad, 1, globalZ);
}

void CustomDrawContext::draw(const PrimitiveDraw& primitives) { renderer_.drawPrimitives(primitives, modelView_); }

void CustomDrawContext::draw(const PrimitiveDraw& primitives, const Mat4& modelView) {
    renderer_.drawPrimitives(primitives, modelView);
}

// One target's commands: the screen frame or a render texture between push and pop.
struct Renderer::Pass {
    Texture2D* target = nullptr;
    bool clear = false;
    Color4F clearColor;

    std::vector<CommandList> lists;  // [0] is the top level; clips add a mask and a content list
    // Lists beyond this count are left over from earlier use and stay allocated for newList to
    // hand out again.
    size_t listsUsed = 0;
    std::vector<Quad> quads;
    std::vector<CustomRecord> customs;
    std::vector<ClipRecord> clips;
    std::vector<uint32_t> listStack;
    std::vector<Command>* recording = nullptr;  // the list on top of listStack
    uint32_t seq = 0;

    // Empties the pass but keeps its allocated memory for the next frame. It ends with list 0 on
    // the stack, so a reset pass can take submissions at once, and recording is valid.
    void reset() {
        target = nullptr;
        clear = false;
        for (size_t i = 0; i < listsUsed; ++i) lists[i].commands.clear();
        listsUsed = 0;
        quads.clear();
        customs.clear();
        clips.clear();
        listStack.clear();
        seq = 0;
        listStack.push_back(newList());
        follow();
    }
    // Returns the index of an empty list, reusing one if possible. Growing the vector moves the
    // lists, which would leave recording dangling, so it is set again; during reset the stack is
    // still empty and there is nothing to follow yet.
    uint32_t newList() {
        if (listsUsed == lists.size()) {
            lists.emplace_back();
            if (!listStack.empty()) follow();  // the lists moved
        }
        return static_cast<uint32_t>(listsUsed++);
    }
    // After every change of listStack (or of where the lists are).
    void follow() { recording = &lists[listStack.back()].commands; }
    std::vector<Command>& current() { return *recording; }
};

struct Renderer::Impl {
    // passes[0] is the screen; passes[1..depth] are render targets being recorded.
    std::vector<std::unique_ptr<Pass>> passes;
    size_t depth = 0;
    Pass* recording = nullptr;  // passes[depth]
    Color4F clearColor = Color4F::BLACK;

    std::vector<Op> ops;
    // The quads in batch order. While the batches take the pass's quads in the order they were
    // submitted (the usual case), nothing is copied and the pass's own array is uploaded; the
    // first quad out of order copies what came before it here.
    std::vector<Quad> staging;
    bool inOrder = true;
    size_t ordered = 0;  // quads taken in submission order so far
    Mat4 projection;

    bool fixedView = false;
    Size canvas;
    Rect viewport;

    std::vector<std::pair<std::string, CaptureCallback>> captures;
    std::vector<std::pair<std::string, CaptureCallback>> runningCaptures;
    bool warnedClipDepth = false;
    int clipDepth = 0;  // open clips in the pass being recorded, across nesting
    // Runs parallel to passes: entry i counts the open clips of passes[i], so a nested target
    // starts with its own full allowance.
    std::vector<int> clipDepthPerPass;

    void flatten(Pass& pass, uint32_t list, int level, bool inMask);
    void appendQuads(Pass& pass, const Command& c);
    void stageQuads(const Pass& pass, uint32_t from, uint32_t count);
    // The index that the next staged quad will have in the uploaded array; appendQuads uses it as
    // the start of a new batch.
    size_t stagedCount() const { return inOrder ? ordered : staging.size(); }
};

// If quads 0 to 3 were taken and the next run starts at 4, only the counter grows. If it starts at
// 8 instead, 0 to 3 are copied to staging, 8 onwards follow, and from then on each run is copied.
void Renderer::Impl::stageQuads(const Pass& pass, uint32_t from, uint32_t count) {
    if (inOrder && from == ordered) {
        ordered += count;
        return;
    }
    if (inOrder) {
        staging.assign(pass.quads.begin(), pass.quads.begin() + static_cast<std::ptrdiff_t>(ordered));
        inOrder = false;
    }
    staging.insert(staging.end(), pass.quads.begin() + from, pass.quads.begin() + from + count);
}

// Extends the previous operation when texture, state and blend agree, otherwise starts a new one.
// Runs longer than a batch are split: 20000 quads become 16384 and 3616.
void Renderer::Impl::appendQuads(Pass& pass, const Command& c) {
    uint32_t remaining = c.count, from = c.first;
    while (remaining > 0) {
        Op* last = ops.empty() ? nullptr : &ops.back();
        // Only the very last operation can be extended. A custom draw or stencil step in between
        // therefore ends the batch, which keeps the drawing order and the clipping intact.
        bool joins = last && last->kind == OpKind::Quads && last->texture == c.texture && last->state == c.state &&
                     last->blend == c.blend && last->count < maxBatchQuads;
        if (!joins) {
            Op op;
            op.kind = OpKind::Quads;
            op.texture = c.texture;
            op.state = c.state;
            op.blend = c.blend;
            op.first = static_cast<uint32_t>(stagedCount());
            ops.push_back(op);
            last = &ops.back();
        }
        uint32_t take = std::min(remaining, maxBatchQuads - last->count);
        stageQuads(pass, from, take);
        last->count += take;
        from += take;
        remaining -= take;
    }
}

// Walks a list in z order and appends its operations, descending into clips. z is compared only
// within one list: a clip takes its place by its own z, and its contents are ordered among
// themselves inside it.
void Renderer::Impl::flatten(Pass& pass, uint32_t list, int level, bool inMask) {
    std::vector<Command>& commands = pass.lists[list].commands;
    sortCommands(commands);
    for (const Command& c : commands) {
        switch (c.kind) {
        case Kind::Quads:
            appendQuads(pass, c);
            break;
        case Kind::Custom: {
            Op op;
            op.kind = OpKind::Custom;
            op.first = c.first;
            ops.push_back(op);
            break;
        }
        case Kind::Clip: {
            const ClipRecord clip = pass.clips[c.first];
            if (inMask) {
                // A clipping node inside a stencil: its content adds to the mask as it is.
                flatten(pass, clip.contentList, level, true);
                break;
            }
            // One record is pushed three times with a changed kind, so mask, content and end share
            // the same level and settings. The outermost clip has level 1, a clip within its
            // content level 2.
            Op op;
            op.kind = OpKind::StencilMask;
            op.level = level + 1;
            op.inverted = clip.inverted;
            op.threshold = clip.threshold;
            ops.push_back(op);
            flatten(pass, clip.maskList, level + 1, true);
            op.kind = OpKind::StencilContent;
            ops.push_back(op);
            flatten(pass, clip.contentList, level + 1, false);
            op.kind = OpKind::StencilEnd;
            ops.push_back(op);
            break;
        }
        }
    }
}

Renderer::Renderer() : Renderer(std::make_unique<NullRenderDevice>()) {}

Renderer::Renderer(std::unique_ptr<RenderDevice> device)
    : device_(std::move(device)), recorder_(std::make_unique<FrameRecorder>()), impl_(std::make_unique<Impl>()) {
    // A null device is replaced, so the rest of the class can use device_ without checking.
    // active_ is the device that currently receives calls; it differs from device_ while a frame
    // is recorded or skipped.
    if (!device_) device_ = std::make_unique<NullRenderDevice>();
    active_ = device_.get();
    impl_->passes.push_back(std::make_unique<Pass>());
    impl_->passes[0]->reset();
    impl_->recording = impl_->passes[0].get();
    impl_->clipDepthPerPass.push_back(0);
}

Renderer::~Renderer() {
    // Callbacks and records go before the device: they may hold textures.
    impl_.reset();
    device_.reset();
}

std::unique_ptr<Renderer> Renderer::createNull() { return std::make_unique<Renderer>(); }

// Failure to get a surface isn't reported as null: the caller receives a renderer that draws
// nothing. createWithSurface does the same when the device can't be made.
std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    auto surface = EglHeadlessSurface::create(width, height);
    if (!surface) {
        logTagged(LogLevel::Warning, "render", "no headless OpenGL ES 2; drawing nothing (null renderer)");
        return createNull();
    }
    return createWithSurface(std::move(surface));
}

std::unique_ptr<Renderer> Renderer::createWithSurface(std::unique_ptr<GraphicsSurface> surface) {
    auto device = createGlRenderDevice(std::move(surface));
    if (!device) {
        logTagged(LogLevel::Warning, "render", "OpenGL ES 2 device failed; drawing nothing (null renderer)");
        return createNull();
    }
    return std::make_unique<Renderer>(std::move(device));
}

Renderer::Pass& Renderer::currentPass() { return *impl_->recording; }

// Anything submitted to the screen pass since the last frame ended is discarded here, and the
// statistics start from zero.
void Renderer::beginFrame(const Color4F& clearColor) {
    if (inFrame_) logTagged(LogLevel::Warning, "render", "beginFrame inside a frame; starting over");
    stats_ = RenderStats{};
    impl_->clearColor = clearColor;
    impl_->passes[0]->reset();
    impl_->clipDepthPerPass[0] = 0;
    inFrame_ = true;
}

void Renderer::endFrame() {
    if (!inFrame_) return;
    // Targets left open are popped first, since popping is what draws them and the screen pass may
    // use their textures.
    while (impl_->depth > 0) {
        logTagged(LogLevel::Warning, "render", "a render target was left open at the end of the frame; closing it");
        popRenderTarget();
    }
    if (impl_->clipDepthPerPass[0] != 0) {
        logTagged(LogLevel::Warning, "render", "a clip was left open at the end of the frame");
        impl_->clipDepthPerPass[0] = 0;
    }
    const bool drawn = drawScreen(*impl_->passes[0]);
    // Also releases the custom callbacks and whatever they captured, rather than holding them
    // until the next frame begins.
    impl_->passes[0]->reset();
    inFrame_ = false;
    // Counts each frame that ends, while framesPresented_ grows only when the device was given a
    // new picture to present.
    ++framesDrawn_;
    if (!drawn) return;  // nothing was drawn to present, and no capture waits for this frame
    ++framesPresented_;
    presentWithCaptures();
}

// Returns whether the real device received the frame, which decides if endFrame presents it. A
// waiting capture always forces drawing, because its pixels are read back from the device.
bool Renderer::drawScreen(Pass& pass) {
    const bool captureWaits = !impl_->captures.empty();
    if (drawOnlyCapturedFrames_ && !captureWaits && !device_->isNull()) {
        // The device keeps the frame it drew last, which the recorder still describes.
        if (!skipDevice_) skipDevice_ = std::make_unique<NullRenderDevice>(device_->getDrawableSize());
        // The pass is still executed, against a device that draws nothing, so custom callbacks run
        // and the statistics are filled as usual.
        active_ = skipDevice_.get();
        executePass(pass);
        active_ = device_.get();
        return false;
    }
    if (!skipUnchangedFrames_ || device_->isNull()) {
        executePass(pass);
        // This frame reached the device without being recorded, so a recording kept from earlier
        // no longer describes what the device shows.
        recorder_->forget();
        return true;
    }
    // The pass is first played into the recorder. If the result equals the kept frame, the device
    // isn't touched; otherwise the recording is replayed to it and kept for the next comparison.
    recorder_->begin(device_->getDrawableSize());
    active_ = recorder_.get();
    executePass(pass);
    active_ = device_.get();
    if (!captureWaits && recorder_->matchesLast()) {
        ++framesUnchanged_;
        return false;
    }
    recorder_->replay(*device_);
    recorder_->keep();
    return true;
}

void Renderer::presentWithCaptures() {
    // Captures read the frame before it is presented; their callbacks run after.
    impl_->runningCaptures.swap(impl_->captures);
    std::vector<bool> results;
    results.reserve(impl_->runningCaptures.size());
    for (auto& [path, callback] : impl_->runningCaptures) {
        Image image;
        bool ok = device_->readPixels(getViewport(), image);
        if (ok) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    Color4B p = image.pixel(x, y);
                    // The saved picture is made fully opaque, whatever alpha blending left in the
                    // frame.
                    p.a = 255;
                    image.setPixel(x, y, p);
                }
            ok = image.savePng(path);
        } else {
            logTagged(LogLevel::Error, "render", "screen capture failed: %s has no pixels to read",
                      device_->getName());
        }
        results.push_back(ok);
    }
    device_->present();
    for (size_t i = 0; i < impl_->runningCaptures.size(); ++i) {
        auto& [path, callback] = impl_->runningCaptures[i];
        if (callback) callback(results[i], path);
    }
    impl_->runningCaptures.clear();
}

// Drops the kept recording in either case, so the next comparison can't succeed against a frame
// from before the switch.
void Renderer::setSkipUnchangedFrames(bool on) {
    skipUnchangedFrames_ = on;
    recorder_->forget();
}

void Renderer::requestRedraw() { recorder_->forget(); }

// The quads are copied into the pass, so the caller may reuse its buffer right after the call.
// Empty or null input is ignored and not counted.
void Renderer::submitQuads(Texture2D* texture, const ProgramState* state, BlendFunc blend, const Quad* quads,
                           size_t count, float globalZ) {
    if (!quads || count == 0) return;
    Pass& pass = *impl_->recording;
    const auto first = static_cast<uint32_t>(pass.quads.size());
    if (count == 1) {
        pass.quads.push_back(*quads);
    } else {
        pass.quads.insert(pass.quads.end(), quads, quads + count);
    }
    // Counts submissions, including those that are merged into an earlier command below.
    ++stats_.quadCommands;
    std::vector<Command>& list = pass.current();
    // Quads that follow their list's last command with the same texture, state, blend and z join
    // it: the sort keeps them next to each other and the batching would put them together anyway.
    if (!list.empty()) {
        Command& last = list.back();
        // A command covers one unbroken range of quads, hence the last test. A command with first
        // 10 and count 4 can take two more quads starting at 14 and then has count 6.
        if (last.kind == Kind::Quads && last.z == globalZ && last.texture == texture && last.state == state &&
            last.blend == blend && last.first + last.count == first) {
            last.count += static_cast<uint32_t>(count);
            return;
        }
    }
    Command c;
    c.z = globalZ;
    c.seq = pass.seq++;
    c.kind = Kind::Quads;
    c.blend = blend;
    c.texture = texture;
    c.state = state;
    c.first = first;
    c.count = static_cast<uint32_t>(count);
    list.push_back(c);
}

// The callback doesn't run here but when the pass is executed, so what it refers to must live
// until then. The world transform is stored with it for the draw context.
void Renderer::submitCustom(float globalZ, const AffineTransform& world, CustomDrawCallback callback) {
    if (!callback) return;
    Pass& pass = currentPass();
    Command c;
    c.z = globalZ;
    c.seq = pass.seq++;
    c.kind = Kind::Custom;
    c.first = static_cast<uint32_t>(pass.customs.size());
    pass.customs.push_back(CustomRecord{std::move(callback), world});
    pass.current().push_back(c);
}

// Opens a clip and directs submissions to its mask; beginClipContent then switches to the content
// and endClip returns to the enclosing list. When it returns false nothing was opened, so the
// caller must not call endClip, which would close an outer clip instead.
bool Renderer::beginClip(float globalZ, float alphaThreshold, bool inverted) {
    int& depth = impl_->clipDepthPerPass[impl_->depth];
    if (depth >= RenderDevice::maxStencilLevels) {
        if (!impl_->warnedClipDepth) {
            logTagged(LogLevel::Warning, "render", "clipping nodes nest deeper than %d; drawing unclipped",
                      RenderDevice::maxStencilLevels);
            impl_->warnedClipDepth = true;
        }
        return false;
    }
    ++depth;
    Pass& pass = currentPass();
    ClipRecord clip;
    clip.threshold = alphaThreshold;
    clip.inverted = inverted;
    clip.maskList = pass.newList();
    clip.contentList = pass.newList();
    Command c;
    c.z = globalZ;
    c.seq = pass.seq++;
    c.kind = Kind::Clip;
    c.first = static_cast<uint32_t>(pass.clips.size());
    pass.clips.push_back(clip);
    // The clip command belongs to the enclosing list, so it must be added before the mask list
    // goes on top of the stack.
    pass.current().push_back(c);
    pass.listStack.push_back(clip.maskList);
    pass.follow();
    return true;
}

void Renderer::beginClipContent() {
    Pass& pass = currentPass();
    // A stack with just one entry holds only the top-level list, so no clip is open.
    if (pass.listStack.size() < 2 || pass.clips.empty()) {
        logTagged(LogLevel::Warning, "render", "beginClipContent without beginClip");
        return;
    }
    // The innermost open clip is the one whose mask list is on top of the stack.
    for (auto it = pass.clips.rbegin(); it != pass.clips.rend(); ++it) {
        if (it->maskList == pass.listStack.back()) {
            pass.listStack.back() = it->contentList;
            pass.follow();
            return;
        }
    }
    logTagged(LogLevel::Warning, "render", "beginClipContent called twice");
}

void Renderer::endClip() {
    Pass& pass = currentPass();
    int& depth = impl_->clipDepthPerPass[impl_->depth];
    if (pass.listStack.size() < 2 || depth == 0) {
        logTagged(LogLevel::Warning, "render", "endClip without beginClip");
        return;
    }
    --depth;
    pass.listStack.pop_back();
    pass.follow();
}

// A bad target still opens a pass, so that the matching popRenderTarget stays paired; with a null
// target its commands are thrown away there instead of being drawn.
void Renderer::pushRenderTarget(Texture2D* target, const Color4F* clearColor) {
    if (!target || !target->isRenderTarget()) {
        logTagged(LogLevel::Error, "render", "pushRenderTarget needs a render-target texture");
        target = nullptr;
    }
    ++impl_->depth;
    // Passes are created on first use of a depth and kept for reuse. They are held by pointer, so
    // growing the vector doesn't move the outer passes.
    if (impl_->passes.size() <= impl_->depth) {
        impl_->passes.push_back(std::make_unique<Pass>());
        impl_->clipDepthPerPass.push_back(0);
    }
    Pass& pass = *impl_->passes[impl_->depth];
    impl_->recording = &pass;
    // The reset has to come before the assignments below, because it clears target and clear.
    pass.reset();
    pass.target = target;
    pass.clear = clearColor != nullptr;
    // Copied because the pass is executed only at the pop, when the caller's colour may be gone.
    if (clearColor) pass.clearColor = *clearColor;
    impl_->clipDepthPerPass[impl_->depth] = 0;
}

void Renderer::popRenderTarget() {
    if (impl_->depth == 0) {
        logTagged(LogLevel::Warning, "render", "popRenderTarget without pushRenderTarget");
        return;
    }
    Pass& pass = *impl_->passes[impl_->depth];
    if (pass.target) {
        executePass(pass);
        pass.target->touchContent();  // what the screen shows of it may change
    }
    pass.reset();
    --impl_->depth;
    impl_->recording = impl_->passes[impl_->depth].get();
}

// Runs in three steps: flatten the lists into operations, upload the quads in one go, then issue
// the operations in order. The operation and staging buffers are shared by all passes, so each run
// begins by clearing them.
void Renderer::executePass(Pass& pass) {
    Impl& im = *impl_;
    RenderDevice* screen = active_;
    if (pass.target) active_ = device_.get();  // render targets always draw
    im.ops.clear();
    im.staging.clear();
    im.inOrder = true;
    im.ordered = 0;
    im.flatten(pass, 0, 0, false);

    if (pass.target) {
        active_->beginTarget(pass.target, pass.clear ? &pass.clearColor : nullptr);
        // A render target is addressed in its own pixels, whereas the screen uses canvas units
        // that the viewport maps onto the drawable.
        im.projection = Mat4::ortho(0, static_cast<float>(pass.target->getPixelsWide()), 0,
                                    static_cast<float>(pass.target->getPixelsHigh()));
    } else {
        active_->beginScreen(getViewport(), im.clearColor);
        Size canvas = getCanvasSize();
        im.projection = Mat4::ortho(0, canvas.width, 0, canvas.height);
    }
    active_->setProjection(im.projection);
    // In the usual case the pass's own array is already in batch order and is uploaded without a
    // copy. The operations' first values count within whichever array is chosen here.
    if (im.inOrder) {
        active_->uploadQuads(pass.quads.data(), im.ordered);
    } else {
        active_->uploadQuads(im.staging.data(), im.staging.size());
    }

    for (size_t i = 0; i < im.ops.size(); ++i) {
        const Op& op = im.ops[i];
        switch (op.kind) {
        case OpKind::Quads:
            active_->drawQuads(op.first, op.count, op.texture, op.state, op.blend);
            ++stats_.drawCalls;
            stats_.quads += op.count;
            break;
        case OpKind::Custom: {
            CustomRecord& record = pass.customs[op.first];
            CustomDrawContext context(*this, im.projection, record.world);
            record.callback(context);
            // A custom callback may leave other device state and another projection behind, so
            // both are restored before the next operation.
            active_->resetState();
            active_->setProjection(im.projection);
            ++stats_.customCommands;
            break;
        }
        case OpKind::StencilMask:
            active_->beginStencilMask(op.level, op.inverted, op.threshold);
            ++stats_.clips;
            break;
        case OpKind::StencilContent:
            active_->beginStencilContent(op.level);
            break;
        case OpKind::StencilEnd:
            active_->endStencil(op.level);
            break;
        }
    }
    if (pass.target) active_->endTarget();
    // Puts back the device chosen by the caller, which a render target replaced with the real one
    // for its own drawing.
    active_ = screen;
}

// Goes to active_ like the quads do, so custom drawing is recorded or skipped together with the
// rest of the frame. Draws without vertices or position data are ignored.
void Renderer::drawPrimitives(const PrimitiveDraw& draw, const Mat4& modelView) {
    if (draw.count <= 0 || !draw.position.data) return;
    active_->drawPrimitives(draw, modelView);
    ++stats_.drawCalls;
}

// Only queues the request. The picture is taken in the next endFrame, and the callback runs after
// that frame has been presented.
void Renderer::captureScreen(const std::string& path, CaptureCallback callback) {
    impl_->captures.emplace_back(path, std::move(callback));
}

// Reads from the real device, so after a skipped or unchanged frame it sees what was last drawn
// there.
bool Renderer::readPixels(const Rect& area, Image& out) { return device_->readPixels(area, out); }

// Fixes the canvas size and viewport by hand; until useDirectorView is called, the Director is no
// longer asked for either.
void Renderer::setView(const Size& canvas, const Rect& viewport) {
    impl_->fixedView = true;
    impl_->canvas = canvas;
    impl_->viewport = viewport;
}

void Renderer::useDirectorView() { impl_->fixedView = false; }

Size Renderer::getCanvasSize() const {
    if (impl_->fixedView) return impl_->canvas;
    return Director::getInstance()->getWinSize();
}

Rect Renderer::getViewport() const {
    if (impl_->fixedView) return impl_->viewport;
    return Director::getInstance()->getViewport();
}

bool Renderer::isNull() const { return device_->isNull(); }

const char* Renderer::getBackendName() const { return device_->getName(); }

Size Renderer::getDrawableSize() const { return device_->getDrawableSize(); }

}  // namespace engine
