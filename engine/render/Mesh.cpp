/*
 * Rebuilds a mesh's derived data from its vertices and index triples. IsValid guards the normals,
 * since the indices are used there unchecked.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace dm::engine::render
{

void Mesh::Clear()
{
    vertices.clear();
    for (auto& channel : uv)
    {
        channel.clear();
    }
    colors.clear();
    normals.clear();
    triangles.clear();
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3{});
    // A mesh that fails the check keeps one default normal per vertex.
    if (!IsValid())
    {
        return;
    }
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    {
        Vector3 a = vertices[triangles[i]];
        // Left at its full length, twice the triangle's area, so larger faces weigh more in the
        // sum. Corners (0,0), (0,1), (1,0) give (0, 0, -1).
        Vector3 n = Vector3::Cross(vertices[triangles[i + 1]] - a, vertices[triangles[i + 2]] - a);
        for (std::size_t k = 0; k < 3; ++k)
        {
            normals[triangles[i + k]] = normals[triangles[i + k]] + n;
        }
    }
    for (auto& n : normals)
    {
        float m = n.Magnitude();
        // Unused vertices and normals that cancel out have no length to divide by, so they face
        // the viewer.
        n = m > 0.0f ? n * (1.0f / m) : Vector3{0.0f, 0.0f, -1.0f};
    }
}

std::array<Vector3, 2> Mesh::Bounds() const
{
    if (vertices.empty())
    {
        return {};
    }
    Vector3 lo = vertices.front();
    Vector3 hi = lo;
    for (const auto& v : vertices)
    {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {lo, hi};
}

bool Mesh::IsValid() const
{
    if (triangles.size() % 3 != 0)
    {
        return false;
    }
    return std::all_of(triangles.begin(), triangles.end(),
                       [&](std::uint32_t i) { return i < vertices.size(); });
}

}  // namespace dm::engine::render
