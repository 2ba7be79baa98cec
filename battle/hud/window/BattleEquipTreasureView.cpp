#include "battle/hud/window/BattleEquipTreasureView.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "battle/entity/BattleExtension.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/core/HudTemplate.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"

#include "generated/tables/CfgMgr.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;

// ---- TreasureView ----

std::string TreasureView::StarSprite(int slot, int star, int slots, int maxLevel)
{
    if (star == maxLevel)
    {
        return slots < star ? "stars03" : "stars02";
    }
    const int full = slots > 0 ? star / slots : 0;
    const int rest = star - full * slots;
    if (slot < rest)
    {
        return full > 0 ? "stars03" : "stars02";
    }
    return full > 0 ? "stars02" : "stars01";
}

void TreasureView::Init(Transform& t)
{
    view = &t.GetGameObject();
    quality = ExtensionUtil::FindComponent<ImageRe>(t, "quality");
    icon = ExtensionUtil::FindComponent<ImageRe>(t, "icon");
    star_parent = ExtensionUtil::FindGo(t, "star_parent");
    starPool.clear();
    if (GameObject* stars = star_parent.Get())
    {
        for (Transform* child : stars->GetTransform().Children())
        {
            starPool.emplace_back(child->GetGameObject().GetComponent<ImageRe>());
        }
    }
}

void TreasureView::ShowTreasureInfo(const TreasureCfg& cfg, std::int32_t star)
{
    treasureId = cfg.ID;
    if (ImageRe* frame = quality.Get())
    {
        MonoUtils::SetActive(frame, true);
        KernoExt::SetSprite(*frame, "quality" + std::to_string(cfg.tier));
    }
    if (ImageRe* image = icon.Get())
    {
        KernoExt::SetSprite(*image, cfg.treasureIcon);
    }
    GameObject* stars = star_parent.Get();
    // A row without star slots shows none (the count would divide by zero).
    if (star < cfg.initialStar || cfg.maxStartDisp <= 0 || stars == nullptr)
    {
        MonoUtils::SetActive(stars, false);
        return;
    }
    const int slots = cfg.maxStartDisp;
    for (int j = 0; j < slots; ++j)
    {
        if (static_cast<int>(starPool.size()) <= j)
        {
            ImageRe* first = !starPool.empty() ? starPool.front().Get() : nullptr;
            GameObject* made =
                first != nullptr ? HudTemplate::Copy(first->GetGameObject(), stars->GetTransform()) : nullptr;
            if (made == nullptr)
            {
                break;
            }
            starPool.emplace_back(made->GetComponent<ImageRe>());
        }
        if (ImageRe* image = starPool[static_cast<std::size_t>(j)].Get())
        {
            KernoExt::SetSprite(*image, StarSprite(j, star, slots, cfg.maxLevel));
            MonoUtils::SetActive(image, true);
        }
    }
    for (std::size_t j = static_cast<std::size_t>(slots); j < starPool.size(); ++j)
    {
        MonoUtils::SetActive(starPool[j].Get(), false);
    }
    MonoUtils::SetActive(stars, true);
}

void TreasureView::SetShow(bool show)
{
    MonoUtils::SetActive(view.Get(), show);
}

void TreasureView::Cleanup()
{
    starPool.clear();
    view = {};
    quality = {};
    icon = {};
    star_parent = {};
    treasureId = 0;
    IPoolObject::Cleanup();
}

// ---- TreasureInfoView ----

void TreasureInfoView::Init(Transform& t)
{
    root = &t.GetGameObject().GetOrAddComponent<dm::engine::ui::RectTransform>();
    tview = ExtensionUtil::FindGo(t, "TreasureView");
    txt_skill = ExtensionUtil::FindComponent<TextRe>(t, "TextRe");
    treasureview = Quillmere::Resource::ObjectPool<TreasureView>::GetObj();
    if (GameObject* v = tview.Get())
    {
        treasureview->Init(v->GetTransform());
    }
}

void TreasureInfoView::SetContent(const std::array<std::int32_t, 3>& entry, float x, float y)
{
    if (auto* rect = root.Get())
    {
        rect->anchoredPosition = {x, y};
    }
    if (const TreasureCfg* cfg = CfgMgr::GetTreasureCfg(entry[0]); cfg != nullptr && treasureview)
    {
        treasureview->ShowTreasureInfo(*cfg, entry[1]);
    }
    SetActive(true);
    if (TextRe* text = txt_skill.Get())
    {
        const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(entry[2]);
        text->SetTextNoLocalization(
            series != nullptr ? GamePlay::BattleExtension::PowerupDesc(series, entry[1]) : std::string());
    }
}

void TreasureInfoView::SetActive(bool active)
{
    if (auto* rect = root.Get())
    {
        MonoUtils::SetActive(&rect->GetGameObject(), active);
    }
}

void TreasureInfoView::Cleanup()
{
    Quillmere::Resource::ObjectPool<TreasureView>::Recycle(std::move(treasureview));
    treasureview.reset();
    root = {};
    tview = {};
    txt_skill = {};
    IPoolObject::Cleanup();
}

// ---- BattleEquipTreasureView ----

std::vector<std::array<std::int32_t, 3>> BattleEquipTreasureView::Equipped()
{
    GamePlay::Actor* hero = HudReads::LocalPlayer();
    GamePlay::World::GameWorld* world = HudReads::World();
    const auto* data = hero != nullptr && world != nullptr && world->playerControl
                           ? world->playerControl->StaticData(*hero)
                           : nullptr;
    return data != nullptr ? data->equipTreasure : std::vector<std::array<std::int32_t, 3>>{};
}

