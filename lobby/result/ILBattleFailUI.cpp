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
    InitBound<ILBattleFailUINodes>(win, *this);
}

void ILBattleFailUI::OnSubscribe(bool on)
{
    using C = ExtensionUtil::ClickCallback;
    HookClicks({{goto1Btn.Get(), C::From(this, [this] { Goto(0); })},
                {goto2Btn.Get(), C::From(this, [this] { Goto(1); })},
                {goto3Btn.Get(), C::From(this, [this] { Goto(2); })}},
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
