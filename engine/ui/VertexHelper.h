#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dm::engine::ui
{

/// The mesh a graphic fills in its own rect space; mesh effects edit it afterwards.
class VertexHelper
{
public:
    void Clear();
    void AddVert(const render::Vertex& v) { vertices_.push_back(v); }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Appends vertices and indices (indices relative to the appended vertices).
    void Append(const std::vector<render::Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    /// The indices from here on sample `texture` (a graphic with one texture never calls it).
    void BeginSegment(std::shared_ptr<render::Texture> texture);
    struct Segment
    {
        std::shared_ptr<render::Texture> texture;
        std::size_t firstIndex = 0;
    };
    const std::vector<Segment>& Segments() const { return segments_; }
    /// The mesh as a triangle list: three vertices per triangle, in index order (a quad is six).
    void GetUIVertexStream(std::vector<render::Vertex>& stream) const;
    /// Replaces the mesh by a triangle list (indices 0, 1, 2, ...); the texture segments stay where
    /// they were, since the index count does not change.
    void AddUIVertexTriangleStream(const std::vector<render::Vertex>& stream);
    std::size_t CurrentVertCount() const { return vertices_.size(); }
    std::size_t CurrentIndexCount() const { return indices_.size(); }

    std::vector<render::Vertex>& Vertices() { return vertices_; }
    const std::vector<render::Vertex>& Vertices() const { return vertices_; }
    std::vector<std::uint32_t>& Indices() { return indices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

private:
    std::vector<render::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Segment> segments_;
};

}  // namespace dm::engine::ui
