// A component that puts something into the picture: a renderer or a canvas.
#pragma once

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace tarvo::engine {

class Camera;

// Triangles and how to draw them. What it points to stays as it is until they are drawn.
struct DrawCall {
    const DeviceMesh* mesh = nullptr;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    const Material* material = nullptr;
    // These two go before the material's own values.
    const Texture* mainTexture = nullptr;
    const PropertyBlock* overrides = nullptr;
    Matrix4 model{1};
    int pass = 0;
};

// NaN would leave a sort without an order.
inline float Sortable(float value) { return std::isnan(value) ? 0 : value; }

class Drawable : public Component {
public:
    static void Describe(Class<Drawable>& c);

    // Those that are active and enabled, in no particular order.
    static std::span<Drawable* const> All();

    // A null camera stands for the overlay, which is drawn over what all cameras have drawn.
    virtual bool IsSeenBy(const Camera* camera) const;
    virtual void AppendDrawCalls(std::vector<DrawCall>& calls) = 0;

    // Of two with the same sorting order the farther is drawn first, then the one of lower rank.
    virtual Vector3 SortingPoint() const;
    virtual std::uint64_t Rank() const { return enabledAt_; }

    void OnEnable() override;
    void OnDisable() override;

    // Greater orders are drawn later, and so on top.
    int sortingOrder = 0;

private:
    std::size_t place_ = 0;
    std::uint64_t enabledAt_ = 0;
};

}  // namespace tarvo::engine
