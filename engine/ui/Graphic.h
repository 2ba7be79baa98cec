#pragma once

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

#include <memory>

namespace dm::engine::ui
{

/// Something a canvas draws: it fills a mesh over its RectTransform's rect. Mesh effects on the same
/// object edit that mesh afterwards, in component order.
class Graphic : public scene::Component
{
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<render::Material> material;  ///< null: the default UI material
    bool raycastTarget = true;
    bool maskable = true;

    /// The RectTransform of this object (added when missing).
    RectTransform& GetRectTransform();
    void SetVerticesDirty() { dirty_ = true; }
    bool VerticesDirty() const { return dirty_; }
    /// Fills `vh` (after OnPopulateMesh, the mesh effects run) and clears the dirty flag.
    void Rebuild(VertexHelper& vh);
    /// The texture the mesh samples.
    virtual std::shared_ptr<render::Texture> MainTexture() const { return render::Texture::White(); }
    std::shared_ptr<const render::Material> DrawMaterial() const;

protected:
    /// Default: one quad over the rect in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    bool dirty_ = true;
};

/// Edits a graphic's mesh after it is filled.
class MeshEffect : public scene::Component
{
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
};

/// Catches pointer events over its rect and draws nothing.
class Empty4Raycast : public Graphic
{
protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

}  // namespace dm::engine::ui
