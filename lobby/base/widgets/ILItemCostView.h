#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include <cstdint>
#include <string>

namespace Quillmere::UI
{

/// A cost cell: the item's frame and icon and "held/needed", the held number red when short. Main thread.
class ILItemCostView : public Quillmere::Core::ILObject
{
public:
    void Init(dm::engine::scene::GameObject& view);
    /// True when enough is held.
    bool ShowCost(std::int32_t itemId, std::int32_t needed);
    void SetShow(bool show);
    void Cleanup() override;

    /// The text "held/needed" as shown, with its colour tag.
    std::string NumText() const;
    std::string IconName() const;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Image> quality;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> iconMaskObj;
    dm::engine::scene::Ref<dm::engine::ui::Image> iconMask;
    dm::engine::scene::Ref<dm::engine::ui::Text> num;
};

}  // namespace Quillmere::UI
