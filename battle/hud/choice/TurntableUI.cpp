/*
 * Runs a prize wheel whose winning cells are fixed before it turns: the spin is a show that ends
 * on a given index. SetUI copies the items, keeps the valid results and lays out the cells; the
 * first tap on the turn button then starts a chain of TurnNext, PlayTurntable and a landing step,
 * which pays the prize and after a pause starts the next spin. `_curcount` holds the spins still
 * to play and drives the chain, and TurnEnd hands the button back so that a second tap closes the
 * dialog. Hiding empties the lists and runs the caller's callback.
 */
#include "battle/hud/choice/TurntableUI.h"

#include "engine/ui/RectTransform.h"

#include "core/log/BDebug.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/KeyValueRecords.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/hud/choice/ChooseSkillView.h"
#include "battle/hud/core/HudTemplate.h"
#include "battle/objects/MapEventSystem.h"
#include "battle/world/BattleManager.h"
#include "ui/effects/ParticlePlayData.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Quillmere::UI
{

namespace
{

using Click = ExtensionUtil::ClickCallback;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector2;

// With `localised` the text is a key for the label to look up, otherwise it is shown as given, as
// numbers need. A null label is skipped, so callers pass lookups on unchecked.
void SetText(TextRe* label, const std::string& text, bool localised = false)
{
    if (label != nullptr)
    {
        localised ? label->SetText(text) : label->SetTextNoLocalization(text);
    }
}

// Turns an object and sets it on a circle around its anchor, with 0 degrees at the top and
// negative angles running clockwise. At radius 100, 0 gives (0, 100) and -90 gives (100, 0). A
// radius of 0 leaves the position alone and only turns the object.
void Place(GameObject* object, float degrees, float radius)
{
    if (object == nullptr)
    {
        return;
    }
    object->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    // The UI lays rectangles out unturned, so the place on the rim is set as well.
    if (auto* rect = object->GetComponent<dm::engine::ui::RectTransform>(); rect != nullptr && radius > 0.0f)
    {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        rect->anchoredPosition = Vector2{-std::sin(r) * radius, std::cos(r) * radius};
    }
}

}  // namespace

// ---- Cells ----

void TurntableCellView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    transf_rotate = ExtensionUtil::FindGo(transf, "rotate");
    go_item = ExtensionUtil::FindGo(transf, "rotate/item");
    img_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "rotate/item/icon");
    txt_num = ExtensionUtil::FindComponent<TextRe>(transf, "rotate/item/txt_num");
    go_skill = ExtensionUtil::FindGo(transf, "rotate/skill");
    img_skill_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "rotate/skill/icon");
    txt_cur_level = ExtensionUtil::FindComponent<TextRe>(transf, "rotate/skill/level/cur_level/TextRe");
    txt_next_level = ExtensionUtil::FindComponent<TextRe>(transf, "rotate/skill/level/next_level/TextRe");
    go_got = ExtensionUtil::FindGo(transf, "got");
}

void TurntableCellView::Reset()
{
    MonoUtils::SetActive(go_got.Get(), false);
}

void TurntableCellView::SetAngle(float degrees, float radius)
{
    // Cells are reused between wheels, so the mark of an earlier win has to go before the cell is
    // placed.
    Reset();
    angle = degrees;
    Place(root.Get(), degrees, radius);
    if (GameObject* content = transf_rotate.Get())
    {
        // Turning the content back by the same angle keeps icon and text upright wherever the cell
        // sits on the rim.
        content->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -degrees});
    }
}

void TurntableCellView::SetContent(const WheelItem& item)
{
    // The type picks which half of the cell shows. An item of neither type hides both, yet the
    // cell itself is still turned on and keeps its place on the wheel.
    const bool series = item.type == ConstCfg::skillType();
    const bool reward = !series && item.type == ConstCfg::resourceType();
    MonoUtils::SetActive(go_skill.Get(), series);
    MonoUtils::SetActive(go_item.Get(), reward);
    if (series)
    {
        if (const SkillSeriesCfg* cfg = CfgMgr::GetSkillSeriesCfg(item.ID))
        {
            if (ImageRe* icon = img_skill_icon.Get())
            {
                KernoExt::SetSprite(*icon, cfg->icon);
            }
            const int owned = OwnedLevel(*cfg);
            SetText(txt_cur_level.Get(), std::to_string(owned));
            SetText(txt_next_level.Get(), std::to_string(owned + 1));
        }
    }
    else if (reward)
    {
        SetText(txt_num.Get(), "x" + std::to_string(item.count));
        // An item the table lacks still shows its count, but the icon stays as it was.
        if (const ItemCfg* cfg = CfgMgr::GetItemCfg(item.ID); cfg != nullptr && img_icon.Get() != nullptr)
        {
            KernoExt::SetSprite(*img_icon.Get(), cfg->icon);
        }
    }
    SetActive(true);
}

