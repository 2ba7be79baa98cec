/*
 * Texture helpers for battle views, built around the four-float tiling-and-offset vector of a
 * material. MainTextureST reads the whole vector, changes one half and writes it back, and the
 * scrolling and tiling components go through it. Both act on the first material of their own
 * object's renderer and do nothing when there is none. The corner marker stands apart: at start it
 * works out box corners from mesh bounds, logs them and may place markers.
 */
#include "battle/view/util/TextureUtilities.h"

#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/log/BDebug.h"

#include <cmath>
#include <cstdio>

namespace GamePlay
{

using dm::engine::render::Material;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

namespace
{

constexpr std::string_view kST = "_MainTex_ST";

// A material that holds no such vector counts as tiling 1, 1 and offset 0, 0, so the setters can
// start from it.
std::array<float, 4> ST(const Material& m)
{
    return m.GetVector(kST).value_or(std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f});
}

// The renderer's own first material instance, or none.
std::shared_ptr<Material> OwnMaterial(dm::engine::scene::GameObject& go)
{
    auto* r = go.GetComponent<dm::engine::render::Renderer>();
    if (r == nullptr || r->SharedMaterials().empty())
    {
        return nullptr;
    }
    return r->Materials().front();
}

}  // namespace

Vector2 MainTextureST::Offset(const Material& m)
{
    const auto st = ST(m);
    return {st[2], st[3]};
}

Vector2 MainTextureST::Scale(const Material& m)
{
    const auto st = ST(m);
    return {st[0], st[1]};
}

// Only the last two floats change: (2, 2, 0, 0) with offset (0.5, 0) becomes (2, 2, 0.5, 0).
void MainTextureST::SetOffset(Material& m, Vector2 offset)
{
    auto st = ST(m);
    st[2] = offset.x;
    st[3] = offset.y;
    m.SetVector(kST, st);
}

void MainTextureST::SetScale(Material& m, Vector2 scale)
{
    auto st = ST(m);
    st[0] = scale.x;
    st[1] = scale.y;
    m.SetVector(kST, st);
}

void ScrollingUV::Awake()
{
    mat_ = OwnMaterial(GetGameObject());
}

void ScrollingUV::Update()
{
    if (!mat_)
    {
        return;
    }
    const float dt = GetWorld().Time().deltaTime;
    offset = {offset.x + scrollSpeed.x * dt, offset.y + scrollSpeed.y * dt};
    MainTextureST::SetOffset(*mat_, offset);
}

// Records the current values before tiling once, so the first Update recomputes only if something
// changed since.
void TextureTiling::Start()
{
    prevScale = GetTransform().LossyScale();
    prevTextureToMeshZ = textureToMeshZ;
    UpdateTiling();
}

void TextureTiling::UpdateTiling()
{
    auto mat = OwnMaterial(GetGameObject());
    if (!mat || !texture || texture->Height() <= 0 || textureToMeshZ == 0.0f)
    {
        return;
    }
    const Vector3 s = GetTransform().LossyScale();
    const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    // Scale x 2, z 1, a 512 by 256 texture (aspect 2) and textureToMeshZ 2 give 20 / 4 = 5 and 10
    // / 2 = 5.
    MainTextureST::SetScale(*mat, {s.x * 10.0f / (textureToMeshZ * aspect), s.z * 10.0f / textureToMeshZ});
}

void TextureTiling::Update()
{
    const Vector3 s = GetTransform().LossyScale();
    const Vector3 d = s - prevScale;
    // Compares squared length, so a move of about 1e-5 counts as a change.
    const bool scaleChanged = d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f;
    // The tolerance is relative (2e-6 for a value of 2); the tiny floor keeps two zeros equal,
    // since 0 < 0 would fail.
    const float tolerance = std::max(1e-6f * std::max(std::abs(textureToMeshZ), std::abs(prevTextureToMeshZ)),
                                     8.0f * 1.401298e-45f);
    if (scaleChanged || !(std::abs(textureToMeshZ - prevTextureToMeshZ) < tolerance))
    {
        UpdateTiling();
    }
    prevScale = s;
    prevTextureToMeshZ = textureToMeshZ;
}

std::vector<Vector3> TovrinVertex8::Corners(const dm::engine::scene::GameObject& target)
{
    const auto* filter = target.GetComponent<dm::engine::render::MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh)
    {
        return {};
    }
    const auto bounds = filter->sharedMesh->Bounds();
    // Half the size on each axis: bounds of 2 by 4 by 6 give corners from (1, 2, 3) to (-1, -2,
    // -3).
    const Vector3 e = (bounds[1] - bounds[0]) * 0.5f;
    return {{e.x, e.y, e.z},  {e.x, -e.y, e.z},  {e.x, e.y, -e.z},  {e.x, -e.y, -e.z},
            {-e.x, e.y, e.z}, {-e.x, -e.y, e.z}, {-e.x, e.y, -e.z}, {-e.x, -e.y, -e.z}};
}

void TovrinVertex8::GetBound8Vertex(const dm::engine::scene::GameObject& target)
{
    const Vector3 at = target.GetTransform().Position();
    for (const Vector3& offset : Corners(target))
    {
        char line[96];
        std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", static_cast<double>(offset.x),
                      static_cast<double>(offset.y), static_cast<double>(offset.z));
        BDebug::Log(line);
        if (placeMarker)
        {
            placeMarker(at + offset);
        }
    }
}

void TovrinVertex8::Start()
{
    for (const auto& ref : TargetTransformList)
    {
        if (const auto* target = ref.Get())
        {
            GetBound8Vertex(*target);
        }
    }
}

}  // namespace GamePlay
