/*
 * Builds the lobby's badge tree from a list of providers and takes it down again. Makers stored
 * through Provide are static, so they can be set before the manager starts and outlast its
 * Destroy; each Init asks them again for providers to put over the defaults.
 */
#include "lobby/base/reddot/ILReddotManager.h"

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"

namespace Quillmere::UI
{

bool ILBaseReddot::IsAbled(int moduleId)
{
    return Quillmere::Core::ModuleUnlockMgr::Instance()->IsUnlockCache(moduleId);
}

void ILReddotManager::Init()
{
    ILModuleSystem::Init();
    ReddotManager::Init();
    RegisterReddotModules();
    // The list must be complete by now, with replacements in place, since the tree is created from
    // what is registered here.
    ReddotManager::RegisterIReddot(_reddots);
    ReddotManager::CreateTree();
}

void ILReddotManager::Provide(Slot slot, Maker maker)
{
    makers_[static_cast<std::size_t>(slot)] = std::move(maker);
}

void ILReddotManager::RegisterReddotModules()
{
    // The order of these pushes must match Slot, because the loop below uses the slot number as an
    // index: Shop is 7 and ILShopReddot is the eighth entry.
    _reddots.reserve(32);
    _reddots.push_back(std::make_shared<ILHeroReddotBase>());
    _reddots.push_back(std::make_shared<ILBreakthroughReddotBase>());
    _reddots.push_back(std::make_shared<ILLeagueReddot>());
    _reddots.push_back(std::make_shared<ILMainTaskReddot>());
    _reddots.push_back(std::make_shared<ILTaskReddot>());
    _reddots.push_back(std::make_shared<ILTreasureReddotBase>());
    _reddots.push_back(std::make_shared<ILPartReddotBase>());
    _reddots.push_back(std::make_shared<ILShopReddot>());
    _reddots.push_back(std::make_shared<ILChallengeReddot>());
    _reddots.push_back(std::make_shared<ILTreasureRaidReddotBase>());
    _reddots.push_back(std::make_shared<ILActivityReddot>());
    _reddots.push_back(std::make_shared<ILPlayerInfoReddotStandIn>());
    _reddots.push_back(std::make_shared<ILAdventureReddot>());
    for (std::size_t slot = 0; slot < makers_.size(); ++slot)
    {
        if (makers_[slot])
        {
            // A maker that returns null leaves the default provider in its place.
            if (auto provider = makers_[slot]())
            {
                _reddots[slot] = std::move(provider);
            }
        }
    }
}

void ILReddotManager::Destroy()
{
    ReddotManager::Destroy();
    // Each provider is destroyed before the list lets go of it, since a provider may have event
    // handlers bound to itself. Clearing the list also lets the next Init fill it from index 0, as
    // the slots require.
    for (auto provider = _reddots.rbegin(); provider != _reddots.rend(); ++provider)
    {
        (*provider)->Destroy();
    }
    _reddots.clear();
    ILModuleSystem::Destroy();
}

}  // namespace Quillmere::UI
