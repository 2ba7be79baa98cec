/*
 * Builds the mesh of a canvas element. Rebuild empties the helper, lets OnPopulateMesh fill it,
 * then passes it through the enabled mesh effects on the same object and marks the graphic up to
 * date. Subclasses change the shape by overriding OnPopulateMesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteMesh.h"
#include "engine/scene/GameObject.h"

namespace dm::engine::ui
{

RectTransform& Graphic::GetRectTransform()
{
    return GetGameObject().GetOrAddComponent<RectTransform>();
}

void Graphic::Rebuild(VertexHelper& vh)
{
    // Cleared first because OnPopulateMesh appends, so old vertices would otherwise stay.
    vh.Clear();
    OnPopulateMesh(vh);
    for (const auto& c : GetGameObject().Components())
    {
        if (auto* effect = dynamic_cast<MeshEffect*>(c.get()); effect != nullptr && effect->Enabled())
        {
            effect->ModifyMesh(vh);
        }
    }
    dirty_ = false;
}

std::shared_ptr<const render::Material> Graphic::DrawMaterial() const
{
    if (material)
    {
        return material;
    }
    return render::Material::Default();
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    // Scratch storage reused by graphics on the same thread, hence the clear.
    thread_local render::SpriteMesh mesh;
    mesh.Clear();
    static const auto white = render::Sprite::Whole("White", render::Texture::White());
    mesh.AddSimple(GetRectTransform().GetRect(), *white, color);
    vh.Append(mesh.vertices, mesh.indices);
}

}  // namespace dm::engine::ui
