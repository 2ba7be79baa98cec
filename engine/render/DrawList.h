#pragma once

#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace dm::engine::render
{

/// Where a draw falls in the painter's order.
enum class DrawPass : std::uint8_t
{
    Opaque,       ///< world, render queue below kTransparentQueue
    Transparent,  ///< world, back to front
    Canvas,       ///< screen-space canvases, last
};

/// One batch of triangles, already in screen pixels, and what decided its place in the frame.
struct DrawItem
{
    std::string source;  ///< the drawing object's name
    std::string camera;
    float cameraDepth = 0.0f;
    DrawPass pass = DrawPass::Transparent;
    int sortingOrder = 0;  ///< renderer sorting order, or the canvas's
    int renderQueue = kTransparentQueue;
    float distance = 0.0f;       ///< from the camera: farther first among transparent draws
    std::uint64_t sequence = 0;  ///< submission order, the last tie-break (canvas draw order)
    std::shared_ptr<const Material> material;
    ShaderProperties properties;  ///< material values with the property block over them
    std::shared_ptr<Texture> texture;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::optional<Rect> clip;  ///< screen pixels
};

/// The frame's draws. Sort puts them in painter's order: cameras by depth, opaque queues, transparent
/// by sorting order, queue and distance, then screen-space canvases by sorting order and draw order.
class DrawList
{
public:
    /// Gives the item the next sequence number.
    DrawItem& Add(DrawItem item);
    /// A new last item with the next sequence number, made from the storage of an item cleared before:
    /// its fields hold old values for the caller to overwrite, and its buffers keep their capacity, so a
    /// frame built this way allocates nothing once warm.
    DrawItem& Next();
    /// Next with every field back at its default (the buffers empty but keeping their capacity).
    DrawItem& NextEmpty();
    void Sort();
    /// Empties the list; the items' storage is kept for Next.
    void Clear();
    const std::vector<DrawItem>& Items() const { return items_; }
    std::vector<DrawItem>& MutableItems() { return items_; }
    std::size_t Size() const { return items_.size(); }
    /// Total triangles.
    std::size_t TriangleCount() const;

private:
    // Sort's scratch, kept so that a warm frame allocates nothing: each item's place in the order, the
    // items by that order, and the items as they are moved into it.
    using SortKey = std::tuple<bool, float, int, int, int, int, float, std::uint64_t>;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> spare_;
    std::vector<SortKey> keys_;
    std::vector<std::uint32_t> order_;
    std::vector<DrawItem> moved_;
    std::uint64_t next_ = 0;
};

}  // namespace dm::engine::render
