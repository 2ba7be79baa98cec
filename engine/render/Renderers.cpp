/*
 * Turns meshes, sprites, lines and trails into world-space triangle batches. A Collect call takes
 * a batch from the BatchList, gives it a texture and fills its vertices and indices; a missing
 * mesh or a strip of fewer than two points takes no batch. Trails record world points in
 * LateUpdate and draw them through the same strip builder as lines. Materials stay apart from the
 * geometry and are read through DrawMaterial.
 */
#include "engine/render/Renderers.h"

#include "engine/render/SpriteMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace dm::engine::render
{

// Reuses the slot at used_ and grows the store only when every kept slot is taken. Growing can
// move the batches, so a reference from an earlier call must not be used after this one.
WorldBatch& BatchList::Next()
{
    if (used_ == items_.size())
    {
        items_.emplace_back();
    }
    WorldBatch& batch = items_[used_++];
    batch.texture.reset();
    batch.vertices.clear();
    batch.indices.clear();
    return batch;
}

void BatchList::DropLast()
{
    if (used_ > 0)
    {
        --used_;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    shared_ = std::move(materials);
    // The new list counts as shared again, so the next Materials call clones it.
    instanced_ = false;
}

// Clones replace the shared pointers in place, so SharedMaterials and DrawMaterial return the
// instances from then on. Null slots stay null and keep their index.
const std::vector<std::shared_ptr<Material>>& Renderer::Materials()
{
    if (!instanced_)
    {
        for (auto& m : shared_)
        {
            if (m)
            {
                m = m->Clone();
            }
        }
        instanced_ = true;
    }
    return shared_;
}

// Only the first slot counts: when it is null the default is used, even if later slots hold
// materials.
std::shared_ptr<const Material> Renderer::DrawMaterial() const
{
    if (!shared_.empty() && shared_.front())
    {
        return shared_.front();
    }
    return Material::Default();
}

void MeshRenderer::Collect(BatchList& out) const
{
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh || !filter->sharedMesh->IsValid())
    {
        return;
    }
    const Mesh& mesh = *filter->sharedMesh;
    WorldBatch& batch = out.Next();
    batch.texture = filter->texture ? filter->texture : Texture::White();
    const auto& t = GetTransform();
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        Vertex v;
        v.position = t.TransformPoint(mesh.vertices[i]);
        // Colour and uv arrays may be shorter than the vertex list; vertices past their end keep
        // Vertex's white and zero uv.
        if (i < mesh.colors.size())
        {
            v.color = mesh.colors[i];
        }
        for (std::size_t c = 0; c < 4; ++c)
        {
            if (i < mesh.uv[c].size())
            {
                v.uv[c] = mesh.uv[c][i];
            }
        }
        batch.vertices.push_back(v);
    }
    batch.indices.assign(mesh.triangles.begin(), mesh.triangles.end());
}

void SpriteRenderer::Collect(BatchList& out) const
{
    const Sprite& s = sprite ? *sprite : *Sprite::Placeholder();
    float ppu = s.pixelsPerUnit > 0.0f ? s.pixelsPerUnit : 100.0f;
    Vector2 extent =
        drawMode == SpriteDrawMode::Simple ? Vector2{s.rect.width / ppu, s.rect.height / ppu} : size;
    // Puts the pivot at the local origin: a 200x100 pixel sprite at 100 pixels per unit with pivot
    // (0.5, 0.5) covers (-1, -0.5) to (1, 0.5).
    Rect area{-s.pivot.x * extent.x, -s.pivot.y * extent.y, extent.x, extent.y};
    // One scratch mesh per thread: its buffers stay warm from frame to frame.
    thread_local SpriteMesh mesh;
    mesh.Clear();
    switch (drawMode)
    {
        case SpriteDrawMode::Simple:
            mesh.AddSimple(area, s, color);
            break;
        case SpriteDrawMode::Sliced:
            mesh.AddSliced(area, s, color, ppu);
            break;
        case SpriteDrawMode::Tiled:
            mesh.AddTiled(area, s, color, ppu);
            break;
    }
    WorldBatch& batch = out.Next();
    batch.texture = s.texture;
    const auto& t = GetTransform();
    for (Vertex v : mesh.vertices)
    {
        // The flip comes before the transform, while the pivot is still the origin, so the sprite
        // mirrors about its pivot.
        v.position.x *= flipX ? -1.0f : 1.0f;
        v.position.y *= flipY ? -1.0f : 1.0f;
        v.position = t.TransformPoint(v.position);
        batch.vertices.push_back(v);
    }
    batch.indices.assign(mesh.indices.begin(), mesh.indices.end());
}

void LineRenderer::Collect(BatchList& out) const
{
    if (useWorldSpace)
    {
        CollectPoints(positions, out);
        return;
    }
    scratch_.clear();
    for (const auto& p : positions)
    {
        scratch_.push_back(GetTransform().TransformPoint(p));
    }
    CollectPoints(scratch_, out);
}

void LineRenderer::CollectPoints(const std::vector<Vector3>& points, BatchList& out) const
{
    if (points.size() < 2)
    {
        return;
    }
    WorldBatch& batch = out.Next();
    batch.texture = Texture::White();
    auto last = static_cast<float>(points.size() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // The side direction is taken in the x-y plane, the arena's plane.
        Vector3 along = i + 1 < points.size() ? points[i + 1] - points[i] : points[i] - points[i - 1];
        float len = std::hypot(along.x, along.y);
        // Two points at the same x-y place give no direction; a fixed side avoids dividing by
        // zero.
        Vector3 side = len > 0.0f ? Vector3{-along.y / len, along.x / len, 0.0f} : Vector3{0.0f, 1.0f, 0.0f};
        // The blend runs by point index, not by length: with three points and widths 0.1 and 0.3,
        // the middle one is 0.2 wide.
        float k = static_cast<float>(i) / last;
        float half = (startWidth + (endWidth - startWidth) * k) * 0.5f;
        Color c = Color::LerpUnclamped(startColor, endColor, k);
        for (float s : {-1.0f, 1.0f})
        {
            Vertex v;
            v.position = points[i] + side * (half * s);
            v.color = c;
            v.uv[0] = {k, s < 0.0f ? 1.0f : 0.0f};
            batch.vertices.push_back(v);
        }
    }
    for (std::uint32_t i = 0; i + 1 < points.size(); ++i)
    {
        // Point i owns vertices 2i and 2i + 1, so segment 1 is the triangles 2, 3, 5 and 5, 4, 2.
        std::uint32_t a = i * 2;
        for (std::uint32_t k : {a, a + 1, a + 3, a + 3, a + 2, a})
        {
            batch.indices.push_back(k);
        }
    }
}

void TrailRenderer::LateUpdate()
{
    double now = GetWorld().Time().time;
    // Expiry comes before the emitting check, so a trail that has stopped emitting still fades
    // out.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > static_cast<double>(time); });
    if (!emitting)
    {
        return;
    }
    Vector3 here = GetTransform().Position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
    {
        points_.push_back({here, now});
    }
}

// The points are world positions already, so useWorldSpace has no effect on a trail.
void TrailRenderer::Collect(BatchList& out) const
{
    scratch_.clear();
    for (const auto& p : points_)
    {
        scratch_.push_back(p.position);
    }
    CollectPoints(scratch_, out);
}

}  // namespace dm::engine::render
