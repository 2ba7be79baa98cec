/*
 * Fills two kinds of view for powerup choices: a clickable card that compares the owned level with
 * the next, and an entry that shows either a series or an item. Both find their widgets by child
 * name in Init and test each reference before use, so a layout lacking a child just leaves that
 * part unfilled. Owned levels are read from the local hero when content is set, so a view must be
 * filled again after the hero gains a level.
 */
#include "battle/hud/choice/ChooseSkillView.h"

#include "core/pools/ResourceObjectPool.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include "tables/define/GlobleDefineItems.h"

#include "battle/entity/BattleExtension.h"
#include "battle/entity/ISkillMgr.h"
#include "battle/world/BattleManager.h"

namespace Quillmere::UI
{

using Quillmere::Define::GlobleDefine;

int OwnedLevel(const SkillSeriesCfg& cfg)
{
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    const GamePlay::Skill* skill =
        hero != nullptr ? GamePlay::BattleExtension::FindSkillByID(*hero, cfg.ID) : nullptr;
    return skill != nullptr ? skill->level : 0;
}

// The level described is the one the choice would lead to: owned at 2 describes level 3, and not
// owned counts as 0 and describes level 1.
std::string ChoiceDescription(const SkillSeriesCfg& cfg)
{
    return GamePlay::BattleExtension::PowerupDesc(&cfg, OwnedLevel(cfg) + 1);
}

// The strings are child paths in the layout, so renaming a child there without changing it here
// leaves that reference empty.
void ChooseSkillView::Init(dm::engine::scene::Transform& transf,
                           std::function<void(const SkillSeriesCfg*)> onclick)
{
    root = &transf.GetGameObject();
    _onclick = std::move(onclick);
    btn = ExtensionUtil::FindComponent<ButtonRe>(transf, "bg");
    txt_name = ExtensionUtil::FindComponent<TextRe>(transf, "name");
    img_icon_gear = ExtensionUtil::FindComponent<ImageRe>(transf, "skil_bg");
    img_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "icon");
    txt_des = ExtensionUtil::FindComponent<TextRe>(transf, "description");
    img_type_bg = ExtensionUtil::FindComponent<ImageRe>(transf, "type_bg");
    img_type_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "type_bg/type_icon");
    txt_cur_level = ExtensionUtil::FindComponent<TextRe>(transf, "cur_level/TextRe");
    txt_next_level = ExtensionUtil::FindComponent<TextRe>(transf, "next_level/TextRe");
    txt_tag = ExtensionUtil::FindComponent<TextRe>(transf, "tag");
    // The listener is bound to this object's address, so the card must stay in place until Cleanup
    // removes it.
    ExtensionUtil::AddClickEvent(btn.Get(),
                                 ExtensionUtil::ClickCallback::Bind<&ChooseSkillView::OnClick>(this));
}

// Types 1 and 2 share one text key; any other type gives an empty tag.
std::string ChooseSkillView::TagStr(int recommendType)
{
    return recommendType == 1 || recommendType == 2 ? "MENU_RECOMMEND" : "";
}

void ChooseSkillView::SetContent(const SkillSeriesCfg* cfg, int recommendType)
{
    // Stored even when null, so a later click passes null to the callback. In that case the
    // widgets and the visibility stay as they were.
    _cfg = cfg;
    if (cfg == nullptr)
    {
        return;
    }
    const auto colour = GlobleDefine::GetSkillColor(cfg->skillColor);
    if (ImageRe* icon = img_icon.Get())
    {
        KernoExt::SetSprite(*icon, cfg->icon);
        icon->color = colour;
    }
    if (ImageRe* gear = img_icon_gear.Get())
    {
        gear->color = colour;
    }
    if (ImageRe* bg = img_type_bg.Get())
    {
        KernoExt::SetSprite(
            *bg, GlobleDefine::GetSkillTypeBG(static_cast<Quillmere::Define::SkillColor>(cfg->skillColor)));
    }
    if (ImageRe* icon = img_type_icon.Get())
    {
        KernoExt::SetSprite(*icon, GlobleDefine::GetSkillTypeIcon(
                                       static_cast<Quillmere::Define::SkillColor>(cfg->skillColor)));
    }
    if (TextRe* name = txt_name.Get())
    {
        name->SetText(std::string(cfg->nameKey));
    }
    const GamePlay::Actor* hero = BattleManager::mPlayer();
    const bool owned = hero != nullptr && GamePlay::BattleExtension::FindSkillByID(*hero, cfg->ID) != nullptr;
    // A series not yet owned gets its own tag whatever the recommendation. Not owned shows levels
    // 0 and 1; owned at level 2 with recommendType 1 shows "MENU_RECOMMEND" with levels 2 and 3.
    const std::string tag = owned ? TagStr(recommendType) : std::string("Skill_Tip_01");
    const int level = owned ? OwnedLevel(*cfg) : 0;
    if (TextRe* text = txt_tag.Get())
    {
        // Text keys go through SetText, while numbers and finished descriptions go through
        // SetTextNoLocalization.
        text->SetText(tag);
    }
    if (TextRe* text = txt_cur_level.Get())
    {
        text->SetTextNoLocalization(std::to_string(level));
    }
    if (TextRe* text = txt_next_level.Get())
    {
        text->SetTextNoLocalization(std::to_string(level + 1));
    }
    if (TextRe* text = txt_des.Get())
    {
        text->SetTextNoLocalization(GamePlay::BattleExtension::PowerupDesc(cfg, level + 1));
    }
    // Shown last, so a hidden card appears with its new content already in place.
    SetActive(true);
}

void ChooseSkillView::SetActive(bool active)
{
    MonoUtils::SetActive(root.Get(), active);
}

