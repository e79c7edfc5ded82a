/*
 * Describes a scene as nested JSON, one object per node. dumpSceneGraph picks the starting
 * transform and writeNode recurses from there, handing each child its parent's world transform, so
 * that positions and boxes are all in world space. The fields are streamed in a fixed order
 * through one JsonWriter.
 */
#include "SceneDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "JsonWriter.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"

namespace runner {
namespace {

// A full asset path made relative to the search path it lies in.
std::string assetName(const std::string& path) {
    // The first search path that begins the text wins: with the root "/g/assets/",
    // "/g/assets/ui/a.png" becomes "ui/a.png". A path under none of them is kept whole.
    for (const std::string& root : engine::FileUtils::shared().searchPaths()) {
        if (!root.empty() && path.rfind(root, 0) == 0) return path.substr(root.size());
    }
    return path;
}

void writeSprite(JsonWriter& json, const engine::Sprite& sprite) {
    engine::SpriteFrame* frame = sprite.getSpriteFrame();
    engine::Texture2D* texture = sprite.getTexture();
    bool placeholder = (frame && frame->isPlaceholder()) || (texture && texture->isPlaceholder());
    // The frame name is preferred and the texture's file is used only without one. A sprite with
    // neither gets no such field.
    if (frame && !frame->getName().empty()) {
        json.field("frame", frame->getName());
    } else if (texture && !texture->getPath().empty()) {
        json.field("file", assetName(texture->getPath()));
    }
    // Written only when true, so a missing field means no placeholder.
    if (placeholder) json.field("placeholder", true);
}

// parentToWorld: the space the node is placed in (its parent's; a stencil's clipping node's).
void writeNode(JsonWriter& json, const engine::Node& node, const engine::AffineTransform& parentToWorld) {
    json.beginObject();
    json.field("type", nodeTypeName(&node)).field("name", node.getName()).field("tag", node.getTag());
    // The casts also match derived classes, so a subclass of Sprite keeps its own type name and
    // still gets the sprite fields.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) writeSprite(json, *sprite);
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) json.field("text", label->getString());

    engine::AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    // A node's position is given in its parent's space, hence parentToWorld; the content box is in
    // the node's own space and needs toWorld. Under a parent moved by (100, 50), the position (10,
    // 20) is written as (110, 70).
    engine::Vec2 position = parentToWorld.apply(node.getPosition());
    const engine::Size& size = node.getContentSize();
    engine::Rect box = toWorld.apply(engine::Rect{engine::Vec2{}, size});
    json.key("position").beginArray().value(position.x).value(position.y).endArray();
    json.key("contentSize").beginArray().value(size.width).value(size.height).endArray();
    json.key("boundingBox")
        .beginArray()
        .value(box.origin.x)
        .value(box.origin.y)
        .value(box.size.width)
        .value(box.size.height)
        .endArray();
    json.field("visible", node.isVisible())
        .field("opacity", static_cast<int>(node.getOpacity()))
        .field("zOrder", node.getLocalZOrder())
        .field("globalZOrder", node.getGlobalZOrder())
        .field("actions", static_cast<uint64_t>(node.getNumberOfRunningActions()));
    if (const auto* clip = dynamic_cast<const engine::ClippingNode*>(&node); clip && clip->getStencil()) {
        // The object written by the nested call becomes this key's value.
        json.key("stencil");
        writeNode(json, *clip->getStencil(), toWorld);
    }
    json.key("children").beginArray();
    for (const engine::Node* child : node.getChildren()) writeNode(json, *child, toWorld);
    json.endArray();
    json.endObject();
}

}  // namespace

std::string nodeTypeName(const engine::Node* node) {
    if (!node) return {};
    // Dereferencing matters: typeid of the object gives its actual class, typeid of the pointer
    // would give just the pointer type.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop the namespaces (outside template arguments).
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // Only separators outside angle brackets move the cut: "engine::Box<a::B>" is cut at 8 and
        // gives "Box<a::B>".
        if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

std::string dumpSceneGraph(engine::Node* root) {
    JsonWriter json;
    if (root) {
        // Starting from the parent's world transform gives a subtree the same coordinates it has
        // in a dump of the whole scene.
        engine::AffineTransform parentToWorld =
            root->getParent() ? root->getParent()->getNodeToWorldTransform() : engine::AffineTransform::identity();
        writeNode(json, *root, parentToWorld);
    } else {
        json.null();
    }
    return json.text() + "\n";
}

}  // namespace runner
