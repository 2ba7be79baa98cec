#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dm::engine::render
{

enum class ShadowCastingMode : std::uint8_t
{
    Off,
    On,
    TwoSided,
    ShadowsOnly,
};

/// Triangles in world space with the texture they sample.
struct WorldBatch
{
    std::shared_ptr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// A frame's batches. A batch handed out again after Clear keeps its buffers' capacity, so a renderer
/// that fills it once warm allocates nothing.
class BatchList
{
public:
    /// An empty last batch (no texture, no vertices, no indices).
    WorldBatch& Next();
    /// Drops the last batch (one that turned out empty).
    void DropLast();
    void Clear() { used_ = 0; }
    std::size_t Size() const { return used_; }
    bool Empty() const { return used_ == 0; }
    WorldBatch& operator[](std::size_t i) { return items_[i]; }
    const WorldBatch& operator[](std::size_t i) const { return items_[i]; }
    WorldBatch* begin() { return items_.data(); }
    WorldBatch* end() { return items_.data() + used_; }
    const WorldBatch* begin() const { return items_.data(); }
    const WorldBatch* end() const { return items_.data() + used_; }

private:
    std::vector<WorldBatch> items_;
    std::size_t used_ = 0;
};

/// Something a camera draws. Materials are shared until `Materials()` asks for instances of its own.
class Renderer : public scene::Component
{
public:
    int sortingOrder = 0;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return shared_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }
    /// Instances for this renderer alone (made once, named "... (Clone)").
    const std::vector<std::shared_ptr<Material>>& Materials();
    /// The first material, or the default one.
    std::shared_ptr<const Material> DrawMaterial() const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    const MaterialPropertyBlock& GetPropertyBlock() const { return block_; }

    /// The world-space geometry of this frame.
    virtual void Collect(BatchList& out) const = 0;

private:
    std::vector<std::shared_ptr<Material>> shared_;
    bool instanced_ = false;
    MaterialPropertyBlock block_;
};

/// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public scene::Component
{
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Texture> texture;
};

class MeshRenderer : public Renderer
{
public:
    void Collect(BatchList& out) const override;
};

enum class SpriteDrawMode : std::uint8_t
{
    Simple,
    Sliced,
    Tiled,
};

class SpriteRenderer : public Renderer
{
public:
    std::shared_ptr<Sprite> sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1.0f, 1.0f};  ///< world units, for sliced and tiled drawing
    bool flipX = false;
    bool flipY = false;

    void Collect(BatchList& out) const override;
};

/// A strip through points, its width and colour blended from start to end.
class LineRenderer : public Renderer
{
public:
    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color endColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool useWorldSpace = true;

    void Collect(BatchList& out) const override;

protected:
    void CollectPoints(const std::vector<Vector3>& worldPoints, BatchList& out) const;

    mutable std::vector<Vector3> scratch_;  ///< the world points of the frame, kept warm
};

/// A line behind a moving object: each LateUpdate adds its position, points older than `time` go.
class TrailRenderer : public LineRenderer
{
public:
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    std::size_t PositionCount() const { return points_.size(); }
    void Collect(BatchList& out) const override;

protected:
    void LateUpdate() override;

private:
    struct Point
    {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
};

}  // namespace dm::engine::render