void TurntableCellView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
}

void TurntableCellView::Got()
{
    MonoUtils::SetActive(go_got.Get(), true);
}

bool TurntableCellView::IsGot() const
{
    return go_got && go_got->ActiveSelf();
}

void TurntableGotRewardView::Init(dm::engine::scene::Transform& transf)
{
    root = &transf.GetGameObject();
    img_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "icon");
    txt_name = ExtensionUtil::FindComponent<TextRe>(transf, "txt_num");
}

void TurntableGotRewardView::SetContent(const WheelItem& item)
{
    if (item.type == ConstCfg::skillType())
    {
        if (const SkillSeriesCfg* cfg = CfgMgr::GetSkillSeriesCfg(item.ID))
        {
            if (ImageRe* icon = img_icon.Get())
            {
                KernoExt::SetSprite(*icon, cfg->icon);
            }
            SetText(txt_name.Get(), std::string(cfg->nameKey), true);
        }
    }
    else
    {
        // Whatever is not a series is shown as an item with its count, without a test for the
        // resource type.
        SetText(txt_name.Get(), "x" + std::to_string(item.count));
        if (const ItemCfg* cfg = CfgMgr::GetItemCfg(item.ID); cfg != nullptr && img_icon.Get() != nullptr)
        {
            KernoExt::SetSprite(*img_icon.Get(), cfg->icon);
        }
    }
    filled = true;
    SetActive(true);
}

void TurntableGotRewardView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
    if (!active)
    {
        // `filled` goes back with the row, so a hidden entry does not count as holding a prize.
        filled = false;
    }
}

// ---- The wheel ----

void TurntableUI::Init(BaseWindow& win)
{
    HudDialog::Init(win);
    clickoutclose = false;
    big_effect = PartObject("big_effect");
    transf_pointer = PartObject("pointer");
    btn_turn = Part<ButtonRe>("btns/BtnOK");
    txt_btn_turn = Part<TextRe>("btns/BtnOK/TextRe");
    btn_close = Part<ButtonRe>("cloe_btn");
    txt_turnable_coun = Part<TextRe>("count/TextRe");
    tmep_cell = PartObject("cells/temp");
    tmep_gotreward = PartObject("gotrewards/tmep_gotreward");
    // Both templates are hidden, since SetUI shows copies of them made under the same parents.
    MonoUtils::SetActive(tmep_cell.Get(), false);
    MonoUtils::SetActive(tmep_gotreward.Get(), false);
}

void TurntableUI::Enter()
{
    HudDialog::Enter();
    ExtensionUtil::AddClickEvent(btn_turn.Get(), Click::Bind<&TurntableUI::OnClickTurnBtn>(this));
    ExtensionUtil::AddClickEvent(btn_close.Get(), Click::Bind<&TurntableUI::OnClickCloseBtn>(this));
    // The pointer starts from the top on each opening, where cell 0 lies.
    SetPointer(0.0f);
    // Decides what a tap on the turn button means: false starts the spins, true closes the dialog.
    // Enter is where it goes back to false, so a wheel must be opened anew to be played again.
    isTurn = false;
    MonoUtils::SetActive(btn_close.Get() != nullptr ? &btn_close->GetGameObject() : nullptr, true);
    if (ButtonRe* turn = btn_turn.Get())
    {
        turn->interactable = true;
    }
    SetText(txt_btn_turn.Get(), "LuckyWheel_Event_01", true);
    if (auto* effect = big_effect ? big_effect->GetComponent<Quillmere::Tool::ParticlePlayData>() : nullptr)
    {
        const auto* canvas = windowRoot.Get();
        // One above the window's own canvas, so that the particles draw over it; without a canvas
        // the order becomes 1.
        effect->SetSortingOrder((canvas != nullptr ? canvas->sortingOrder : 0) + 1);
    }
}

