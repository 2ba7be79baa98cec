#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dm::engine::render
{
class Material;
}

namespace GamePlay
{

/// The main texture's offset and tiling of a material, as the "_MainTex_ST" vector (tiling x, y, then
/// offset x, y).
struct MainTextureST
{
    static dm::engine::scene::Vector2 Offset(const dm::engine::render::Material& m);
    static dm::engine::scene::Vector2 Scale(const dm::engine::render::Material& m);
    static void SetOffset(dm::engine::render::Material& m, dm::engine::scene::Vector2 offset);
    static void SetScale(dm::engine::render::Material& m, dm::engine::scene::Vector2 scale);
};

/// Scrolls the main texture of its object's material at a constant speed in game time; the offset
/// grows without wrapping.
class ScrollingUV : public dm::engine::scene::Component
{
public:
    std::string textureName = "_MainTex";
    dm::engine::scene::Vector2 scrollSpeed{};
    dm::engine::scene::Vector2 offset{};

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<dm::engine::render::Material> mat_;
};

/// Keeps the main texture's tiling in step with the object's world scale, so a stretched floor or wall
/// keeps its texel size.
class TextureTiling : public dm::engine::scene::Component
{
public:
    std::shared_ptr<dm::engine::render::Texture> texture;
    float textureToMeshZ = 2.0f;
    dm::engine::scene::Vector3 prevScale{1.0f, 1.0f, 1.0f};
    float prevTextureToMeshZ = -1.0f;

    void UpdateTiling();

protected:
    void Start() override;
    void Update() override;
};

/// Marks the eight corners of the mesh bounds of its objects (offsets from each object's position,
/// along the world axes) with a marker copy each, and logs the offsets: a development aid.
class TovrinVertex8 : public dm::engine::scene::Component
{
public:
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> TargetTransformList;
    /// Makes a marker copy at a world position (the packaged "Tovrin-Gauge Point"); none places nothing.
    std::function<void(dm::engine::scene::Vector3 at)> placeMarker;

    /// The eight offsets of one object, in the marking order (none without a mesh holder).
    static std::vector<dm::engine::scene::Vector3> Corners(const dm::engine::scene::GameObject& target);
    void GetBound8Vertex(const dm::engine::scene::GameObject& target);

protected:
    void Start() override;
};

}  // namespace GamePlay
