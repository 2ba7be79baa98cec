#pragma once

#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILLeagueOpenUINodes.h"

namespace Quillmere::UI
{

/// The league season popup, "League/ILLeagueOpenUI": the season's name and badge from its panel and a
/// close button that goes back to where it was opened from. Main thread.
class ILLeagueOpenUI : public ILHookedWindow<ILActivity>, public ILLeagueOpenUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Close();

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
