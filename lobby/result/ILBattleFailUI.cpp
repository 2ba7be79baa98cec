#include "lobby/result/ILBattleFailUI.h"

#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/goto/GotoMgr.h"

#include "generated/lobby/tables/ILConstCfg.h"

namespace Quillmere::UI
{

void ILBattleFailUI::Init(BaseWindowPtr win)
{
    ILDialog::Init(win);
    if (auto* body = root.Get())
    {
        auto& t = body->GetTransform();
        for (std::size_t i = 0; i < goToBtn.size(); ++i)
        {
            goToBtn[i] = ExtensionUtil::GetButton(t, "bg/item" + std::to_string(i + 1) + "/gotoBtn");
        }
    }
}

void ILBattleFailUI::OnSubscribe(bool on)
{
    HookClicks({{goToBtn[0].Get(), ExtensionUtil::ClickCallback::Bind<&ILBattleFailUI::Goto1>(this)},
                {goToBtn[1].Get(), ExtensionUtil::ClickCallback::Bind<&ILBattleFailUI::Goto2>(this)},
                {goToBtn[2].Get(), ExtensionUtil::ClickCallback::Bind<&ILBattleFailUI::Goto3>(this)}},
               on);
}

void ILBattleFailUI::Goto(std::size_t entry)
{
    const auto& jumps = ILConstCfg::boostPowerPanelGoto();
    if (!jumps || entry >= jumps->size() || !(*jumps)[entry])
    {
        // The constant names fewer ways than the dialog has buttons: the button does nothing.
        BDebug::LogWarning("ILBattleFailUI: boostPowerPanelGoto has no entry " + std::to_string(entry));
        return;
    }
    const std::vector<int> params((*jumps)[entry]->begin(), (*jumps)[entry]->end());
    GotoMgr::Instance()->Goto(params);
}

bool ILBattleFailUI::ShouldShow(bool guiding, std::int32_t defeatsOnEntry, std::int32_t defeatsNow,
                                std::int32_t limit)
{
    return guiding && defeatsOnEntry < defeatsNow && defeatsNow <= limit;
}

void ILBattleFailUI::CheckAfterBattle(bool guiding, std::int32_t defeatsOnEntry, std::int32_t defeatsNow)
{
    if (ShouldShow(guiding, defeatsOnEntry, defeatsNow, ILConstCfg::failPanelCount()))
    {
        WindowManager::OpenDialog(std::string(UINAME), {}, false, false);
    }
}

}  // namespace Quillmere::UI
