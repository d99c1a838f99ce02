/*
 * Holds the look that content and scripts give a graphic, and turns it into the vertices,
 * triangles, material and texture that are drawn. Setters that need a rebuild go through
 * MarkDirty, which sets a flag and queues the graphic with UiRebuild; layout changes are signalled
 * at once instead. UpdateGeometry and UpdateMaterial later replace what the last rebuild made.
 * Both end in CountLook, as does a new tint, so that a reader of the versions can tell that
 * something drawn has changed.
 */
#include "engine/ui/graphic.h"

#include "engine/base/scope_exit.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rebuild.h"

namespace tarvo::engine {

// The name "material" is registered twice. The hidden property reads only an assigned material, so
// that the default never passes for an assigned one, and stores it without marking anything dirty;
// the other goes through the virtual getter and setter.
void Graphic::Describe(Class<Graphic>& c) {
    c.Base<Component>()
        .Summary(
            "Something a canvas draws in its object's rectangle: the base of images and texts.")
        .Property("color", &Graphic::GetColor, &Graphic::SetColor,
                  "multiplies its colours; changing it rebuilds nothing")
        .Field("raycastTarget", &Graphic::raycastTarget, "whether it takes pointer hits")
        .Property("material", &Graphic::AssignedMaterial, &Graphic::StoreMaterial, kHidden,
                  "the material it draws with; without one, the default UI material")
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial, kNotAuthored,
                  "the material it draws with: the one given, else the default one")
        .Property("mainTexture", &Graphic::MainTexture,
                  "the texture it shows: its material's, else white")
        .Property("canvas", &Graphic::GetCanvas, "the nearest canvas on its object or above it")
        .Method("SetNativeSize", &Graphic::SetNativeSize,
                "gives its rectangle the size of what it shows")
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty,
                "has its mesh made again at the end of the frame")
        .Method("SetMaterialDirty", &Graphic::SetMaterialDirty,
                "has its material looked at again at the end of the frame")
        .Method("SetLayoutDirty", &Graphic::SetLayoutDirty,
                "has the layout around it done again at the end of the frame")
        .Method("SetAllDirty", &Graphic::SetAllDirty, "all three of those")
        .Method("Raycast", &Graphic::Raycast,
                "whether the filters on and above it let a pointer at a point hit it");
}

const std::shared_ptr<Material>& Graphic::DefaultMaterial() {
    // The holder is never freed, so no destructor runs for it when the program ends.
    static auto* const material = new std::shared_ptr<Material>;
    return Material::Keep(*material, "UI/Plain");
}

void Graphic::SetColor(Color color) {
    // FillMesh writes this colour into the vertices, so a new one needs a new mesh, unlike a tint.
    if (std::exchange(color_, color) != color) SetVerticesDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == Tint()) return;
    seldom_.Set(&Seldom::tint, tint);
    // The mesh stays as it is, so counting the change is enough and nothing is queued.
    CountLook();
}

std::shared_ptr<Material> Graphic::GetMaterial() const {
    const std::shared_ptr<Material> assigned = AssignedMaterial();
    return assigned ? assigned : DefaultMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // Compares with what is stored, not with AssignedMaterial, so that setting null still drops a
    // material that has been destroyed.
    if (material == seldom_.Get().material) return;
    StoreMaterial(std::move(material));
    SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::AssignedMaterial() const {
    const std::shared_ptr<Material>& material = seldom_.Get().material;
    return IsAlive(material) ? material : nullptr;
}

std::shared_ptr<Texture> Graphic::MainTexture() const {
    const std::shared_ptr<Material> material = AssignedMaterial();
    const auto texture = material ? material->MainTexture() : nullptr;
    return IsAlive(texture) ? texture : Texture::White();
}

Canvas* Graphic::GetCanvas() const { return GetSceneObject().GetComponentInParent<Canvas>(true); }

Rect Graphic::PixelAdjustedRect() const {
    const Rect rect = GetTransform().GetRect();
    Canvas* const canvas = GetCanvas();
    if (!canvas || !canvas->Root().pixelPerfect) return rect;
    const float scale = canvas->ScaleFactor();
    // Rounds in pixels and goes back to canvas units: at a scale of 2, an edge at 10.3 becomes
    // 20.6, then 21, then 10.5. Each corner is rounded by itself, so the size may change a little
    // too.
    return Rect::FromCorners(glm::round(rect.Min() * scale) / scale,
                             glm::round(rect.Max() * scale) / scale);
}

void Graphic::SetVerticesDirty() { MarkDirty(verticesDirty_); }

void Graphic::SetMaterialDirty() { MarkDirty(materialDirty_); }

void Graphic::SetLayoutDirty() {
    // No flag is kept for layout: a call while the graphic is inactive is dropped, and OnEnable
    // makes up for it.
    if (IsActiveAndEnabled()) UiRebuild::OnLayoutDirty()(*this);
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

// Asks the filters from the graphic's own object up to the root and stops at the first refusal. It
// does not test the rectangle, which is up to the caller, and it skips no filter for being
// disabled.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
        for (const auto& component : at->GetSceneObject().Components()) {
            const auto* filter = dynamic_cast<const IRaycastFilter*>(component.get());
            if (filter && !filter->IsRaycastLocationValid(screenPoint, camera)) return false;
        }
    }
    return true;
}

void Graphic::FillMesh(MeshBuilder& mesh) {
    mesh.AddQuad(PixelAdjustedRect(), ToColor32(color_), {0, 0, 1, 1});
}

