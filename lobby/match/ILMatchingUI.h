#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "ui/text/TextRe.h"

#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/enums/ILMatchKinds.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ContentGroup;
class ButtonRe;

namespace Quillmere::UI
{

class ILMatcherInfo;

/// One slot of a matching page: empty ("empty" shown) until a member is placed in it, then that
/// member's name, hero icon, team background and, for the local player, the "icon_me" marker.
class ILMatcherView : public Quillmere::Core::ILObject
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> waiting;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_background;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> obj_lockPlayer;
    dm::engine::scene::Ref<TextRe> txt_player_name;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_icon;

    void Init(dm::engine::scene::Transform& slot);
    IlMatchingCharacterState state() const { return _state; }
    void SetState(IlMatchingCharacterState value);
    /// A slot keeps the first member placed in it: the same state again changes nothing.
    void SetPlayer(IlMatchingCharacterState value, const ILMatcherInfo* info);
    void SetTeamBg(std::int32_t team, std::int64_t roleId);
    void SetActive(bool shown);
    void Cleanup() override;

private:
    IlMatchingCharacterState _state = IlMatchingCharacterState::None;
};

/// A page of the matching window: its slots, filled as the members are announced.
class ILMatchingBase : public ILMutexFragment
{
public:
    virtual void AddMatchPlayer(const ILMatcherInfo& info) = 0;

protected:
    /// Slots 0..n-1 of a column shown empty (made from the group's template when missing), the rest
    /// hidden.
    static void ResetColumn(ContentGroup* group, std::vector<std::unique_ptr<ILMatcherView>>& views,
                            std::size_t n);
    static void Place(std::vector<std::unique_ptr<ILMatcherView>>& views, const ILMatcherInfo& info);
    static void Release(std::vector<std::unique_ptr<ILMatcherView>>& views);
};

/// "Matching/ILSoloMatchingUI": one column for rooms without teams, a slot per room place in serial
/// order.
class ILSoloMatchingUI : public ILMatchingBase
{
public:
    static constexpr std::string_view UINAME = "Matching/ILSoloMatchingUI";

    dm::engine::scene::Ref<ContentGroup> group_palyers;
    std::vector<std::unique_ptr<ILMatcherView>> players_view;

    void Init(BaseWindow* win) override;
    void Enter() override;
    void Destroy() override;
    void AddMatchPlayer(const ILMatcherInfo& info) override;
};

/// "Matching/ILTeamMatchingUI": a Blue and a Red column, half the room's places each (whole pairs).
class ILTeamMatchingUI : public ILMatchingBase
{
public:
    static constexpr std::string_view UINAME = "Matching/ILTeamMatchingUI";

    dm::engine::scene::Ref<ContentGroup> group_palyers_blue;
    dm::engine::scene::Ref<ContentGroup> group_palyers_red;
    std::vector<std::unique_ptr<ILMatcherView>> players_view_blue;
    std::vector<std::unique_ptr<ILMatcherView>> players_view_red;

    void Init(BaseWindow* win) override;
    void Enter() override;
    void Destroy() override;
    void AddMatchPlayer(const ILMatcherInfo& info) override;
};

/// "Matching/ILMatchingUI": while a PvP room fills, the team or the solo page shows a slot per room
/// place and fills it as each member is announced ("MATCHING_ROOM_ENTER_PLAYER"); a gameplay tip
/// changes every 5 s or when tapped; the exit button cancels the matching. The back key does not close
/// it. Main thread.
class ILMatchingUI : public ILMutexMgrUI, public ILSubscriber
{
public:
    static constexpr std::string_view UINAME = "Matching/ILMatchingUI";
    static constexpr int TEAM_PAGE = 0;
    static constexpr int SOLO_PAGE = 1;

    dm::engine::scene::Ref<ButtonRe> btn_exit;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> _fparent;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_matchTips;
    dm::engine::scene::Ref<TextRe> txt_matchTips;
    float matchTipsLoopInterval = 5.0F;
    float matchTipsTimer = 0.0F;
    std::vector<std::int32_t> didntShowTipsId;
    float showCancelBtnTimer = 0.0F;
    bool showCancelBtn = false;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    bool AbleCancelClose() override { return false; }
    void Hiding() override;
    ILMutexFragment::Factory GetModuleClassType() override;
    std::optional<std::string> GetModuleName() override;

    void AddMatchPlayer(Quillmere::Core::EventData& ev);
    void HandlerCancelMatchBtn(Quillmere::Core::EventData& ev);
    void OnClickTipsBtn();
    void OnClickCancelMatch();
    void ResetTipsId();
    /// The page a room opens: the solo page without teams, the team page with them.
    static int PageOf(std::int32_t teamCount) { return teamCount < 1 ? SOLO_PAGE : TEAM_PAGE; }

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
