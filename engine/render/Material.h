#pragma once

#include "engine/render/RenderTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace dm::engine::render
{

/// Render queues: below kTransparentQueue is drawn first as opaque, from there on back to front.
inline constexpr int kOpaqueQueue = 2000;
inline constexpr int kTransparentQueue = 3000;
/// The queue of a material whose queue is -1 ("the shader's own"): the shaders here are opaque ones.
inline constexpr int kGeometryQueue = 2000;

/// Named shader values, shared by materials and property blocks.
class ShaderProperties
{
public:
    void SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    void SetInt(std::string_view name, int v) { ints_[std::string(name)] = v; }
    void SetColor(std::string_view name, Color v) { colors_[std::string(name)] = v; }
    /// x, y, z, w.
    void SetVector(std::string_view name, std::array<float, 4> v) { vectors_[std::string(name)] = v; }

    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<Color> GetColor(std::string_view name) const;
    std::optional<std::array<float, 4>> GetVector(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
    bool Empty() const { return floats_.empty() && ints_.empty() && colors_.empty() && vectors_.empty(); }
    void Clear();

    /// Values of `over` win over these.
    void Merge(const ShaderProperties& over);

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::array<float, 4>, std::less<>> vectors_;
};

/// Per-renderer overrides that leave the shared material alone.
class MaterialPropertyBlock : public ShaderProperties
{
};

/// A shader name, its property values, keywords and render queue.
class Material : public ShaderProperties
{
public:
    Material(std::string name, std::string shader, int renderQueue = kTransparentQueue)
        : name_(std::move(name)), shader_(std::move(shader)), renderQueue_(renderQueue)
    {
    }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& ShaderName() const { return shader_; }
    void SetShaderName(std::string shader) { shader_ = std::move(shader); }
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    void EnableKeyword(std::string_view k) { keywords_.emplace(k); }
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }
    const std::set<std::string, std::less<>>& Keywords() const { return keywords_; }

    /// An instance of its own: the same values under the name with " (Clone)" appended.
    std::shared_ptr<Material> Clone() const;

    /// The plain sprite / UI material.
    static const std::shared_ptr<Material>& Default();

private:
    std::string name_;
    std::string shader_;
    int renderQueue_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace dm::engine::render
