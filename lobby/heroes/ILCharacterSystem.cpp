/*
 * Holds the hero records, moves them from not owned to owned as lists arrive, and answers lookups
 * on them. _records owns the heroes, while the other hero lists and maps keep bare pointers into
 * it and have to be emptied along with it. Init must build the catalogue before a list is
 * received, because ReciveCharacterList takes up known models only. Changes are announced through
 * EventsManager, and the property calculation reads the level rows grouped here.
 */
#include "lobby/heroes/ILCharacterSystem.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/tables/ILMapFind.h"
#include "lobby/heroes/ILHeroEvents.h"
#include "lobby/heroes/ILHeroModelReads.h"
#include "lobby/heroes/ILHeroNeighbours.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"

#include <algorithm>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

ILCharacterSystem::ILCharacterSystem()
{
    InstallHeroReads();
    _characterlist.reserve(32);
    _hcharacterlist.reserve(32);
    _newUnlockSkills.reserve(16);
    dirtySeats.reserve(8);
}

void ILCharacterSystem::Init()
{
    ILModuleSystem::Init();
    InitProperties();
    BuildCatalogue();
}

void ILCharacterSystem::BuildCatalogue()
{
    _records.clear();
    _characterlist.clear();
    _hcharacterlist.clear();
    _hcharacterdic.clear();
    _ncdic.clear();
    _charlv_cid_dic.clear();
    const auto& rows = ILCfgMgr::GetILCharacterCfgList();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        const ILCharacterCfg* row = *it;
        // The table is walked from its end, so of two enabled rows with the same ID the later one
        // is kept.
        if (!row->enable || _ncdic.contains(row->ID))
        {
            continue;
        }
        // Each record has its own allocation, so the pointers handed out below stay valid while
        // _records grows.
        auto& hero = *_records.emplace_back(std::make_unique<ILCharacterData>());
        hero.modelID = row->ID;
        hero.equipmentId = row->defaultDiscID;
        hero.cfg = row;
        // Heroes start at level 1 and in the not-owned map; a received list later supplies the
        // real level and id.
        hero.lvcfg = ILCfgMgr::GetILCharacterLvCfgByUnionKey(row->ID, 1);
        hero.SetLevel(1);
        _ncdic.emplace(row->ID, &hero);
        _characterlist.push_back(&hero);
    }
    const auto& levels = ILCfgMgr::GetILCharacterLvCfgList();
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    {
        // The rows end up grouped by hero in reverse table order, which FillBase undoes by walking
        // them backwards.
        auto& list = _charlv_cid_dic[(*it)->heroId];
        if (list.empty())
        {
            list.reserve(16);
        }
        list.push_back(*it);
    }
}

void ILCharacterSystem::Destroy()
{
    if (starupdata)
    {
        // Drops the hero pointer held there before the records are destroyed. The object itself
        // stays for reuse by GetStarupData.
        starupdata->Clear();
    }
    _characterlist.clear();
    _hcharacterlist.clear();
    _hcharacterdic.clear();
    _ncdic.clear();
    _charlv_cid_dic.clear();
    _records.clear();
    Subscribe(false);
    if (timeout)
    {
        timeout->Stop();  // the timer service gives it back to its pool
        timeout.reset();
    }
    isDirty = false;
    dirtySeats.clear();
    ILModuleSystem::Destroy();
}

bool ILCharacterSystem::LocateTo(const std::vector<int>& jumpParam,
                                 const std::vector<std::any>& /*extraParam*/)
{
    // A missing second value counts as 0 and opens the window. Other values open nothing, but the
    // jump is still reported as handled.
    const std::int32_t argument = jumpParam.size() > 1 ? jumpParam[1] : 0;
    if (argument == 0)
    {
        WindowManager::OpenWindow("Character/ILCharacterUI", {}, -1, false, false);
    }
    return true;
}

