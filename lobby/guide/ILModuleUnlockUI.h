#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

#include "lobby/ui/window/ILDialog.h"

namespace Quillmere::UI
{

class ILGuide;

/// The banner of a newly unlocked module that a guide step shows, "Gudie/ILModuleUnlockUI": the module's
/// icon and name from the step's texts; closing it finishes the step. The back key does not close it.
class ILModuleUnlockUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILModuleUnlockUI";
    static constexpr std::string_view UINAME = "Gudie/ILModuleUnlockUI";

    dm::engine::scene::Ref<dm::engine::ui::Text> txt_icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_name;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_close;
    int moduleId = 0;

    void Init(BaseWindowPtr win) override;
    void ShowModule(ILGuide* step, int module);
    void OnClickClose();
    bool AbleCancelClose() override { return false; }
    void Destroy() override;

    static void Define(dm::engine::module::ModuleDomain& domain);
};

}  // namespace Quillmere::UI