namespace {

// Where a graphic builds its mesh. The builders keep the room of their largest meshes, so that a
// rebuild allocates nothing there; one that builds while another does takes a builder of its own.
class BuildingMesh {
public:
    BuildingMesh() {
        // A builder in use is not in the list, so a nested build finds another one there or has
        // one made. The list has no lock, which ties all building to one thread.
        if (spare.empty()) spare.push_back(std::make_unique<MeshBuilder>());
        mesh_ = std::move(spare.back());
        spare.pop_back();
    }
    BuildingMesh(const BuildingMesh&) = delete;
    ~BuildingMesh() {
        // Emptied before it goes back, so that the next user starts with no leftovers.
        mesh_->Clear();
        spare.push_back(std::move(mesh_));
    }

    MeshBuilder& operator*() const { return *mesh_; }

private:
    static inline auto& spare = *new std::vector<std::unique_ptr<MeshBuilder>>;

    std::unique_ptr<MeshBuilder> mesh_;
};

// About the size of `from`: allocated anew only when it has too little room or twice too much.
template <class T, class From>
void CopyAtSize(std::vector<T>& to, const std::vector<From>& from) {
    if (to.capacity() < from.size() || to.capacity() / 2 > from.size()) {
        to = {};
        to.reserve(from.size());
    }
    to.clear();
    // The explicit conversion is what turns a Vertex into a LeanVertex; indices are copied as they
    // are.
    for (const From& item : from) to.push_back(T(item));
}

}  // namespace

void Graphic::UpdateGeometry() {
    // Declared before the scope exit and therefore destroyed after it: the builder goes back only
    // once its mesh has been taken.
    const BuildingMesh building;
    MeshBuilder& mesh = *building;
    // Also after a failed fill: what it left is what is drawn.
    const ScopeExit finish([this, &mesh] {
        mesh.DropBrokenTriangles();
        // Only the lean branch may set this again; whole vertices always keep triangles of their
        // own.
        hasQuadIndices_ = false;
        if (LeanVertex::Holds(mesh.vertices)) {
            CopyAtSize(leanVertices_, mesh.vertices);
            // Most graphics are quads, which share one list of triangles.
            hasQuadIndices_ = AreQuadIndices(mesh.indices, mesh.vertices.size());
            // With the shared list, DrawnIndices works out its length from the vertices: 8 of them
            // make 2 quads.
            if (hasQuadIndices_) {
                QuadIndices(mesh.vertices.size() / 4);
                triangles_.reset();
            } else {
                // Also makes sure that triangles_ exists for the next line. The whole vertices
                // have to be emptied, since Vertices::size adds up both lists.
                OwnTriangles().whole = {};
                CopyAtSize(triangles_->indices, mesh.indices);
            }
        } else {
            // Taken as built, with no copy; the builder goes back with the room of the last ones.
            std::swap(OwnTriangles().whole, mesh.vertices);
            std::swap(triangles_->indices, mesh.indices);
            leanVertices_ = {};
        }
        CountLook();
    });
    mesh.Clear();
    const Rect rect = GetTransform().GetRect();
    // A rectangle with a negative side gets an empty mesh, which still replaces the old one, so
    // the graphic vanishes rather than keeping its last shape. A side of zero is still filled.
    if (rect.width >= 0 && rect.height >= 0) FillMesh(mesh);
}

Graphic::Triangles& Graphic::OwnTriangles() {
    if (!triangles_) triangles_ = std::make_unique<Triangles>();
    return *triangles_;
}

void Graphic::UpdateMaterial() {
    // Both calls are virtual, so derived graphics decide here what is drawn.
    drawnMaterial_ = GetMaterial();
    drawnTexture_ = MainTexture();
    CountLook();
}

void Graphic::OnCreate() { GetTransform().MakeRect(); }

void Graphic::OnEnable() {
    Canvas::InvalidateContents();
    // MarkDirty ignores changes to a disabled graphic, so everything has to be marked now.
    SetAllDirty();
}

void Graphic::OnDisable() {
    Canvas::InvalidateContents();
    // Raised directly, since SetLayoutDirty does nothing for a graphic that is not active and
    // enabled.
    UiRebuild::OnLayoutDirty()(*this);
}

// Scripts may hold on to a destroyed graphic; that must not keep its assets in memory.
void Graphic::OnDestroy() {
    drawnMaterial_ = nullptr;
    drawnTexture_ = nullptr;
}

// Under a new parent the canvas may be another one, and with it the pixel rounding, so the mesh
// cannot be kept.
void Graphic::OnParentChanged() { SetAllDirty(); }

void Graphic::OnRectChanged() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Graphic::SetFixedSize(Vector2 size) {
    Transform& transform = GetTransform();
    // The upper anchor moves to the lower one first; with the anchors apart, the size would go on
    // following the parent.
    transform.SetAnchorMax(transform.AnchorMin());
    transform.SetSizeDelta(size);
}

// Takes the flag for the vertices or the material. On an inactive graphic it neither sets the flag
// nor queues anything.
void Graphic::MarkDirty(bool& flag) {
    if (!IsActiveAndEnabled()) return;
    flag = true;
    UiRebuild::Enqueue(*this);
}

void Graphic::CountLook() {
    // The first tells whether this graphic has changed, the second whether any has, without
    // visiting them all.
    ++lookVersion_;
    ++lookCount_;
}

}  // namespace tarvo::engine
