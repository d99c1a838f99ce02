#include "engine/ui/canvas_batch.h"

#include <algorithm>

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

// What the batch counts as shown; the others take no vertices.
bool IsShown(const Graphic& graphic, Color tint) {
    return !graphic.DrawnMesh().indices.empty() && graphic.DrawnMaterial() && tint.a > 0;
}

Color TintOf(const Graphic& graphic, float opacity) {
    return graphic.Tint().WithAlpha(graphic.Tint().a * opacity);
}

// The graphic's own vertices, into world space and tinted.
void Place(const Graphic& graphic, Color tint, std::span<Vertex> out) {
    const std::vector<Vertex>& own = graphic.DrawnMesh().vertices;
    const Matrix4& toWorld = graphic.GetTransform().LocalToWorld();
    const bool isTinted = tint != Color::White();
    for (std::size_t i = 0; i < own.size(); ++i) {
        Vertex& vertex = out[i] = own[i];
        vertex.position = MultiplyPoint(toWorld, vertex.position);
        if (isTinted) vertex.color = ToColor32(ToColor(vertex.color) * tint);
    }
}

// For one that has only moved: the rest of each vertex is as it was placed.
void Move(const Graphic& graphic, std::span<Vertex> out) {
    const std::vector<Vertex>& own = graphic.DrawnMesh().vertices;
    const Matrix4& toWorld = graphic.GetTransform().LocalToWorld();
    for (std::size_t i = 0; i < own.size(); ++i) {
        out[i].position = MultiplyPoint(toWorld, own[i].position);
    }
}

}  // namespace

void CanvasBatch::Prepare() {
    if (std::exchange(membersChanged_, false)) {
        Merge();
    } else if (HasChangedMember()) {
        Update();
    }
}

void CanvasBatch::AppendDrawCalls(std::vector<DrawCall>& calls) {
    Prepare();
    for (const Run& run : runs_) {
        if (run.material->IsDestroyed() || (run.texture && run.texture->IsDestroyed())) continue;
        calls.push_back(
            {&mesh_, run.firstIndex, run.indexCount, run.material.get(), run.texture.get()});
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

bool CanvasBatch::CanRewrite(const Member& member, const Graphic& graphic) const {
    const bool wasShown = !member.vertices.IsEmpty();
    if (IsShown(graphic, TintOf(graphic, member.opacity)) != wasShown) return false;
    if (!wasShown) return true;
    const Run& run = runs_[member.run];
    const MeshBuilder& own = graphic.DrawnMesh();
    if (run.material != graphic.DrawnMaterial() || run.texture != graphic.DrawnTexture() ||
        own.vertices.size() != member.vertices.end - member.vertices.first) {
        return false;
    }
    const std::vector<std::uint32_t>& merged = mesh_.GetGeometry().indices;
    if (merged.size() - member.firstIndex < own.indices.size()) return false;
    const auto first = static_cast<std::uint32_t>(member.vertices.first);
    return std::equal(
        own.indices.begin(), own.indices.end(),
        merged.begin() + static_cast<std::ptrdiff_t>(member.firstIndex),
        [first](std::uint32_t index, std::uint32_t at) { return at == first + index; });
}

void CanvasBatch::Rewrite(Member& member, const Graphic& graphic, bool hasOnlyMoved) {
    member.lookVersion = graphic.LookVersion();
    member.worldVersion = graphic.GetTransform().WorldVersion();
    if (member.vertices.IsEmpty()) return;
    const std::span<Vertex> vertices = mesh_.EditVertices(member.vertices);
    hasOnlyMoved ? Move(graphic, vertices)
                 : Place(graphic, TintOf(graphic, member.opacity), vertices);
}

void CanvasBatch::Merge() {
    Geometry& merged = mesh_.Edit();
    merged.Clear();
    runs_.clear();
    for (Member& member : members_) Append(member, merged);
}

void CanvasBatch::Append(Member& member, Geometry& merged) {
    const Graphic& graphic = *member.graphic;
    member.lookVersion = graphic.LookVersion();
    member.worldVersion = graphic.GetTransform().WorldVersion();
    member.vertices = {};

    const MeshBuilder& own = graphic.DrawnMesh();
    const Color tint = TintOf(graphic, member.opacity);
    if (!IsShown(graphic, tint)) return;

    if (runs_.empty() || runs_.back().material != graphic.DrawnMaterial() ||
        runs_.back().texture != graphic.DrawnTexture()) {
        runs_.push_back(
            {graphic.DrawnMaterial(), graphic.DrawnTexture(), merged.indices.size(), 0});
    }
    runs_.back().indexCount += own.indices.size();
    member.run = runs_.size() - 1;
    member.firstIndex = merged.indices.size();

    const auto first = static_cast<std::uint32_t>(merged.vertices.size());
    member.vertices = {first, first + own.vertices.size()};
    for (const std::uint32_t index : own.indices) merged.indices.push_back(first + index);
    merged.vertices.resize(member.vertices.end);
    Place(graphic, tint, std::span(merged.vertices).subspan(first));
}

}  // namespace tarvo::engine
