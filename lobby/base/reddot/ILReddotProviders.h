#pragma once

#include "ui/system/ReddotManager.h"

#include <string>
#include <vector>

namespace Quillmere::UI
{

/// A provider of a fixed list of badge ids and the event their roots go out on. Its feature's counting
/// rules subscribe in Init (they come with the feature) and report counts through ILReddotManager.
class ILTreeReddot : public IReddot
{
public:
    ILTreeReddot(std::vector<int> tree, std::string eventName)
        : tree_(std::move(tree)), event_(std::move(eventName))
    {
    }
    void Init() override {}
    std::vector<int> GetTree() override { return tree_; }
    std::string GetEventName() override { return event_; }
    void Destroy() override {}

private:
    std::vector<int> tree_;
    std::string event_;
};

/// The base of the providers that count only while their module is unlocked.
class ILBaseReddot : public ILTreeReddot
{
public:
    using ILTreeReddot::ILTreeReddot;
    /// The module's kept unlock state (false until the start-up data has arrived).
    static bool IsAbled(int moduleId);
};

// The thirteen providers, in the order ILReddotManager registers them. A feature that counts its own
// badges derives its provider from the one of its place, or brings its own, and hands it to
// ILReddotManager::Provide; these keep names of their own, so each class has one definition in the
// module.
class ILHeroReddotBase : public ILBaseReddot
{
public:
    ILHeroReddotBase() : ILBaseReddot({11, 1101, 1103}, "UpdateCharacterReddot") {}
};
class ILBreakthroughReddotBase : public ILBaseReddot
{
public:
    ILBreakthroughReddotBase() : ILBaseReddot({12, 1201, 1202}, "UPDATE_BREAKTHROUGH_REDDOT") {}
};
class ILLeagueReddot : public ILBaseReddot
{
public:
    ILLeagueReddot() : ILBaseReddot({13}, "UPDATE_LEAGUE_REDDOT") {}
};
class ILMainTaskReddot : public ILTreeReddot
{
public:
    ILMainTaskReddot() : ILTreeReddot({14, 1401}, "UpdateMainTaskRedDot") {}
};
class ILTaskReddot : public ILTreeReddot
{
public:
    ILTaskReddot() : ILTreeReddot({15, 1501}, "UpdateTaskRedDot") {}
};
class ILTreasureReddotBase : public ILTreeReddot
{
public:
    ILTreasureReddotBase() : ILTreeReddot({16}, "UpdateTreasureRedDot") {}
};
class ILPartReddotBase : public ILTreeReddot
{
public:
    ILPartReddotBase() : ILTreeReddot({17}, "UpdatePartRedDot") {}
};
class ILShopReddot : public ILTreeReddot
{
public:
    ILShopReddot() : ILTreeReddot({18, 1801, 1802, 1804, 1803}, "UpdateShopRedDot") {}
};
class ILChallengeReddot : public ILTreeReddot
{
public:
    ILChallengeReddot() : ILTreeReddot({19}, "UPDATE_CHALLENGE_REDDOT") {}
};
class ILTreasureRaidReddotBase : public ILBaseReddot
{
public:
    ILTreasureRaidReddotBase() : ILBaseReddot({20, 2001}, "UPDATE_ZONE_REDDOT") {}
};
class ILActivityReddot : public ILTreeReddot
{
public:
    ILActivityReddot()
        : ILTreeReddot({21, 2101, 210101, 210102, 210103, 210104, 2102}, "UpdateActivityRedDot")
    {
    }
};
class ILPlayerInfoReddotStandIn : public ILBaseReddot
{
public:
    ILPlayerInfoReddotStandIn() : ILBaseReddot({22, 2201, 2202}, "UpdatePlayerInfoReddot") {}
};
class ILAdventureReddot : public ILTreeReddot
{
public:
    ILAdventureReddot() : ILTreeReddot({23}, "UpdateAdventureRedDot") {}
};

}  // namespace Quillmere::UI
