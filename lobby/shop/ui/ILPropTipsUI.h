#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "lobby/base/window/ILTipDialog.h"

#include "generated/lobby/layout/ILPropTipsUINodes.h"

#include <string_view>

namespace Quillmere::UI
{

/// The item tip, "Common/ILPropTipsUI": quality frame, icon, name and description of one item, its panel
/// placed beside the pressed element and towards the screen centre, kept on the screen. A tap outside
/// closes it. Main thread.
class ILPropTipsUI : public ILTipDialog, public ILPropTipsUINodes
{
public:
    static constexpr float END_H = 180.0f;
    static constexpr float BG_W = 380.0f;

    void Init(BaseWindowPtr win) override;

    /// Called by the lobby tools' item-tip registration once the dialog is open.
    void SetTip(dm::engine::ui::RectTransform* target, int itemId);
    void CalculatePosition() override;

    std::string Name() const;
    std::string Description() const;

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
};

}  // namespace Quillmere::UI