// The rim is measured on the parent of the cell template, from its shorter side: a 500 by 400 area
// gives 400 * 0.36 = 144. Without a template, parent or rectangle it is 0, and Place then only
// turns things.
float TurntableUI::Radius() const
{
    const auto* parent = tmep_cell ? tmep_cell->GetTransform().Parent() : nullptr;
    const GameObject* cells = parent != nullptr ? &parent->GetGameObject() : nullptr;
    const auto* rect = cells != nullptr ? cells->GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    return rect != nullptr ? std::min(rect->sizeDelta.x, rect->sizeDelta.y) * 0.36f : 0.0f;
}

void TurntableUI::SetPointer(float degrees)
{
    pointerAngle = degrees;
    // The pointer sits on an inner circle at 0.55 of the cells' radius, about 79 when that is 144.
    Place(transf_pointer.Get(), degrees, Radius() * 0.55f);
}

void TurntableUI::SetUI(const std::vector<GamePlay::TurntableSubData*>& items,
                        const std::vector<std::int32_t>& results, std::function<void()> callback)
{
    // Copying the values frees the wheel from the lifetime of the caller's data, as the spins read
    // the items long after this call. Null entries are dropped.
    std::vector<WheelItem> copy;
    for (const GamePlay::TurntableSubData* item : items)
    {
        if (item != nullptr)
        {
            copy.push_back({item->ID, item->type, item->count});
        }
    }
    SetUI(std::move(copy), results, std::move(callback));
}

void TurntableUI::SetUI(std::vector<WheelItem> items, std::vector<std::int32_t> results,
                        std::function<void()> callback)
{
    // The items must be in place before the results are checked, since their count is the limit.
    _items = std::move(items);
    // Each wheel turns alike for the same results, whatever wheels this process showed before.
    spinTurns_.Seed(kSpinSeed);
    _result.clear();
    for (const std::int32_t r : results)
    {
        // A winning cell must be one of the wheel's.
        if (r >= 0 && static_cast<std::size_t>(r) < _items.size())
        {
            _result.push_back(r);
        }
        else
        {
            BDebug::LogWarning("TurntableUI: winning cell " + std::to_string(r) + " is not on a wheel of " +
                               std::to_string(_items.size()));
        }
    }
    // Dropped results are not counted, so the label, the effect and the number of spins agree with
    // what will be played.
    _curcount = static_cast<std::int32_t>(_result.size());
    _callback = std::move(callback);
    SetText(txt_turnable_coun.Get(), "x" + std::to_string(_result.size()));
    MonoUtils::SetActive(big_effect.Get(), _result.size() > 1);
    // Eight items give 45 degrees a cell; the empty wheel is kept apart to avoid dividing by zero.
    _itemangle = _items.empty() ? 0.0f : 360.0f / static_cast<float>(_items.size());
    const float radius = Radius();
    for (std::size_t i = 0; i < _items.size(); ++i)
    {
        if (cellviews.size() <= i)
        {
            GameObject* made =
                tmep_cell ? HudTemplate::Copy(*tmep_cell, *tmep_cell->GetTransform().Parent()) : nullptr;
            if (made == nullptr)
            {
                // When copying fails the wheel has fewer cells than items, which is why the
                // landing step checks the index against `cellviews` as well.
                break;
            }
            auto cell = std::make_unique<TurntableCellView>();
            cell->Init(made->GetTransform());
            cellviews.push_back(std::move(cell));
        }
        // Negative angles lay the cells out clockwise: with eight items cell 2 stands at -90, on
        // the right. SpinEnd uses the same rule to find a cell, so the two must change together.
        cellviews[i]->SetAngle(-(_itemangle * static_cast<float>(i)), radius);
        cellviews[i]->SetContent(_items[i]);
    }
    for (std::size_t i = _items.size(); i < cellviews.size(); ++i)
    {
        // Cells left from a larger wheel are hidden, not destroyed.
        cellviews[i]->SetActive(false);
    }
    while (gotrewardviews.size() < _result.size() && tmep_gotreward)
    {
        GameObject* made = HudTemplate::Copy(*tmep_gotreward, *tmep_gotreward->GetTransform().Parent());
        if (made == nullptr)
        {
            break;
        }
        auto entry = std::make_unique<TurntableGotRewardView>();
        entry->Init(made->GetTransform());
        // Entries wait hidden until their spin lands, so the prizes are not given away beforehand.
        entry->SetActive(false);
        gotrewardviews.push_back(std::move(entry));
    }
    if (_result.empty())
    {
        // Nothing to play: the player can only close it.
        if (ButtonRe* turn = btn_turn.Get())
        {
            turn->interactable = false;
        }
    }
}

