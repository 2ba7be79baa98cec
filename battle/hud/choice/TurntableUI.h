#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include "generated/tables/CoreRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace GamePlay
{
struct TurntableSubData;
}

namespace Quillmere::UI
{

/// One wheel item as the dialog keeps it: a powerup series (type ConstCfg::skillType) or an item
/// reward (ConstCfg::resourceType) with its count.
struct WheelItem
{
    std::int32_t ID = 0;
    std::int32_t type = 0;
    std::int32_t count = 0;
};

/// One cell of the wheel: turned to its place, its content upright, and the won mark.
class TurntableCellView
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf_rotate;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> go_item;
    dm::engine::scene::Ref<ImageRe> img_icon;
    dm::engine::scene::Ref<TextRe> txt_num;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> go_skill;
    dm::engine::scene::Ref<ImageRe> img_skill_icon;
    dm::engine::scene::Ref<TextRe> txt_cur_level;
    dm::engine::scene::Ref<TextRe> txt_next_level;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> go_got;
    float angle = 0.0f;

    void Init(dm::engine::scene::Transform& transf);
    void Reset();
    /// Turns the cell to `degrees` on the wheel (its content turned back upright).
    void SetAngle(float degrees, float radius);
    void SetContent(const WheelItem& item);
    void SetActive(bool active);
    void Got();
    bool IsGot() const;
};

/// One entry of the list of won rewards.
class TurntableGotRewardView
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<ImageRe> img_icon;
    dm::engine::scene::Ref<TextRe> txt_name;
    bool filled = false;

    void Init(dm::engine::scene::Transform& transf);
    void SetContent(const WheelItem& item);
    void SetActive(bool active);
};

/// The lucky wheel: it only plays the result the map events drew. The first tap spins once per
/// winning cell (the last one first), each won reward is granted as its spin stops and listed; the
/// tap after the spins sends the analytics and closes. Closing before spinning grants nothing. The
/// callback runs exactly once, when the dialog hides.
class TurntableUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/TurntableUI";
    static constexpr float kSpinSeconds = 2.5f;
    static constexpr float kPauseSeconds = 1.0f;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> big_effect;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf_pointer;
    dm::engine::scene::Ref<ButtonRe> btn_turn;
    dm::engine::scene::Ref<TextRe> txt_btn_turn;
    dm::engine::scene::Ref<ButtonRe> btn_close;
    dm::engine::scene::Ref<TextRe> txt_turnable_coun;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> tmep_cell;
    std::vector<std::unique_ptr<TurntableCellView>> cellviews;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> tmep_gotreward;
    std::vector<std::unique_ptr<TurntableGotRewardView>> gotrewardviews;
    float _itemangle = 0.0f;
    std::vector<std::int32_t> _result;
    std::vector<WheelItem> _items;
    std::int32_t _curcount = 0;
    std::function<void()> _callback;
    bool isTurn = false;
    /// The pointer's turn in degrees (0 up, negative clockwise).
    float pointerAngle = 0.0f;

    /// A won item; by default a series is gained by the local hero and an item reward sent as
    /// "MAP.TURNABLE_ENCOUNT_REWARD". Other types grant nothing.
    std::function<void(const WheelItem&)> onGrant;
    /// The analytics of a finished wheel: its items and winning cells.
    std::function<void(const std::vector<WheelItem>&, const std::vector<std::int32_t>&)> onTrack;
    /// Full turns before a spin stops (4 or 5 by default, from the HUD's own source).
    std::function<std::int32_t()> turns;

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void SetUI(std::vector<WheelItem> items, std::vector<std::int32_t> results,
               std::function<void()> callback);
    void SetUI(const std::vector<GamePlay::TurntableSubData*>& items,
               const std::vector<std::int32_t>& results, std::function<void()> callback);
    void OnClickTurnBtn();
    void OnClickCloseBtn();
    void TurnNext();
    void PlayTurntable(std::int32_t e);
    /// Where a spin from `from` degrees ends on cell `index` after `fullTurns` turns: clockwise from the
    /// start's angle mod 360, the turns and then the way to the cell, so it never turns back.
    static float SpinEnd(float from, float itemAngle, std::int32_t index, std::int32_t fullTurns);
    void TurnEnd();
    void HideGotRewards();
    void Close();
    /// Cells shown now.
    std::size_t ShownCells() const;

private:
    static constexpr std::uint32_t kSpinSeed = 0x7a11u;
    dm::engine::fixmath::EngineRandom spinTurns_{kSpinSeed};

    void SetPointer(float degrees);
    void Grant(const WheelItem& item);
    float Radius() const;
};

}  // namespace Quillmere::UI
