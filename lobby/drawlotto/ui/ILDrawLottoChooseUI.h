#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILDrawLottoChooseUINodes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

struct ILDrawLottoData;

/// The way into the lottos, "DrawLotto/ILDrawLottoChooseUI": a panel for each lotto the server sent,
/// each with a button to its draw window; the advanced one says whether a free draw waits or counts
/// down to the next. Main thread.
class ILDrawLottoChooseUI : public ILActivity, public ILSubscriber, public ILDrawLottoChooseUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    HistoryCookiePtr GetHistoryCookie() override;
    void Hiding() override;
    void Destroy() override;

    void SetDrawLottoShow();
    void GoCommon();
    void GoAdvanced();
    void ExitOnClick();
    static void OnClickGotoDrawLotto(std::int32_t kind, ILDrawLottoData* data);

    bool CommonShown() const;
    bool AdvancedShown() const;
    std::string FreeTimeText() const;
    bool CountingDown() const { return isopen; }
    /// The effects over the common and the advanced panel.
    Quillmere::Tool::ParticlePlayData* CommonEffect() const { return commonPedata.Get(); }
    Quillmere::Tool::ParticlePlayData* AdvancedEffect() const { return advancedPedata.Get(); }

private:
    void OnSubscribe(bool on) override;
    void OnFreeTime(Quillmere::Core::EventData& data);

    bool isopen = false;
};

}  // namespace Quillmere::UI