void ILCharacterSystem::ApplyLevelAndTrophy(ILCharacterData& hero, const SubCharacterInfo& info)
{
    const ILCharacterLvCfg* level = ILCfgMgr::GetILCharacterLvCfg(info.LevelId());
    // A level row of another hero is refused as well as an unknown one. The hero then keeps its
    // former levelID, lvcfg and level together, while the trophy below is still updated.
    if (level == nullptr || level->heroId != hero.modelID)
    {
        BDebug::LogError("英雄等级找不到LevelId：" + std::to_string(info.LevelId()) + " ModelID：" +
                         std::to_string(hero.modelID));
    }
    else
    {
        hero.levelID = info.LevelId();
        hero.lvcfg = level;
        hero.SetLevel(level->lv);
    }
    hero.SetTrophy(info.DanScore());
}

void ILCharacterSystem::ReciveCharacterList(std::span<const SubCharacterInfo> list, bool isdrop)
{
    if (list.empty())
    {
        return;
    }
    _tempcharacterids.clear();
    for (const SubCharacterInfo& info : list)
    {
        ILCharacterData* hero = nullptr;
        // Owned heroes are looked up by id first, so a repeated entry is a plain update and is not
        // announced as new.
        if (const auto owned = _hcharacterdic.find(info.ID()); owned != _hcharacterdic.end())
        {
            hero = owned->second;
        }
        else if (const auto entry = _ncdic.find(info.ModelID()); entry != _ncdic.end() && info.ID() > 0)
        {
            hero = entry->second;
            hero->id = info.ID();
            // The hero is read out before the erase, which ends the iterator. Once the model has
            // left _ncdic, a second entry with the same model but another id ends in the error
            // branch.
            _ncdic.erase(entry);
            _hcharacterdic.emplace(hero->id, hero);
            _hcharacterlist.push_back(hero);
            if (isdrop)
            {
                // Only first-time heroes from a drop are announced through ObtainNewCharacter; an
                // ordinary list fills the owned containers quietly.
                _tempcharacterids.push_back(hero->id);
            }
        }
        else
        {
            BDebug::LogError("英雄角色找不到ModelID：" + std::to_string(info.ModelID()));
            continue;
        }
        ApplyLevelAndTrophy(*hero, info);
    }
    EventsManager::Publish(HeroEvents::CharacterDataChange);
    if (!_tempcharacterids.empty())
    {
        // std::any takes a copy, so listeners do not depend on the scratch list, which the next
        // call clears.
        EventsManager::Publish(HeroEvents::ObtainNewCharacter, std::any(_tempcharacterids));
    }
}

void ILCharacterSystem::UpdateChacater(const SubCharacterInfo& info)
{
    ILCharacterData* hero = GetCharacterData(info.ID());
    if (hero == nullptr)
    {
        return;
    }
    ApplyLevelAndTrophy(*hero, info);
    EventsManager::Publish(HeroEvents::CharacterDataChange);
}

// The integer width of the argument picks the overload: 64 bits look up an owned hero by id, 32
// bits look up a model whether owned or not.
ILCharacterData* ILCharacterSystem::GetCharacterData(std::int64_t id) const
{
    const auto it = _hcharacterdic.find(id);
    return it == _hcharacterdic.end() ? nullptr : it->second;
}

ILCharacterData* ILCharacterSystem::GetCharacterData(std::int32_t modelId) const
{
    if (const auto it = _ncdic.find(modelId); it != _ncdic.end())
    {
        return it->second;
    }
    // Owned heroes have left _ncdic, so they are searched by model here.
    for (auto it = _hcharacterlist.rbegin(); it != _hcharacterlist.rend(); ++it)
    {
        if ((*it)->modelID == modelId)
        {
            return *it;
        }
    }
    return nullptr;
}

const std::vector<const ILCharacterLvCfg*>* ILCharacterSystem::GetCharacterLvListById(
    std::int32_t modelId) const
{
    return FindIn(_charlv_cid_dic, modelId);
}

ILCharacterData* ILCharacterSystem::CurrentCharacter() const
{
    return GetCharacterData(ILHeroNeighbours::Get().CharacterId());
}

