#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include "core/pools/IPoolObject.h"

#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// The item cell of the battle's dialogs: one item of the item table drawn by its type (resources,
/// parts with their level, treasures with their stars, hero fragments, treasure fragments with a masked
/// icon, and props) with its quality frame and count. Pooled; its owner binds it to a cell object.
class CompoundItemView : public Quillmere::Resource::IPoolObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _transf;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> itemg;
    dm::engine::scene::Ref<ImageRe> quality;
    dm::engine::scene::Ref<ButtonRe> qualitybtn;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> gp0;
    dm::engine::scene::Ref<ImageRe> icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> iconMaskObj;
    dm::engine::scene::Ref<ImageRe> iconMask;
    dm::engine::scene::Ref<TextRe> numtxt;
    dm::engine::scene::Ref<TextRe> partLv;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> star_parent;
    std::vector<dm::engine::scene::Ref<ImageRe>> starPool;

    /// The star sprite of slot `slot` of a treasure with `stars` stars over `slots` slots.
    static std::string StarSprite(int slot, int stars, int slots);
    /// The count as the cell shows it: nothing below 1, else "x" and the shortened number.
    static std::string CountText(std::int64_t count);

    void Init(dm::engine::scene::Transform& cell);
    void ShowItem(std::int32_t itemId, bool tips) { ShowItem(itemId, 0, tips); }
    void ShowItem(std::int32_t itemId, std::int64_t count, bool tips);
    void SetShow(bool show);
    dm::engine::scene::GameObject* GetTransform() const { return _transf.Get(); }
    void SetGrey(bool grey, bool clickable);
    void Cleanup() override;

private:
    void Frame(std::int32_t tier);
    void Count(std::int64_t count);
    void Stars(int stars, int slots);
};

}  // namespace Quillmere::UI
