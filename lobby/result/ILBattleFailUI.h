#pragma once

#include "engine/ui/Selectable.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILBattleFailUINodes.h"

#include <cstdint>

namespace Quillmere::UI
{

/// "BattleResult/ILBattleFailUI": the defeat tips of the novice guide's first lost battles, three ways to
/// grow stronger; each button runs its entry of the constant `boostPowerPanelGoto` through the go-to
/// service, which closes the dialogs and jumps. Main thread.
class ILBattleFailUI : public ILHookedWindow<ILDialog>, public ILBattleFailUINodes
{
public:
    void Init(BaseWindowPtr win) override;

    /// Whether the tips follow a battle: during the guide only, after a defeat the record counted since
    /// the battle state was entered, and only for the first `limit` defeats the device has recorded.
    static bool ShouldShow(bool guiding, std::int32_t defeatsOnEntry, std::int32_t defeatsNow,
                           std::int32_t limit);
    /// The check after the battle state is left: the tips open when ShouldShow says so.
    static void CheckAfterBattle(bool guiding, std::int32_t defeatsOnEntry, std::int32_t defeatsNow);

private:
    void Goto(std::size_t entry);
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