std::size_t TurntableUI::ShownCells() const
{
    std::size_t n = 0;
    for (const auto& cell : cellviews)
    {
        n += cell->root && cell->root->ActiveSelf() ? 1 : 0;
    }
    return n;
}

void TurntableUI::OnClickTurnBtn()
{
    ButtonRe* turn = btn_turn.Get();
    // The button is disabled while the spins run, and a click that arrives all the same is ignored
    // here.
    if (turn != nullptr && !turn->interactable)
    {
        return;
    }
    if (!isTurn)
    {
        if (_result.empty())
        {
            return;
        }
        // The close button stays away for the rest of this opening; Enter brings it back.
        MonoUtils::SetActive(btn_close.Get() != nullptr ? &btn_close->GetGameObject() : nullptr, false);
        isTurn = true;
        if (turn != nullptr)
        {
            turn->interactable = false;
        }
        SetText(txt_btn_turn.Get(), "MENU_OK", true);
        TurnNext();
        return;
    }
    // Reached by the tap after the last spin. The report has to come before Close, because Hiding
    // clears both lists.
    if (onTrack)
    {
        onTrack(_items, _result);
    }
    Close();
}

void TurntableUI::OnClickCloseBtn()
{
    Close();
}

void TurntableUI::Close()
{
    CloseByName(UINAME);
}

void TurntableUI::TurnNext()
{
    // Taking one off before indexing plays the results from last to first: with {1, 4} the first
    // spin lands on cell 4, the second on cell 1.
    if (_curcount < 1)
    {
        TurnEnd();
        return;
    }
    --_curcount;
    PlayTurntable(_result[static_cast<std::size_t>(_curcount)]);
}

void TurntableUI::PlayTurntable(std::int32_t e)
{
    // `turns` replaces the seeded draw when it is set. The number of full turns affects the look
    // alone, not the cell reached.
    const std::int32_t r = turns ? turns() : spinTurns_.Range(4, 6);
    const float spins = static_cast<float>(r) * 360.0f;
    // The pointer looks the same at its angle mod 360; a spin from there always turns forward.
    SetPointer(std::fmod(pointerAngle, 360.0f));
    // SpinEnd counts from the wrapped angle too, so the tween must start there. From an unwrapped
    // -1845, a spin of four turns back to the same cell would end at -45 - 1440 = -1485, and the
    // pointer would run backwards.
    const float end = SpinEnd(pointerAngle, _itemangle, e, r);
    auto landed = [this, spins, e]
    {
        BDebug::Log("--随机旋转了 " + std::to_string(static_cast<int>(spins)) + " --停在第 " +
                    std::to_string(e) + " 个格子上");
        if (static_cast<std::size_t>(e) < cellviews.size())
        {
            cellviews[static_cast<std::size_t>(e)]->Got();
        }
        // The prize is paid as the pointer lands, spin by spin, not when the dialog closes.
        Grant(_items[static_cast<std::size_t>(e)]);
        // `_curcount` was already lowered for this spin, so three results fill the entries in
        // order: 3 - 2 - 1 = 0, then 1, then 2.
        const auto entry =
            static_cast<std::size_t>(static_cast<std::int32_t>(_result.size()) - _curcount - 1);
        if (entry < gotrewardviews.size())
        {
            gotrewardviews[entry]->SetContent(_items[static_cast<std::size_t>(e)]);
        }
        // The pause lets the prize be seen; after it the chain goes on or, with no spin left,
        // frees the button.
        Later(kPauseSeconds, [this] { _curcount < 1 ? TurnEnd() : TurnNext(); });
    };
    dm::engine::loop::TweenManager* tweens = Quillmere::Core::SceneWorld::Tweens();
    if (tweens == nullptr)
    {
        // Without a tween manager the pointer jumps to its end and lands in the same way, so the
        // prize is still paid and the chain continues.
        SetPointer(end);
        landed();
        return;
    }
    // From the pointer's place through every full turn, not the short way.
    tweens->To([this] { return pointerAngle; }, [this](float a) { SetPointer(a); }, end,
               {.target = this,
                .duration = kSpinSeconds,
                .ease = dm::engine::loop::Ease::InOutCubic,
                .unscaled = true,
                .onComplete = landed});
}

