// The graphics of one canvas merged into meshes in world space. Neighbours in the hierarchy that
// share a material and a texture become one draw call. A member that moves or changes its look is
// rewritten in place while it keeps its triangles, its material and its texture; anything else
// merges the members again.
//
// Members whose vertices carry only what the UI's shaders read (place, colour, two texture
// coordinates) go into a mesh of lean vertices; the others, such as distance-field text with its
// outline in the normals and tangents, into one of whole vertices. The lean mesh keeps no copy of
// its members' vertices: they are placed from the graphics' own for the device.
#pragma once

#include "engine/render/drawable.h"
#include "engine/ui/graphic.h"

namespace tarvo::engine {

class CanvasBatch {
public:
    struct Member {
        VertexRange Vertices() const { return {firstVertex, endVertex}; }

        Ref<Graphic> graphic;
        float opacity = 1;
        std::uint32_t worldVersion = 0;
        std::uint32_t lookVersion = 0;
        // What the meshes hold of it: its vertices there, none for one that shows nothing, its
        // first index and which of the runs draws it. A mesh's indices are 32 bits; so are these.
        std::uint32_t firstVertex = 0;
        std::uint32_t endVertex = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t run = 0;
        bool isLean = false;
    };

    // The members are listed anew, back to front. If they turn out the same, so do the meshes.
    void BeginMembers() { listed_ = 0; }
    void AddMember(Graphic& graphic, float opacity);
    void EndMembers();
    std::span<const Member> Members() const { return members_; }

    // Brings the mesh up to date with the members. Drawing does it too; this is to do it early.
    void Prepare();
    void AppendDrawCalls(std::vector<DrawCall>& calls);

private:
    // The lean members' vertices, in world space and tinted. What a frame has rewritten of them is
    // placed before the frame is drawn; the rest is placed as it is sent.
    class LeanMembers final : public DeviceMesh {
    public:
        explicit LeanMembers(const CanvasBatch& batch) : batch_(batch) {}

        VertexBytes DeviceVertices() const override {
            return {ahead_.data(), vertexCount, LeanVertex::kLayout, placed_, placedInputs_};
        }
        void WriteVertices(VertexRange range, std::uint32_t inputs, std::byte* out) const override;
        void AfterSending() const override;
        std::span<const std::uint32_t> DeviceIndices() const override {
            return areQuads ? QuadIndices(vertexCount / 4)
                            : std::span<const std::uint32_t>(indices);
        }
        bool HasQuadIndices() const override { return areQuads; }
        std::string_view MeshName() const override { return "lean mesh"; }

        void Edited();
        void Rewritten(VertexRange range, std::uint32_t inputs);
        void PlaceAhead();

        // Of the batch's members, those with vertices here, in their order.
        std::vector<std::uint32_t> members;
        // Empty while `areQuads`: then its triangles are the quads' of its vertices.
        std::vector<std::uint32_t> indices;
        std::size_t vertexCount = 0;
        bool areQuads = false;

    private:
        const CanvasBatch& batch_;
        bool isEdited_ = false;
        VertexRange toPlace_;
        std::uint32_t toPlaceInputs_ = 0;
        mutable std::vector<std::byte> ahead_;
        mutable VertexRange placed_;
        std::uint32_t placedInputs_ = 0;
    };

    struct Run {
        std::shared_ptr<Material> material;
        std::shared_ptr<Texture> texture;
        std::size_t firstIndex;
        std::size_t indexCount;
        bool isLean;
    };

    bool HasChangedMember();
    void Update();
    bool CanRewrite(const Member& member, const Graphic& graphic) const;
    void Rewrite(Member& member, const Graphic& graphic, bool hasOnlyMoved);
    void Merge();
    // Notes the member's versions and takes it into a run, its triangles starting at
    // `mergedIndices` of its mesh; false for one that shows nothing.
    bool Enter(Member& member, std::size_t mergedIndices);
    void AppendLean(std::uint32_t at);
    void AppendWhole(Member& member, Geometry& whole);
    std::span<const std::uint32_t> MergedIndices(bool isLean) const;

    std::vector<Member> members_;
    std::size_t listed_ = 0;
    bool membersChanged_ = false;
    std::uint64_t changesSeen_ = 0;
    LeanMembers lean_{*this};
    Mesh whole_;
    std::vector<Run> runs_;
};

}  // namespace tarvo::engine
