/*
 * Shows one hero's picture under a parent node and keeps the state that belongs to it: config row,
 * last trigger, disc equipment and appearance effects. The SetCharacter overloads narrow from hero
 * data to model id to config row, and the last one swaps the picture. Init has to supply the
 * parent first. Much of the rest depends on `character`: triggers, equipment and the appearance
 * are ignored while it is null. RecycleCharacter undoes it all and runs both before a swap and in
 * Cleanup.
 */
#include "lobby/base/widgets/ILCharacterView.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/SceneWorld.h"
#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"
#include "core/util/UtilText.h"

#include "lobby/base/views/ILModelReads.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILRecords.h"

#include <cmath>
#include <numbers>

namespace Quillmere::UI
{

namespace
{

using dm::engine::scene::GameObject;

// Built once on the first call. The transparent comparator lets a string_view be looked up without
// building a key, and the views in the rows point at string literals, so copies of a row stay
// valid.
const std::map<std::string_view, std::vector<ILCharacterView::EffectRow>, std::less<>>& EffectTable()
{
    static const std::map<std::string_view, std::vector<ILCharacterView::EffectRow>, std::less<>> table{
        {"JingLing",
         {{"Effect_Lead_JingLing_daiji", "", false, true},
          {"Effect_Lead_JingLing_Left_wing", "W/Bone_wing_L_root_1/Bone_wing_L_root_2/Bone_wing_L_H", true,
           false},
          {"Effect_Lead_JingLing_Left_wing01", "W/Bone_wing_L_root_1/Bone_wing_L_root_2/Bone_wing_L_L", true,
           false},
          {"Effect_Lead_JingLing_Left_wing02", "W/Bone_wing_L_root_1/Bone_wing_L_root_2/Bone_wing_L_M", true,
           false},
          {"Effect_Lead_JingLing_Right_wing", "W/Bone_wing_R_root_1/Bone_wing_R_root_2/Bone_wing_R_H", true,
           false},
          {"Effect_Lead_JingLing_Right_wing01", "W/Bone_wing_R_root_1/Bone_wing_R_root_2/Bone_wing_R_L", true,
           false},
          {"Effect_Lead_JingLing_Right_wing02", "W/Bone_wing_R_root_1/Bone_wing_R_root_2/Bone_wing_R_M", true,
           false}}},
        {"RenZu",
         {{"Effect_Lead_RenZu_Debut", "", false, true},
          {"Effect_Lead_RenZu_XiShou_Debut", "joint:RightHand", true, false},
          {"Effect_Lead_RenZu_Debut_Weapon", "joint:RightWeapon", true, false}}},
        {"MoRenZhanShi",
         {{"Effect_Lead_MoRenZhanShi_Debut", "", false, true},
          {"Effect_Lead_MoRenZhanShi_debut_Boom", "", false, true},
          {"Effect_Lead_MoRenZhanShi_Weapon_debut", "joint:RightWeapon", true, false}}},
        {"YaoZu",
         {{"Effect_Lead_YaoZu_Debut", "", false, true},
          {"Effect_Lead_YaoZu_Weapon_Debut", "joint:RightWeapon", true, false}}},
        {"BanShen",
         {{"Effect_Lead_BanShen_Debut", "", false, true},
          {"Effect_Lead_BanShen_Buff", "Bone_huan/parts_01", true, false},
          {"Effect_Lead_BanShen_weapon_buff", "Dummy_weapon/BanShen_arms_01", true, false}}},
        {"BingXueZu", {{"Effect_Lead_BingXueZu_Debut", "", false, true}}},
        {"ManZu", {{"Effect_Lead_ManZu_Debut", "", false, true}}},
        {"MoZu", {{"Effect_Lead_MoZu_Debut", "Dummy_saoba/Bone_saoba_root1", true, false}}},
    };
    return table;
}

}  // namespace

const dm::engine::scene::Quaternion ILCharacterView::MODEL_ANGLE =
    dm::engine::scene::Quaternion::Euler(85.0f, 0.0f, 90.0f);

// Returns a copy, so a caller can't change the shared table.
std::vector<ILCharacterView::EffectRow> ILCharacterView::EffectsOf(std::string_view resource)
{
    const auto& table = EffectTable();
    const auto it = table.find(resource);
    return it != table.end() ? it->second : std::vector<EffectRow>{};
}

ILCharacterView::~ILCharacterView() = default;

void ILCharacterView::Init(GameObject* parent)
{
    characterParent = parent;
}

void ILCharacterView::SetCharacter(const ILCharacterData* cdata)
{
    if (cdata == nullptr)
    {
        return;
    }
    const std::int32_t model = ILHeroReads::Get().FactsOf(*cdata).modelId;
    // The shown model is stopped here because the id overload would go on to RestoreEquipment and
    // replace the current disc with the row's default.
    if (model != modelID)
    {
        SetCharacter(model);
    }
}

void ILCharacterView::SetCharacter(std::int32_t modelId)
{
    const ILCharacterCfg* row = ILCfgMgr::GetILCharacterCfg(modelId);
    if (row == nullptr)
    {
        return;
    }
    SetCharacter(row);
    // The picture has to be set first: RestoreEquipment ignores a view without one, and DiscCount
    // looks up the modelID that the call above has just stored.
    RestoreEquipment(row->defaultDiscID, DiscCount());
}

void ILCharacterView::SetCharacter(const ILCharacterCfg* ccfg)
{
    if (ccfg == nullptr || ccfg->ID == modelID)
    {
        return;
    }
    if (modelID > 0)
    {
        // The old hero must go before the new fields are set, as recycling clears cfg and modelID
        // too.
        RecycleCharacter();
    }
    cfg = ccfg;
    modelID = ccfg->ID;
    picture_.Show(characterParent.Get(), ccfg->spriteName,
                  static_cast<float>(Util::RoundClip4(ccfg->resourceSize)));
    // Caches the picture's node; the other methods test this reference to learn whether a model is
    // shown.
    character = picture_.Get();
    ResetTrigger("Idle");
}

void ILCharacterView::Drag(float pixels)
{
    picture_.Drag(pixels);
}

// Turns the picture to the front, records the trigger, then places the effects by calling the
// start event directly. Without a picture nothing changes.
void ILCharacterView::Appear()
{
    if (character.Get() == nullptr)
    {
        return;
    }
    picture_.Face();
    SetTrigger("Appear");
    // The appear clip's start event.
    OnAppearAnimStart();
}

void ILCharacterView::SetTrigger(std::string_view name)
{
    if (character.Get() != nullptr)
    {
        trigger_ = std::string(name);
    }
}

// Clears the trigger only when it is the named one: resetting Idle leaves a pending Appear in
// place.
void ILCharacterView::ResetTrigger(std::string_view name)
{
    if (character.Get() != nullptr && trigger_ == name)
    {
        trigger_.clear();
    }
}

std::int32_t ILCharacterView::DiscCount() const
{
    const ILCharacterCfg* row = ILCfgMgr::GetILCharacterCfg(modelID);
    return row != nullptr ? DiscCountOf(*row) : 1;
}

// One matching skill is enough and ends the search, so two of them still give 2. Skills without a
// series are passed over.
std::int32_t ILCharacterView::DiscCountOf(const ILCharacterCfg& row)
{
    if (!row.skill)
    {
        return 1;
    }
    const ILHeroReads& heroes = ILHeroReads::Get();
    for (const std::int32_t skill : *row.skill)
    {
        const ILSkillSeriesCfg* series = heroes.SkillSeries(skill);
        if (series != nullptr && series->type == "ExtraDisc")
        {
            return 2;
        }
    }
    return 1;
}

// Values offered while no picture is shown are dropped, not kept for the next one.
void ILCharacterView::RestoreEquipment(std::int32_t equipmentId, std::int32_t discCount)
{
    if (character.Get() == nullptr)
    {
        return;
    }
    equipmentId_ = equipmentId;
    discs_ = discCount;
}

void ILCharacterView::PlayApperPFX()
{
    // Old effects go first, so playing the appearance twice doesn't stack a second set. This
    // happens even when no model is left to take new ones.
    RecyclePFX();
    GameObject* model = character.Get();
    if (model == nullptr || cfg == nullptr)
    {
        return;
    }
    for (const EffectRow& row : EffectsOf(cfg->Resource))
    {
        // A picture has no bones: an effect of a bone stands at the picture's root.
        AddPFX(row.name, model, row.follow, row.enhance);
    }
}

// A following effect becomes a child of the point and moves with it. Any other hangs under
// characterParent and only copies the point's local position of that moment. With the point at y 5
// and enhance set, the latter ends at y 5.01, while a following one ends at 0.01.
void ILCharacterView::AddPFX(std::string_view path, GameObject* point, bool follow, bool enhance)
{
    auto* world = Quillmere::Core::SceneWorld::TryGet();
    GameObject* parent = follow ? point : characterParent.Get();
    if (world == nullptr || parent == nullptr || point == nullptr)
    {
        return;
    }
    GameObject& effect =
        world->CreateGameObject({.name = std::string(path), .parent = &parent->GetTransform()});
    effect.AddComponent<dm::engine::ui::RectTransform>();
    dm::engine::scene::Vector3 at{0.0f, 0.0f, 0.0f};
    if (!follow)
    {
        // It stays with the cell, where the point stands now.
        at = point->GetTransform().LocalPosition();
    }
    if (enhance)
    {
        at.y += 0.01f;
    }
    effect.GetTransform().SetLocalPosition(at);
    // The reference is kept so that RecyclePFX can destroy the node later.
    pfxs.emplace_back(&effect);
}

void ILCharacterView::RecyclePFX()
{
    auto* world = Quillmere::Core::SceneWorld::TryGet();
    for (auto& effect : pfxs)
    {
        // An effect whose node is already gone is skipped; the list is emptied either way.
        if (auto* e = effect.Get(); e != nullptr && world != nullptr)
        {
            world->Destroy(*e);
        }
    }
    pfxs.clear();
}

void ILCharacterView::RecycleCharacter()
{
    // Effects are removed before the picture is hidden, since following ones are its children and
    // would otherwise go back to the pool with it.
    RecyclePFX();
    picture_.Hide();
    character = nullptr;
    cfg = nullptr;
    modelID = 0;
    trigger_.clear();
    equipmentId_ = 0;
    discs_ = 0;
}

void ILCharacterView::Cleanup()
{
    RecycleCharacter();
    // After this the view has no parent, so Init must run again before the next hero is shown.
    characterParent = nullptr;
    ILObject::Cleanup();
}

}  // namespace Quillmere::UI
