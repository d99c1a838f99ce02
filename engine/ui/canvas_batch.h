// The graphics of one canvas merged into one mesh in world space. Neighbours in the hierarchy that
// share a material and a texture become one draw call. A member that moves or changes its look is
// rewritten in place while it keeps its triangles, its material and its texture; anything else
// merges the members again.
#pragma once

#include "engine/render/drawable.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {

class CanvasBatch {
public:
    struct Member {
        Ref<Graphic> graphic;
        float opacity = 1;
        // What the mesh holds of it: its place there, empty for one that shows nothing, and
        // which of the runs draws it.
        std::uint32_t worldVersion = 0;
        std::uint32_t lookVersion = 0;
        VertexRange vertices;
        std::size_t firstIndex = 0;
        std::size_t run = 0;
    };

    // The members are listed anew, back to front. If they turn out the same, so does the mesh.
    void BeginMembers() { listed_ = 0; }
    void AddMember(Graphic& graphic, float opacity);
    void EndMembers();
    std::span<const Member> Members() const { return members_; }

    // Brings the mesh up to date with the members. Drawing does it too; this is to do it early.
    void Prepare();
    void AppendDrawCalls(std::vector<DrawCall>& calls);

private:
    struct Run {
        std::shared_ptr<Material> material;
        std::shared_ptr<Texture> texture;
        std::size_t firstIndex;
        std::size_t indexCount;
    };

    bool HasChangedMember();
    void Update();
    bool CanRewrite(const Member& member, const Graphic& graphic) const;
    void Rewrite(Member& member, const Graphic& graphic, bool hasOnlyMoved);
    void Merge();
    void Append(Member& member, Geometry& merged);

    std::vector<Member> members_;
    std::size_t listed_ = 0;
    bool membersChanged_ = false;
    std::uint64_t changesSeen_ = 0;
    Mesh mesh_;
    std::vector<Run> runs_;
};

}  // namespace tarvo::engine