void ChooseSkillView::OnClick()
{
    if (_onclick)
    {
        _onclick(_cfg);
    }
}

void ChooseSkillView::Cleanup()
{
    // The listener is removed while btn still refers to the button, with the same method and
    // object as in Init. Were btn cleared first, the button would keep a callback to a card that
    // is back in its pool.
    if (ButtonRe* button = btn.Get())
    {
        ExtensionUtil::RemoveClickEvent(button,
                                        ExtensionUtil::ClickCallback::Bind<&ChooseSkillView::OnClick>(this));
    }
    root = {};
    btn = {};
    txt_name = {};
    img_icon_gear = {};
    img_icon = {};
    txt_des = {};
    img_type_bg = {};
    img_type_icon = {};
    txt_cur_level = {};
    txt_next_level = {};
    txt_tag = {};
    // Dropping the callback also releases whatever it captured, so a pooled card does not keep its
    // former owner's objects alive.
    _onclick = {};
    _cfg = nullptr;
    IPoolObject::Cleanup();
}

ChooseRewardView::~ChooseRewardView()
{
    // The cell is null when Init did not run or found no "CompoundItemView" child. Copying is
    // deleted, so one cell is not handed back by two views.
    if (itemview)
    {
        Quillmere::Resource::ObjectPool<CompoundItemView>::Recycle(std::move(itemview));
    }
}

void ChooseRewardView::Init(dm::engine::scene::Transform& transf)
{
    // A cell already held is kept, so a repeated Init does not take a second one from the pool.
    if (!itemview)
    {
        if (dm::engine::scene::Transform* cell = transf.Find("CompoundItemView"))
        {
            itemview = Quillmere::Resource::ObjectPool<CompoundItemView>::GetObj();
            itemview->Init(*cell);
        }
    }
    btn = ExtensionUtil::FindComponent<ButtonRe>(transf, "btn");
    name_bg = ExtensionUtil::FindComponent<ImageRe>(transf, "name_bg");
    name_txt = ExtensionUtil::FindComponent<TextRe>(transf, "name_bg/name");
    skill = ExtensionUtil::FindGo(transf, "skil");
    skill_bg = ExtensionUtil::FindComponent<ImageRe>(transf, "skil");
    skill_icon = ExtensionUtil::FindComponent<ImageRe>(transf, "skil/icon");
    des_txt = ExtensionUtil::FindComponent<TextRe>(transf, "description");
    pfx = ExtensionUtil::FindComponent<Quillmere::Tool::ParticlePlayData>(transf,
                                                                          "Effect_UI_EncounterUI_sweep");
}

void ChooseRewardView::SetPfxSort(bool show, int sortingOrder)
{
    Quillmere::Tool::ParticlePlayData* effect = pfx.Get();
    if (effect == nullptr)
    {
        return;
    }
    effect->GetGameObject().SetActive(show);
    // A window at sorting order 20 puts the effect at 21. When hiding, the order is left alone, as
    // the next show sets it again.
    if (show)
    {
        effect->SetSortingOrder(sortingOrder + 1);
    }
}

void ChooseRewardView::SetContent(const SkillSeriesCfg* cfg)
{
    if (ButtonRe* button = btn.Get())
    {
        // Only this entry point switches the button off. SetSkill and SetItem leave it as it is,
        // so a view that should stay clickable is filled through them directly.
        button->interactable = false;
    }
    SetSkill(cfg);
}

void ChooseRewardView::SetSkill(const SkillSeriesCfg* cfg)
{
    shown_ = cfg;
    // The two forms exclude each other: SetSkill shows the skill part and hides the item cell, and
    // SetItem does the reverse. A view can therefore switch between them without a reset.
    MonoUtils::SetActive(skill.Get(), true);
    if (itemview)
    {
        itemview->SetShow(false);
    }
    // With null, Shown() answers null and the skill part is visible, but its icon and texts are
    // not touched.
    if (cfg == nullptr)
    {
        return;
    }
    if (ImageRe* frame = skill_bg.Get())
    {
        KernoExt::SetSprite(*frame, GlobleDefine::GetSkillBG(cfg->skillColor));
    }
    if (ImageRe* icon = skill_icon.Get())
    {
        KernoExt::SetSprite(*icon, cfg->icon);
    }
    if (TextRe* name = name_txt.Get())
    {
        name->SetText(std::string(cfg->nameKey));
    }
    if (ImageRe* plate = name_bg.Get())
    {
        plate->color = GlobleDefine::GetSkillColor(cfg->skillColor);
    }
    if (TextRe* text = des_txt.Get())
    {
        text->SetTextNoLocalization(ChoiceDescription(*cfg));
    }
}

void ChooseRewardView::SetItem(const ItemCfg& cfg, bool tips)
{
    // The item form clears the series, so Shown() returns null while an item is displayed.
    shown_ = nullptr;
    MonoUtils::SetActive(skill.Get(), false);
    if (itemview)
    {
        itemview->SetShow(true);
        // The cell receives the item's ID and looks after its own display; only the plate, name
        // and description are filled here.
        itemview->ShowItem(cfg.ID, tips);
    }
    if (ImageRe* plate = name_bg.Get())
    {
        plate->color = GlobleDefine::GetSkillColor(Quillmere::Define::SkillColor::None);
    }
    using Quillmere::Define::GlobleDefineItems;
    if (TextRe* text = des_txt.Get())
    {
        text->SetTextNoLocalization(GlobleDefineItems::ItemDesc(cfg));
    }
    if (TextRe* name = name_txt.Get())
    {
        name->SetTextNoLocalization(GlobleDefineItems::ItemName(cfg));
    }
}

}  // namespace Quillmere::UI
