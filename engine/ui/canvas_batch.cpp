#include "engine/ui/canvas_batch.h"

#include <algorithm>
#include <cstring>

namespace tarvo::engine {

void CanvasBatch::AddMember(Graphic& graphic, float opacity) {
    if (listed_ == members_.size()) members_.emplace_back();
    Member& member = members_[listed_++];
    if (member.graphic.Get() == &graphic && member.opacity == opacity) return;
    member = {graphic, opacity};
    membersChanged_ = true;
}

void CanvasBatch::EndMembers() {
    if (listed_ < members_.size()) membersChanged_ = true;
    members_.resize(listed_);
    if (membersChanged_) runs_.clear();
}

namespace {

template <class V>
V Converted(const Vertex& vertex) {
    return V(vertex);
}
template <class V>
V Converted(const LeanVertex& vertex) {
    if constexpr (std::is_same_v<V, LeanVertex>)
        return vertex;
    else
        return vertex.Whole();
}

// What the batch counts as shown; the others take no vertices.
bool IsShown(const Graphic& graphic, Color tint) {
    return !graphic.DrawnIndices().empty() && graphic.DrawnMaterial() && tint.a > 0;
}

Color TintOf(const Graphic& graphic, float opacity) {
    return graphic.Tint().WithAlpha(graphic.Tint().a * opacity);
}

// One of the graphic's own vertices, into world space and tinted.
template <class V, class Own>
V Placed(const Own& own, const Matrix4& toWorld, Color tint) {
    V vertex = Converted<V>(own);
    vertex.position = MultiplyPoint(toWorld, own.position);
    if (tint != Color::White()) vertex.color = ToColor32(ToColor(own.color) * tint);
    return vertex;
}

// Calls `use` with the span of the graphic's own vertices that holds them.
template <class Use>
void WithOwnVertices(const Graphic& graphic, Use&& use) {
    const Graphic::Vertices own = graphic.DrawnVertices();
    own.lean.empty() ? use(own.whole) : use(own.lean);
}

template <class V>
void Place(const Graphic& graphic, Color tint, std::span<V> out) {
    const Matrix4& toWorld = graphic.GetTransform().LocalToWorld();
    WithOwnVertices(graphic, [&](auto own) {
        for (std::size_t i = 0; i < own.size(); ++i) out[i] = Placed<V>(own[i], toWorld, tint);
    });
}

template <class V>
void AppendPlaced(const Graphic& graphic, Color tint, std::vector<V>& out) {
    const Matrix4& toWorld = graphic.GetTransform().LocalToWorld();
    WithOwnVertices(graphic, [&](auto own) {
        for (const auto& vertex : own) out.push_back(Placed<V>(vertex, toWorld, tint));
    });
}

// For one that has only moved: the rest of each vertex is as it was placed.
template <class V>
void Move(const Graphic& graphic, std::span<V> out) {
    const Matrix4& toWorld = graphic.GetTransform().LocalToWorld();
    WithOwnVertices(graphic, [&](auto own) {
        for (std::size_t i = 0; i < own.size(); ++i) {
            out[i].position = MultiplyPoint(toWorld, own[i].position);
        }
    });
}

template <class V>
void Rewrite(const Graphic& graphic, Color tint, bool hasOnlyMoved, std::span<V> out) {
    hasOnlyMoved ? Move(graphic, out) : Place(graphic, tint, out);
}

// Room for exactly what a merge adds: growing by doubling would hold the old and the new arrays
// at once, and keep up to twice what is needed.
template <class T>
void Reserve(std::vector<T>& items, std::size_t size) {
    if (items.capacity() >= size && items.capacity() <= 2 * size) return;
    items = {};
    items.reserve(size);
}

}  // namespace

void CanvasBatch::Prepare() {
    if (std::exchange(membersChanged_, false)) {
        Merge();
    } else if (HasChangedMember()) {
        Update();
    }
    lean_.PlaceAhead();
}

void CanvasBatch::AppendDrawCalls(std::vector<DrawCall>& calls) {
    Prepare();
    for (const Run& run : runs_) {
        if (run.material->IsDestroyed() || (run.texture && run.texture->IsDestroyed())) continue;
        const DeviceMesh* const mesh =
            run.isLean ? static_cast<const DeviceMesh*>(&lean_) : &whole_;
        calls.push_back(
            {mesh, run.firstIndex, run.indexCount, run.material.get(), run.texture.get()});
    }
}

bool CanvasBatch::HasChangedMember() {
    const std::uint64_t changes = Transform::MoveCount() + Graphic::LookCount();
    if (std::exchange(changesSeen_, changes) == changes) return false;
    return std::ranges::any_of(members_, [](const Member& member) {
        return member.lookVersion != member.graphic->LookVersion() ||
               member.worldVersion != member.graphic->GetTransform().WorldVersion();
    });
}

void CanvasBatch::Update() {
    for (Member& member : members_) {
        const Graphic& graphic = *member.graphic;
        const bool hasMoved = member.worldVersion != graphic.GetTransform().WorldVersion();
        const bool looksSame = member.lookVersion == graphic.LookVersion();
        if (looksSame && !hasMoved) continue;
        // Its mesh, material, texture and tint are as merged if its look has not changed.
        if (!looksSame && !CanRewrite(member, graphic)) return Merge();
        Rewrite(member, graphic, looksSame);
    }
}

std::span<const std::uint32_t> CanvasBatch::MergedIndices(bool isLean) const {
    return isLean ? lean_.DeviceIndices() : whole_.GetGeometry().indices;
}

bool CanvasBatch::CanRewrite(const Member& member, const Graphic& graphic) const {
    const bool wasShown = !member.Vertices().IsEmpty();
    if (IsShown(graphic, TintOf(graphic, member.opacity)) != wasShown) return false;
    if (!wasShown) return true;
    const Run& run = runs_[member.run];
    const Graphic::Vertices own = graphic.DrawnVertices();
    const std::span<const std::uint32_t> indices = graphic.DrawnIndices();
    if (run.material != graphic.DrawnMaterial() || run.texture != graphic.DrawnTexture() ||
        own.size() != member.endVertex - member.firstVertex ||
        (member.isLean && !own.whole.empty())) {
        return false;
    }
    const std::span<const std::uint32_t> merged = MergedIndices(member.isLean);
    // Its merged indices end where the next shown member of its mesh starts: with fewer triangles
    // than were merged for it, a rewrite would go on drawing the ones it has lost.
    std::size_t end = merged.size();
    for (auto next = members_.begin() + (&member - members_.data()) + 1; next != members_.end();
         ++next) {
        if (next->isLean == member.isLean && !next->Vertices().IsEmpty()) {
            end = next->firstIndex;
            break;
        }
    }
    if (end - member.firstIndex != indices.size()) return false;
    const std::uint32_t first = member.firstVertex;
    return std::equal(
        indices.begin(), indices.end(),
        merged.begin() + static_cast<std::ptrdiff_t>(member.firstIndex),
        [first](std::uint32_t index, std::uint32_t at) { return at == first + index; });
}

void CanvasBatch::Rewrite(Member& member, const Graphic& graphic, bool hasOnlyMoved) {
    member.lookVersion = graphic.LookVersion();
    member.worldVersion = graphic.GetTransform().WorldVersion();
    if (member.Vertices().IsEmpty()) return;
    const Color tint = TintOf(graphic, member.opacity);
    // A move leaves every input but the place as it was sent.
    const std::uint32_t inputs = hasOnlyMoved ? VertexLayout::kPosition : VertexLayout::kEveryInput;
    if (!member.isLean) {
        return engine::Rewrite(graphic, tint, hasOnlyMoved,
                               whole_.EditVertices(member.Vertices(), inputs));
    }
    lean_.Rewritten(member.Vertices(), inputs);
}

void CanvasBatch::Merge() {
    runs_.clear();
    // First what each member takes, so that the arrays are made once at their size.
    std::size_t leanMembers = 0, leanIndices = 0, wholeVertices = 0, wholeIndices = 0;
    // Quads after quads are quads: then the lean mesh keeps no triangles of its own.
    bool leanAreQuads = true;
    for (Member& member : members_) {
        const Graphic& graphic = *member.graphic;
        if (!IsShown(graphic, TintOf(graphic, member.opacity))) continue;
        const Graphic::Vertices own = graphic.DrawnVertices();
        member.isLean = own.whole.empty();
        if (member.isLean) {
            ++leanMembers;
            leanIndices += graphic.DrawnIndices().size();
            leanAreQuads = leanAreQuads && graphic.HasQuadIndices();
        } else {
            wholeVertices += own.size();
            wholeIndices += graphic.DrawnIndices().size();
        }
    }
    lean_.Edited();
    lean_.members.clear();
    lean_.indices.clear();
    lean_.vertexCount = 0;
    lean_.areQuads = leanAreQuads;
    Geometry& whole = whole_.Edit();
    whole.Clear();
    Reserve(lean_.members, leanMembers);
    Reserve(lean_.indices, leanAreQuads ? 0 : leanIndices);
    Reserve(whole.vertices, wholeVertices);
    Reserve(whole.indices, wholeIndices);
    for (std::uint32_t at = 0; at < members_.size(); ++at) {
        members_[at].isLean ? AppendLean(at) : AppendWhole(members_[at], whole);
    }
    if (leanAreQuads) QuadIndices(lean_.vertexCount / 4);
}

bool CanvasBatch::Enter(Member& member, std::size_t mergedIndices) {
    const Graphic& graphic = *member.graphic;
    member.lookVersion = graphic.LookVersion();
    member.worldVersion = graphic.GetTransform().WorldVersion();
    member.firstVertex = member.endVertex = 0;
    if (!IsShown(graphic, TintOf(graphic, member.opacity))) return false;

    if (runs_.empty() || runs_.back().material != graphic.DrawnMaterial() ||
        runs_.back().texture != graphic.DrawnTexture() || runs_.back().isLean != member.isLean) {
        runs_.push_back(
            {graphic.DrawnMaterial(), graphic.DrawnTexture(), mergedIndices, 0, member.isLean});
    }
    runs_.back().indexCount += graphic.DrawnIndices().size();
    member.run = static_cast<std::uint32_t>(runs_.size() - 1);
    member.firstIndex = static_cast<std::uint32_t>(mergedIndices);
    return true;
}

void CanvasBatch::AppendLean(std::uint32_t at) {
    Member& member = members_[at];
    // Without a list, the triangles are the quads' of the vertices so far.
    const std::size_t merged = lean_.areQuads ? lean_.vertexCount / 4 * 6 : lean_.indices.size();
    if (!Enter(member, merged)) return;
    const Graphic& graphic = *member.graphic;
    const auto first = static_cast<std::uint32_t>(lean_.vertexCount);
    member.firstVertex = first;
    member.endVertex = first + static_cast<std::uint32_t>(graphic.DrawnVertices().size());
    lean_.vertexCount = member.endVertex;
    lean_.members.push_back(at);
    if (!lean_.areQuads) {
        for (const std::uint32_t index : graphic.DrawnIndices()) {
            lean_.indices.push_back(first + index);
        }
    }
}

void CanvasBatch::AppendWhole(Member& member, Geometry& whole) {
    if (!Enter(member, whole.indices.size())) return;
    const Graphic& graphic = *member.graphic;
    const auto first = static_cast<std::uint32_t>(whole.vertices.size());
    member.firstVertex = first;
    member.endVertex = first + static_cast<std::uint32_t>(graphic.DrawnVertices().size());
    for (const std::uint32_t index : graphic.DrawnIndices()) whole.indices.push_back(first + index);
    AppendPlaced(graphic, TintOf(graphic, member.opacity), whole.vertices);
}

void CanvasBatch::LeanMembers::Edited() {
    CountEdit();
    isEdited_ = true;
    // What was placed is of members that a merge may have moved in the mesh.
    placed_ = {};
}

void CanvasBatch::LeanMembers::Rewritten(VertexRange range, std::uint32_t inputs) {
    CountRewrite(range, inputs);
    toPlace_.Add(range);
    toPlaceInputs_ |= inputs;
}

// Done while the device may still be busy with the last frame, which it would otherwise wait for.
// A merge's vertices are placed as they are sent, a piece at a time: merges are seldom, and all of
// their vertices at once would be as large as a copy of the mesh.
void CanvasBatch::LeanMembers::PlaceAhead() {
    const VertexRange range = std::exchange(toPlace_, {});
    const std::uint32_t inputs = std::exchange(toPlaceInputs_, 0);
    if (std::exchange(isEdited_, false) || range.IsEmpty()) {
        // What a frame changes goes on being placed into the same memory, while frames change some.
        if (placed_.IsEmpty()) ahead_ = {};
        return;
    }
    ahead_.resize((range.end - range.first) * sizeof(LeanVertex));
    WriteVertices(range, inputs, ahead_.data());
    placed_ = range;
    placedInputs_ = inputs;
}

void CanvasBatch::LeanMembers::AfterSending() const { placed_ = {}; }

void CanvasBatch::LeanMembers::WriteVertices(VertexRange range, std::uint32_t inputs,
                                             std::byte* out) const {
    const std::span<const Member> all = batch_.members_;
    // The members here are in the order of their vertices.
    const auto from = std::ranges::partition_point(
        members, [&](std::uint32_t at) { return all[at].endVertex <= range.first; });
    for (auto at = from; at != members.end() && all[*at].firstVertex < range.end; ++at) {
        const Member& member = all[*at];
        const std::size_t first = std::max<std::size_t>(member.firstVertex, range.first);
        const std::size_t end = std::min<std::size_t>(member.endVertex, range.end);
        std::byte* const to = out + (first - range.first) * sizeof(LeanVertex);
        const Graphic* const graphic = member.graphic.Get();
        const std::span<const LeanVertex> own =
            graphic ? graphic->DrawnVertices().lean : std::span<const LeanVertex>();
        // One that has changed since it was merged shows nothing until it is merged again.
        if (own.size() != member.endVertex - member.firstVertex) {
            std::memset(to, 0, (end - first) * sizeof(LeanVertex));
            continue;
        }
        const Matrix4& toWorld = graphic->GetTransform().LocalToWorld();
        if (inputs == VertexLayout::kPosition) {
            for (std::size_t i = first; i < end; ++i) {
                const Vector3 position =
                    MultiplyPoint(toWorld, own[i - member.firstVertex].position);
                std::memcpy(to + (i - first) * sizeof(LeanVertex) + offsetof(LeanVertex, position),
                            &position, sizeof position);
            }
            continue;
        }
        const Color tint = TintOf(*graphic, member.opacity);
        for (std::size_t i = first; i < end; ++i) {
            const LeanVertex vertex =
                Placed<LeanVertex>(own[i - member.firstVertex], toWorld, tint);
            std::memcpy(to + (i - first) * sizeof(LeanVertex), &vertex, sizeof vertex);
        }
    }
}

}  // namespace tarvo::engine
