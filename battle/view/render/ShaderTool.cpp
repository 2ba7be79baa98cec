/*
 * Looks up shaders and property ids by name, and switches recorded materials between blend modes.
 * ShaderTool searches its registered lists first, then creates and caches built-in entries on
 * demand, ending at a fixed fallback. SetStandardRenderingMode is separate: materials are added
 * together with their colour, and a later mode change rewrites each of them from that record.
 */
#include "battle/view/render/ShaderTool.h"

#include "engine/render/ShaderLibrary.h"

namespace
{

using dm::engine::render::Color;
using dm::engine::render::Material;

}  // namespace

int ShaderTool::PropertyToID(std::string_view name)
{
    auto it = ids_.find(name);
    if (it == ids_.end())
    {
        // Ids follow the order of first request: the size is read before the insertion, so the
        // first name gets 1 and the second 2.
        it = ids_.emplace(std::string(name), static_cast<int>(ids_.size()) + 1).first;
    }
    return it->second;
}

std::shared_ptr<const Shader> ShaderTool::FindBuiltin(std::string_view name)
{
    if (auto it = builtin_.find(name); it != builtin_.end())
    {
        return it->second;
    }
    // The software renderer's shaders, and the plain lit one every material falls back to.
    if (name != kFallback && !dm::engine::render::ShaderLibrary::Builtin().Has(name))
    {
        return nullptr;
    }
    // Cached so that repeated lookups of a name return the same Shader object.
    auto shader = std::make_shared<const Shader>(Shader{std::string(name)});
    builtin_.emplace(std::string(name), shader);
    return shader;
}

std::shared_ptr<const Shader> ShaderTool::GetShader(std::string_view name)
{
    // The first match wins, so a shader in list 0 hides one of the same name in lists 1 and 2, and
    // registered shaders hide built-in ones.
    for (const auto& list : lists_)
    {
        for (const auto& shader : list)
        {
            if (shader != nullptr && shader->name == name)
            {
                return shader;
            }
        }
    }
    if (auto shader = FindBuiltin(name))
    {
        return shader;
    }
    // Never null, because FindBuiltin accepts the fallback name without asking the library.
    return FindBuiltin(kFallback);
}

void ShaderTool::addShader(int type, const std::vector<std::shared_ptr<const Shader>>& shaders)
{
    if (type < 0 || type > 2)
    {
        return;
    }
    auto& list = lists_[static_cast<std::size_t>(type)];
    // Duplicates and null entries are kept; GetShader skips the nulls and returns the earliest
    // duplicate.
    list.insert(list.end(), shaders.begin(), shaders.end());
}

void ShaderTool::clearShader(int type)
{
    if (type == 1 || type == 2)
    {
        lists_[static_cast<std::size_t>(type)].clear();
    }
}

bool ShaderTool::IsCloneMaterial(const Material& material)
{
    return material.Name().find("(Clone)") != std::string::npos;
}

// SetStandardRenderingMode.

void SetStandardRenderingMode::AddMaterial(const std::shared_ptr<Material>& material)
{
    if (material == nullptr)
    {
        return;
    }
    if (auto colour = material->GetColor("_Color"))
    {
        // The two vectors are parallel: index i in _color is the colour of materials[i], so they
        // must grow and be cleared together.
        materials.push_back(material);
        _color.push_back(*colour);
    }
}

void SetStandardRenderingMode::AddMeshRenderer(dm::engine::render::Renderer& renderer)
{
    for (const auto& material : renderer.Materials())
    {
        AddMaterial(material);
    }
}

void SetStandardRenderingMode::AddMeshRenderers(const std::vector<dm::engine::render::Renderer*>& renderers)
{
    for (auto* renderer : renderers)
    {
        if (renderer != nullptr)
        {
            AddMeshRenderer(*renderer);
        }
    }
}

void SetStandardRenderingMode::Reset()
{
    // Only the records go; the materials keep their present blend set-up and currentMode is
    // unchanged.
    materials.clear();
    _color.clear();
}

void SetStandardRenderingMode::SetRenderingMode(RenderingMode mode)
{
    // Asking for the current mode does nothing, so materials added since the last switch are not
    // touched until the mode really changes.
    if (mode == currentMode)
    {
        return;
    }
    for (std::size_t i = 0; i < materials.size() && i < _color.size(); ++i)
    {
        if (materials[i] != nullptr)
        {
            setRenderingMode(*materials[i], _color[i], mode);
        }
    }
    currentMode = mode;
}

void SetStandardRenderingMode::setRenderingMode(Material& material, Color color, RenderingMode mode)
{
    struct Row
    {
        int src, dst, zwrite;
        bool test, blend, premultiply;
        int queue;
    };
    // Sets all three keywords on or off each time, so nothing from the previous mode lingers.
    const auto apply = [&material](const Row& r)
    {
        material.SetInt("_SrcBlend", r.src);
        material.SetInt("_DstBlend", r.dst);
        material.SetInt("_ZWrite", r.zwrite);
        const auto keyword = [&material](std::string_view k, bool on)
        { on ? material.EnableKeyword(k) : material.DisableKeyword(k); };
        keyword("_ALPHATEST_ON", r.test);
        keyword("_ALPHABLEND_ON", r.blend);
        keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
        material.SetRenderQueue(r.queue);
    };
    switch (mode)
    {
        case RenderingMode::Opaque:
            apply({1, 0, 1, false, false, false, -1});
            // Opaque and Fade write the recorded colour back to "_Color"; Cutout and Transparent
            // leave the material's present colour alone.
            LerpFadeColor(material, color);
            break;
        case RenderingMode::Cutout:
            apply({1, 0, 1, true, false, false, 2450});
            break;
        case RenderingMode::Fade:
            LerpFadeColor(material, color);
            apply({5, 10, 0, false, true, false, 3000});
            break;
        case RenderingMode::Transparent:
            apply({1, 10, 0, false, false, true, 3000});
            break;
    }
}

void SetStandardRenderingMode::LerpFadeColor(Material& material, Color color)
{
    material.SetColor("_Color", color);
}
