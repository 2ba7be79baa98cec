#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "app/config/LocalConfig.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILGMUINodes.h"

#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// The developers' console "Common/ILGMUI" (development builds only): typed operator commands, quick
/// buttons and four pairs of on/off toggles over the battle's debug switches. Its listeners are on only
/// while it is shown, and the toggles mirror the switches each time it opens.
class ILGMUI : public ILHookedWindow<ILDialog>, public ILGMUINodes
{
public:
    /// One toggle pair over one switch.
    struct SwitchPair
    {
        std::string_view path;
        bool LocalConfig::*flag;
        dm::engine::scene::Ref<dm::engine::ui::Toggle> open;
        dm::engine::scene::Ref<dm::engine::ui::Toggle> off;
        int openListener = -1;
        int offListener = -1;
    };
    std::vector<SwitchPair> switches;

    void Init(BaseWindowPtr win) override;
    void Enter() override;

    /// Runs a typed command. False when its numbers are missing or malformed (logged, nothing sent):
    /// the console then stays open.
    bool GMOperate(std::string_view text);
    void ConfirmOnClick();
    void QuickGetItemBtn();
    void AICountBtn();
    void BattleWinOnClick();
    void BattleFailOnClick();
    void ExitOnClick();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
