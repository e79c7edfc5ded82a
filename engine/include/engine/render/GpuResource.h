#pragma once
// What a drawing backend keeps for a texture or a program (a GL name, a framebuffer). Textures and
// programs are plain objects that any backend can draw; the backend attaches its data on first use
// and the object frees it when it dies. A backend that goes away first detaches all of its data.

namespace engine {

class RenderDevice;

class GpuResource {
public:
    explicit GpuResource(RenderDevice* owner) : owner_(owner) {}
    virtual ~GpuResource() = default;
    GpuResource(const GpuResource&) = delete;
    GpuResource& operator=(const GpuResource&) = delete;
    RenderDevice* owner() const { return owner_; }

private:
    RenderDevice* owner_;
};

}  // namespace engine