void BattleEquipTreasureView::Init(Transform& t)
{
    root = &t.GetGameObject();
    obj_cloesed = ExtensionUtil::FindGo(t, "closed");
    btn_switch = ExtensionUtil::FindComponent<ButtonRe>(t, "switch_btn");
    obj_opening = ExtensionUtil::FindGo(t, "open");
    btn_cloes = ExtensionUtil::FindComponent<ButtonRe>(t, "open/close");
    group = ExtensionUtil::FindComponent<dm::engine::ui::RectTransform>(t, "open/bg");
    temp = ExtensionUtil::FindGo(t, "open/bg/item");
    treasureview = Quillmere::Resource::ObjectPool<TreasureView>::GetObj();
    if (Transform* closed = t.Find("TreasureView"))
    {
        treasureview->Init(*closed);
    }
}

void BattleEquipTreasureView::Enter()
{
    AddEvent();
    UnFreeze();
}

void BattleEquipTreasureView::AddEvent()
{
    RemoveEvent();
    hooked_ = true;
    ExtensionUtil::AddClickEvent(
        btn_switch.Get(),
        ExtensionUtil::ClickCallback::Bind<&BattleEquipTreasureView::OnClickSwitchBtn>(this));
    ExtensionUtil::AddClickEvent(
        btn_cloes.Get(), ExtensionUtil::ClickCallback::Bind<&BattleEquipTreasureView::OnClickCloseBtn>(this));
}

void BattleEquipTreasureView::RemoveEvent()
{
    if (!hooked_)
    {
        return;
    }
    hooked_ = false;
    ExtensionUtil::RemoveClickEvent(
        btn_switch.Get(),
        ExtensionUtil::ClickCallback::Bind<&BattleEquipTreasureView::OnClickSwitchBtn>(this));
    ExtensionUtil::RemoveClickEvent(
        btn_cloes.Get(), ExtensionUtil::ClickCallback::Bind<&BattleEquipTreasureView::OnClickCloseBtn>(this));
}

void BattleEquipTreasureView::SetUI()
{
    const auto treasures = Equipped();
    if (treasures.empty())
    {
        MonoUtils::SetActive(root.Get(), false);
        return;
    }
    MonoUtils::SetActive(root.Get(), true);
    OnClickCloseBtn();
    if (const TreasureCfg* cfg = CfgMgr::GetTreasureCfg(treasures.front()[0]); cfg != nullptr && treasureview)
    {
        treasureview->ShowTreasureInfo(*cfg, treasures.front()[1]);
    }
}

void BattleEquipTreasureView::OnClickCloseBtn()
{
    MonoUtils::SetActive(obj_cloesed.Get(), true);
    MonoUtils::SetActive(obj_opening.Get(), false);
}

void BattleEquipTreasureView::OnClickSwitchBtn()
{
    const GameObject* closed = obj_cloesed.Get();
    if (closed != nullptr && closed->ActiveSelf())
    {
        OnClickOpenBtn();
    }
    else
    {
        OnClickCloseBtn();
    }
}

void BattleEquipTreasureView::OnClickOpenBtn()
{
    MonoUtils::SetActive(obj_cloesed.Get(), false);
    MonoUtils::SetActive(obj_opening.Get(), true);
    const auto treasures = Equipped();
    auto* bg = group.Get();
    for (std::size_t j = 0; j < treasures.size(); ++j)
    {
        if (treasureinfoviews.size() <= j)
        {
            GameObject* made = temp && bg != nullptr ? HudTemplate::Copy(*temp, bg->GetTransform()) : nullptr;
            if (made == nullptr)
            {
                break;
            }
            auto row = Quillmere::Resource::ObjectPool<TreasureInfoView>::GetObj();
            row->Init(made->GetTransform());
            treasureinfoviews.push_back(std::move(row));
        }
        treasureinfoviews[j]->SetContent(treasures[j], 0.0f, -CELL_HIGHT * static_cast<float>(j));
    }
    if (bg != nullptr)
    {
        bg->sizeDelta = {kListWidth, CELL_HIGHT * static_cast<float>(treasures.size())};
    }
    for (std::size_t j = treasures.size(); j < treasureinfoviews.size(); ++j)
    {
        treasureinfoviews[j]->SetActive(false);
    }
}

void BattleEquipTreasureView::Freeze()
{
    MonoUtils::SetActive(root.Get(), false);
}

void BattleEquipTreasureView::UnFreeze()
{
    MonoUtils::SetActive(root.Get(), true);
}

void BattleEquipTreasureView::Hiding()
{
    RemoveEvent();
}

void BattleEquipTreasureView::Cleanup()
{
    RemoveEvent();
    for (auto& row : treasureinfoviews)
    {
        Quillmere::Resource::ObjectPool<TreasureInfoView>::Recycle(std::move(row));
    }
    treasureinfoviews.clear();
    Quillmere::Resource::ObjectPool<TreasureView>::Recycle(std::move(treasureview));
    treasureview.reset();
    root = {};
    obj_cloesed = {};
    btn_switch = {};
    obj_opening = {};
    btn_cloes = {};
    group = {};
    temp = {};
    IPoolObject::Cleanup();
}

}  // namespace Quillmere::UI
