/*
 * Runs the banner for a newly unlocked module: Init() finds the labels and the close button,
 * ShowModule() fills them from a guide step, and the close button both shuts the dialog and moves
 * the guide on. The click handler is bound to this object, so Destroy() takes it off before the
 * base dialog is torn down.
 */
#include "lobby/guide/ILModuleUnlockUI.h"

#include "engine/module/ModuleDomain.h"

#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/guide/GuideText.h"
#include "lobby/guide/ILGuide.h"
#include "lobby/guide/ILGuideSystem.h"

#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

void ILModuleUnlockUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    // A click outside must not close the banner, because the guide only advances from
    // OnClickClose().
    clickoutclose = false;
    if (auto* body = root.Get())
    {
        txt_icon = ExtensionUtil::GetText(body->GetTransform(), "icon/Text");
        txt_name = ExtensionUtil::GetText(body->GetTransform(), "name");
        btn_close = ExtensionUtil::FindGo(body->GetTransform(), "closebtn");
        ExtensionUtil::AddClickEvent(btn_close.Get(),
                                     Quillmere::Core::Action::Bind<&ILModuleUnlockUI::OnClickClose>(this));
    }
}

void ILModuleUnlockUI::ShowModule(ILGuide* step, int module)
{
    moduleId = module;
    // The texts stay owned by the step's config row. Item 1 is the name's translation key, so a
    // list with one entry yields an empty key.
    const auto* texts =
        step != nullptr && step->cfg != nullptr && step->cfg->uiParams ? &*step->cfg->uiParams : nullptr;
    // The icon (item 0) names a sprite; the sample art has none, so the icon shows the module's number.
    if (auto* icon = txt_icon.Get())
    {
        icon->term.clear();
        icon->text = std::to_string(module);
        icon->SetVerticesDirty();
    }
    SetTermText(txt_name.Get(), texts != nullptr && texts->size() > 1 ? (*texts)[1] : std::string());
}

void ILModuleUnlockUI::OnClickClose()
{
    // The close comes first, so Next() is called with the banner already told to go.
    WindowManager::CloseDialog(std::string(UINAME), true);
    ILGuideSystem::Instance()->Next();
}

void ILModuleUnlockUI::Destroy()
{
    if (btn_close)
    {
        ExtensionUtil::RemoveClickEvent(btn_close.Get(),
                                        Quillmere::Core::Action::Bind<&ILModuleUnlockUI::OnClickClose>(this));
    }
    btn_close = nullptr;
    ILDialog::Destroy();
}

void ILModuleUnlockUI::Define(dm::engine::module::ModuleDomain& domain)
{
    domain.DefineClass<ILModuleUnlockUI>(std::string(kClassName), domain.FindClass(ILDialog::kClassName));
}

}  // namespace Quillmere::UI
