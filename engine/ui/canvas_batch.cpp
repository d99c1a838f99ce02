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

void CanvasBatch::AppendDrawCalls(std::vector<DrawCall>& calls) {
    if (std::exchange(membersChanged_, false) || HasChangedMember()) Merge();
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

void CanvasBatch::Merge() {
    Geometry& merged = mesh_.Edit();
    merged.Clear();
    runs_.clear();
    for (Member& member : members_) Append(member, merged);
}

void CanvasBatch::Append(Member& member, Geometry& merged) {
    const Graphic& graphic = *member.graphic;
    const Transform& transform = graphic.GetTransform();
    member.lookVersion = graphic.LookVersion();
    member.worldVersion = transform.WorldVersion();

    const Geometry& own = graphic.DrawnMesh();
    const Color tint = graphic.Tint().WithAlpha(graphic.Tint().a * member.opacity);
    if (own.indices.empty() || !graphic.DrawnMaterial() || !(tint.a > 0)) return;

    if (runs_.empty() || runs_.back().material != graphic.DrawnMaterial() ||
        runs_.back().texture != graphic.DrawnTexture()) {
        runs_.push_back(
            {graphic.DrawnMaterial(), graphic.DrawnTexture(), merged.indices.size(), 0});
    }
    runs_.back().indexCount += own.indices.size();

    const auto first = static_cast<std::uint32_t>(merged.vertices.size());
    for (const std::uint32_t index : own.indices) merged.indices.push_back(first + index);
    merged.vertices.insert(merged.vertices.end(), own.vertices.begin(), own.vertices.end());
    const Matrix4& toWorld = transform.LocalToWorld();
    const bool isTinted = tint != Color::White();
    for (Vertex& vertex : std::span(merged.vertices).subspan(first)) {
        vertex.position = MultiplyPoint(toWorld, vertex.position);
        if (isTinted) vertex.color = ToColor32(ToColor(vertex.color) * tint);
    }
}

}  // namespace tarvo::engine
