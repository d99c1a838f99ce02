// What the device holds of textures and meshes, made and brought up to date when they are bound.
// For the renderer's own use; the device must be open.
#pragma once

#include "engine/render/display.h"
#include "engine/render/mesh.h"

namespace tarvo::engine {

// Owns one of the device's objects. Closing the device has deleted it already.
class DeviceName {
public:
    using Delete = void (*)(unsigned name);

    DeviceName(unsigned name, Delete release) : name_(name), release_(release) {}
    DeviceName(const DeviceName&) = delete;
    ~DeviceName() {
        if (generation_ == Display::Generation()) release_(name_);
    }

    operator unsigned() const { return name_; }

private:
    unsigned name_;
    Delete release_;
    unsigned generation_ = Display::Generation();
};

// The bytes of one object of the device, counted among those that we hold there.
class HeldBytes {
public:
    HeldBytes() = default;
    HeldBytes(const HeldBytes&) = delete;
    ~HeldBytes() { Set(0); }

    void Set(std::size_t bytes);

private:
    std::size_t bytes_ = 0;
};

std::int64_t DeviceBytesHeld();
std::int64_t DeviceVertexBytesSent();

struct DeviceState : Texture::DeviceCopy {
    unsigned generation = Display::Generation();
};

// The State that an asset keeps for the device, which is new if the device is.
template <class State, class Owner>
State& StateOf(const Owner& owner) {
    auto* const state = static_cast<State*>(owner.deviceCopy.get());
    if (state && state->generation == Display::Generation()) return *state;
    owner.deviceCopy = std::make_unique<State>();
    return static_cast<State&>(*owner.deviceCopy);
}

// The shaders' inputs, in the order of their locations.
std::string DeclareVertexInputs();

// One that is too large for the device is logged and shows the error colour.
void BindTexture(const Texture& texture, int unit);
// These two give false for what cannot be drawn with, and log that once.
bool BindTarget(const RenderTexture& target);
// Stretches one target's pixels over another's, as they are; the window may be either.
void CopyPixels(const RenderTexture& source, const RenderTexture& destination);
// `attributes` has a bit for each vertex input that the program reads, by location; the others
// are neither sent nor enabled, and those that the mesh's kind of vertex leaves out read as zero.
bool BindMesh(const DeviceMesh& mesh, std::uint32_t attributes);

}  // namespace tarvo::engine
