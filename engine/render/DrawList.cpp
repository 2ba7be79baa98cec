#include "engine/render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace dm::engine::render
{

DrawItem& DrawList::Add(DrawItem item)
{
    item.sequence = next_++;
    items_.push_back(std::move(item));
    return items_.back();
}

DrawItem& DrawList::Next()
{
    if (spare_.empty())
    {
        items_.emplace_back();
    }
    else
    {
        items_.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    DrawItem& item = items_.back();
    item.sequence = next_++;
    return item;
}

DrawItem& DrawList::NextEmpty()
{
    DrawItem& item = Next();
    item.source.clear();
    item.camera.clear();
    item.cameraDepth = 0.0f;
    item.pass = DrawPass::Transparent;
    item.sortingOrder = 0;
    item.renderQueue = kTransparentQueue;
    item.distance = 0.0f;
    item.material.reset();
    item.properties.Clear();
    item.texture.reset();
    item.vertices.clear();
    item.indices.clear();
    item.clip.reset();
    return item;
}

void DrawList::Clear()
{
    // Back in submission order, so that next frame's draw of the same thing gets the item it had, with
    // buffers and property maps already the right size: a warm frame then allocates nothing.
    const std::size_t n = items_.size();
    // The numbers are unique, so all under n means each slot is taken once (items removed by hand leave
    // gaps: then the plain order).
    const bool permutation =
        std::all_of(items_.begin(), items_.end(), [n](const DrawItem& item) { return item.sequence < n; });
    const std::size_t base = spare_.size();
    if (permutation)
    {
        spare_.resize(base + n);
    }
    for (DrawItem& item : items_)
    {
        if (permutation)
        {
            spare_[base + (n - 1 - item.sequence)] = std::move(item);
        }
        else
        {
            spare_.push_back(std::move(item));
        }
    }
    items_.clear();
    next_ = 0;
}

void DrawList::Sort()
{
    // Each item's place as one key, made once; the keys are sorted by index and the items moved once
    // into their places (sorting the items themselves moves each of them many times).
    keys_.clear();
    for (const DrawItem& d : items_)
    {
        const bool canvas = d.pass == DrawPass::Canvas;
        // Canvases come after every camera, so the camera depth counts only for world draws.
        keys_.push_back({canvas, canvas ? 0.0f : d.cameraDepth, static_cast<int>(d.pass),
                         d.pass == DrawPass::Opaque ? d.renderQueue : 0,
                         d.pass == DrawPass::Opaque ? 0 : d.sortingOrder,
                         d.pass == DrawPass::Transparent ? d.renderQueue : 0,
                         d.pass == DrawPass::Transparent ? -d.distance : 0.0f, d.sequence});
    }
    order_.resize(items_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
    {
        order_[i] = static_cast<std::uint32_t>(i);
    }
    // The sequence numbers are unique, so the order is total and a plain sort is stable.
    std::sort(order_.begin(), order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return keys_[a] < keys_[b]; });
    bool sorted = true;
    for (std::size_t i = 0; i < order_.size() && sorted; ++i)
    {
        sorted = order_[i] == i;
    }
    if (sorted)
    {
        return;
    }
    moved_.clear();
    moved_.reserve(items_.size());
    for (const std::uint32_t i : order_)
    {
        moved_.push_back(std::move(items_[i]));
    }
    items_.swap(moved_);
    moved_.clear();
}

std::size_t DrawList::TriangleCount() const
{
    std::size_t n = 0;
    for (const auto& d : items_)
    {
        n += d.indices.size() / 3;
    }
    return n;
}

}  // namespace dm::engine::render
