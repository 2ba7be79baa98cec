#pragma once

#include "engine/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dm::engine::render
{

/// Vertices with up to four uv channels and colours, and triangles as index triples.
class Mesh
{
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::array<std::vector<Vector2>, 4> uv;
    std::vector<Color> colors;
    std::vector<Vector3> normals;
    std::vector<std::uint32_t> triangles;

    void Clear();
    /// Face normals summed per vertex (z towards the viewer for flat 2D meshes).
    void RecalculateNormals();
    /// Minimum and maximum corner.
    std::array<Vector3, 2> Bounds() const;
    /// False when an index points past the vertices or the count is not a multiple of three.
    bool IsValid() const;
};

}  // namespace dm::engine::render