void ILCharacterSystem::ReciveCharacterTrialListData(std::span<const SubCharacterTrialAwardStatusInfo> list)
{
    // Walked from the end, so if a model appears twice the entry nearer the front is written last
    // and wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        ReciveCharacterTrialData(&*it);
    }
}

void ILCharacterSystem::ReciveCharacterTrialData(const SubCharacterTrialAwardStatusInfo* info)
{
    if (info != nullptr)
    {
        _charactertrialstatus[info->CharacterModelId()] = info->AwardStatus();
    }
}

std::int32_t ILCharacterSystem::GetCharacterTrialStatus(std::int32_t modelId) const
{
    const auto it = _charactertrialstatus.find(modelId);
    // 0 also stands for a model whose status has not been received.
    return it == _charactertrialstatus.end() ? 0 : it->second;
}

bool ILCharacterSystem::HasAbleUpgrade() const
{
    return std::any_of(_hcharacterlist.rbegin(), _hcharacterlist.rend(),
                       [](const ILCharacterData* hero) { return hero->CanUpgrade(); });
}

ILCharacterData* ILCharacterSystem::FindCharacterDataByPowerupID(std::int32_t powerupId) const
{
    // Searches the whole catalogue, so the hero found need not be owned. _characterlist is in
    // reverse table order, which makes this walk follow the table.
    for (auto it = _characterlist.rbegin(); it != _characterlist.rend(); ++it)
    {
        const dm::tables::IntArray& skills = (*it)->cfg->skill;
        if (skills && std::find(skills->begin(), skills->end(), powerupId) != skills->end())
        {
            return *it;
        }
    }
    return nullptr;
}

// Finds the skill that opens exactly one level up: at level 4 with open levels 1, 5 and 10 it
// returns the second skill, at level 5 it returns 0.
std::int32_t ILCharacterSystem::GetNextLevelActivePowerup(const ILCharacterData& hero)
{
    if (hero.cfg == nullptr || !hero.cfg->skill || !hero.cfg->openSkillLevel)
    {
        return 0;
    }
    const std::vector<std::int32_t>& skills = *hero.cfg->skill;
    const std::vector<std::int32_t>& levels = *hero.cfg->openSkillLevel;
    const std::int32_t level = hero.Level();
    for (std::size_t i = 0; i < std::min(skills.size(), levels.size()); ++i)
    {
        if (levels[i] > level && levels[i] == level + 1)
        {
            return skills[i];
        }
    }
    return 0;
}

std::int32_t ILCharacterSystem::GetPowerupActiveLevel(const ILCharacterData& hero, std::int32_t powerupId)
{
    if (hero.cfg == nullptr || !hero.cfg->skill || !hero.cfg->openSkillLevel)
    {
        return ILCharacterData::kNoSkill;
    }
    const std::vector<std::int32_t>& skills = *hero.cfg->skill;
    const std::vector<std::int32_t>& levels = *hero.cfg->openSkillLevel;
    for (std::size_t i = 0; i < std::min(skills.size(), levels.size()); ++i)
    {
        if (skills[i] == powerupId)
        {
            return levels[i];
        }
    }
    // Also reached when the skill has no matching entry in the level column.
    return ILCharacterData::kNoSkill;
}

std::int32_t ILCharacterSystem::FindDebrisIndex(const dm::tables::IntArray& items)
{
    if (!items)
    {
        return -1;
    }
    // The decrement sits in the test because the index is unsigned: it visits size - 1 down to 0
    // and stops without wrapping. The last matching item wins.
    for (std::size_t i = items->size(); i-- > 0;)
    {
        const ILItemCfg* item = ILCfgMgr::GetILItemCfg((*items)[i]);
        if (item != nullptr && item->type == ILConstCfg::characterPiecesType())
        {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

ILCharacterStarupData& ILCharacterSystem::GetStarupData()
{
    // Created on first use and then reused; the system keeps ownership of what the reference
    // points to.
    if (!starupdata)
    {
        starupdata = std::make_unique<ILCharacterStarupData>();
    }
    return *starupdata;
}

}  // namespace Quillmere::UI
