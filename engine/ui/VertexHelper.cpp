#include "engine/ui/VertexHelper.h"

namespace dm::engine::ui
{

void VertexHelper::Clear()
{
    vertices_.clear();
    indices_.clear();
    segments_.clear();
}

void VertexHelper::BeginSegment(std::shared_ptr<render::Texture> texture)
{
    if (!segments_.empty() && segments_.back().firstIndex == indices_.size())
    {
        segments_.back().texture = std::move(texture);
        return;
    }
    segments_.push_back({std::move(texture), indices_.size()});
}

void VertexHelper::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void VertexHelper::Append(const std::vector<render::Vertex>& vertices,
                          const std::vector<std::uint32_t>& indices)
{
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::uint32_t i : indices)
    {
        indices_.push_back(base + i);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<render::Vertex>& stream) const
{
    stream.clear();
    stream.reserve(indices_.size());
    for (std::uint32_t i : indices_)
    {
        stream.push_back(i < vertices_.size() ? vertices_[i] : render::Vertex{});
    }
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<render::Vertex>& stream)
{
    vertices_.assign(stream.begin(), stream.end());
    indices_.clear();
    const std::size_t whole = stream.size() - stream.size() % 3;
    for (std::size_t i = 0; i < whole; ++i)
    {
        indices_.push_back(static_cast<std::uint32_t>(i));
    }
}

}  // namespace dm::engine::ui