// Gives the final angle of a spin that goes clockwise, which means downwards, to the cell at
// -itemAngle * index. From -90 with 45 degree cells, index 3 and four turns, the target is -135,
// the way 45 and the end -90 - 1440 - 45 = -1575, which is -135 after whole turns are taken off.
float TurntableUI::SpinEnd(float from, float itemAngle, std::int32_t index, std::int32_t fullTurns)
{
    const float start = std::fmod(from, 360.0f);
    const float target = -itemAngle * static_cast<float>(index);
    float way = std::fmod(start - target, 360.0f);
    // std::fmod keeps the sign of its first argument, so a target behind the pointer gives a
    // negative way. From -90 to cell 1 at -45 it is -45, made 315 to go on round instead of
    // turning back.
    if (way < 0.0f)
    {
        way += 360.0f;
    }
    return start - static_cast<float>(fullTurns) * 360.0f - way;
}

void TurntableUI::TurnEnd()
{
    if (ButtonRe* turn = btn_turn.Get())
    {
        // `isTurn` stays true, so the next tap closes the dialog instead of spinning again.
        turn->interactable = true;
    }
}

void TurntableUI::Grant(const WheelItem& item)
{
    // A set `onGrant` takes over the payment entirely; the battle is not touched as well.
    if (onGrant)
    {
        onGrant(item);
        return;
    }
    // With no battle bound there is nobody to pay, and the wheel plays on without granting.
    if (GamePlay::BattleContext::Bound() == nullptr)
    {
        return;
    }
    if (item.type == ConstCfg::skillType())
    {
        if (GamePlay::Actor* hero = BattleManager::mPlayer())
        {
            GamePlay::BattleUtil::GainSkill(*hero, item.ID);
        }
    }
    else if (item.type == ConstCfg::resourceType())
    {
        // A series goes straight to the hero, while a resource is sent as a message with its id
        // and count for the bus's listeners to handle.
        GamePlay::BattleBus::Current().Send<IntKeyValue>(GamePlay::BattleConst::TURNABLE_ENCOUNT_REWARD,
                                                         IntKeyValue{item.ID, item.count});
    }
}

void TurntableUI::HideGotRewards()
{
    for (auto& entry : gotrewardviews)
    {
        entry->SetActive(false);
    }
}

void TurntableUI::Hiding()
{
    // Comes before the lists are cleared, because the spin steps read `_result` and `_items` by
    // index.
    DropCalls();
    _result.clear();
    _items.clear();
    // The callback is moved to a local and the member emptied before the call, so it runs once
    // even if it leads back here, and it may set up a new one. It runs on closing without a spin
    // too.
    if (std::function<void()> callback = std::move(_callback))
    {
        _callback = {};
        callback();
    }
    ExtensionUtil::RemoveClickEvent(btn_turn.Get(), Click::Bind<&TurntableUI::OnClickTurnBtn>(this));
    ExtensionUtil::RemoveClickEvent(btn_close.Get(), Click::Bind<&TurntableUI::OnClickCloseBtn>(this));
    HideGotRewards();
    HudDialog::Hiding();
}

void TurntableUI::Destroy()
{
    // Empty pools make the next SetUI copy cells and entries afresh instead of reusing those of
    // this window.
    cellviews.clear();
    gotrewardviews.clear();
    transf_pointer = {};
    btn_turn = {};
    tmep_cell = {};
    HudDialog::Destroy();
}

}  // namespace Quillmere::UI
