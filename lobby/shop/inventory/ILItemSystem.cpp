/*
 * Holds the player's items, applies reward records and queues the windows that show them. Init
 * indexes the item configs and registers the reward push; ReciveDropItem then spreads a record
 * over currencies, parts, heroes, items and treasures before it publishes events. For display,
 * RewardAccumulation turns records into rows, Enqueue appends them to a queue, and StartNext,
 * OpenRewardWindow and Finish move the queue along through window callbacks. Those callbacks hold
 * a weak reference to the _life token, which Destroy replaces, so a late one does nothing.
 */
#include "lobby/shop/inventory/ILItemSystem.h"

#include "core/events/EventsManager.h"
#include "core/util/UtilText.h"

#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILInventoryEvents.h"
#include "lobby/shop/inventory/ILInventoryNeighbours.h"
#include "lobby/shop/inventory/ILItemModelReads.h"
#include "lobby/shop/inventory/ILItemMsg.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

// For example, 3,000,000,000 becomes 2,147,483,647, where a plain cast would give -1,294,967,296.
std::int32_t Narrow(std::int64_t amount)
{
    // Saturate rather than wrap: a huge balance must never read as a debt.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        amount, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

ILItemSystem::ILItemSystem() : _life(std::make_shared<int>(0))
{
    InstallItemReads();
    _itemlist.reserve(128);
}

std::vector<AddItemInfo>& ILItemSystem::Items()
{
    static std::vector<AddItemInfo> items;
    return items;
}

void ILItemSystem::Init()
{
    ILModuleSystem::Init();
    ILItemMsg::Init();
    const auto& configs = ILCfgMgr::GetILItemCfgList();
    // Walks the table backwards so that the front of each list is the config that stands last in
    // the table. With rows 10 and 11 sharing a type and linked id, the list is 11, 10 and lookups
    // return 11.
    for (auto it = configs.rbegin(); it != configs.rend(); ++it)
    {
        _itemtypedic[(*it)->type][(*it)->linkId].push_back(*it);
    }
    auto& items = Items();
    // The list is static and survives Destroy, so it is emptied here before each refill; otherwise
    // a second Init would double it.
    items.clear();
    for (auto it = configs.rbegin(); it != configs.rend(); ++it)
    {
        if ((*it)->addAllNum != 0)
        {
            items.push_back({(*it)->ID, (*it)->addAllNum});
        }
    }
}

void ILItemSystem::Destroy()
{
    ILItemMsg::Destroy();
    // The map and the list hold pointers into _store, so all three are emptied together. Pointers
    // handed out by GetILItemDataByID or ItemList are invalid from here on.
    _itemdic.clear();
    _itemlist.clear();
    _store.clear();
    _itemtypedic.clear();
    _displays.clear();
    // Without this reset, the next Enqueue would wait for a window whose callback is ignored, and
    // no display would start again.
    _showing = false;
    // Drops the only owning reference to the old token, so the weak copies in pending window
    // callbacks expire and stay expired after a new Init.
    _life = std::make_shared<int>(0);
    ILModuleSystem::Destroy();
}

void ILItemSystem::ReciveItemList(std::span<const Msg::SubItem> items)
{
    for (const auto& item : items)
    {
        // ItemNum is an owned total but is passed as a change, which is right only while the
        // records are empty: receiving a list with 5 of an item twice would leave 10.
        AddItemData(item.ItemID(), item.ItemNum(), item.NewNum() > 0);
    }
}

void ILItemSystem::AddItemData(std::int32_t itemId, std::int32_t count, bool isNew)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    if (cfg != nullptr && cfg->type == ILConstCfg::skillType())
    {
        // The item names a skill series (as the battle and the item cells read it); owning it unlocks the
        // series' first powerup, the one the catalogue offers.
        const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(cfg->linkId);
        // Without a series, or with an empty one, the linked id itself is taken as the skill id.
        const bool named = series != nullptr && series->skillIDs.has_value() && !series->skillIDs->empty();
        ILPowerupSystem::Instance()->AddSkill(named ? series->skillIDs->front() : cfg->linkId, isNew);
        return;
    }
    // A reference to the map's slot: a new id gets a null pointer here, and the assignment below
    // fills the slot without a second lookup.
    ILItemData*& data = _itemdic[itemId];
    if (data == nullptr)
    {
        // Appending to a deque does not move its elements, so pointers to earlier records stay
        // valid. `cfg` may be null, as an id without a config still gets a record.
        data = &_store.emplace_back(ILItemData{itemId, 0, false, cfg});
        _itemlist.push_back(data);
    }
    data->isNew = true;
    // Widened so a corrupt change saturates instead of wrapping.
    data->count = Narrow(static_cast<std::int64_t>(data->count) + count);
}

ILItemData* ILItemSystem::GetILItemDataByID(std::int32_t itemId)
{
    const auto it = _itemdic.find(itemId);
    return it == _itemdic.end() ? nullptr : it->second;
}

std::int32_t ILItemSystem::GetItemCountByItemCfg(const ILItemCfg& cfg) const
{
    if (cfg.type == ILConstCfg::resourceType())
    {
        // Currencies have no item record; the resource item's linked id is the currency type.
        return Narrow(ILCurrencySystem::Instance()->GetResCount(cfg.linkId));
    }
    const auto it = _itemdic.find(cfg.ID);
    return it == _itemdic.end() ? 0 : it->second->count;
}

std::int32_t ILItemSystem::GetItemCountByItemID(std::int32_t itemId) const
{
    if (const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId))
    {
        return GetItemCountByItemCfg(*cfg);
    }
    // Ids without a config can still have a record from AddItemData, so their count is read
    // directly.
    const auto it = _itemdic.find(itemId);
    return it == _itemdic.end() ? 0 : it->second->count;
}

const ILItemCfg* ILItemSystem::FindOneByTypeAndLinkId(std::int32_t type, std::int32_t linkId) const
{
    const auto byType = _itemtypedic.find(type);
    if (byType == _itemtypedic.end())
    {
        return nullptr;
    }
    const auto byLink = byType->second.find(linkId);
    return byLink == byType->second.end() || byLink->second.empty() ? nullptr : byLink->second.front();
}

const ILItemCfg* ILItemSystem::FindFirstByTypeAndLinkId(std::int32_t type, std::int32_t linkId)
{
    return Instance()->FindOneByTypeAndLinkId(type, linkId);
}

bool ILItemSystem::IsLinkedDrop(std::int32_t dropType)
{
    return dropType == ILConstCfg::resourceType() || dropType == ILConstCfg::partType() ||
           dropType == ILConstCfg::treasureType() || dropType == ILConstCfg::characterType();
}

std::string ILItemSystem::ItemName(const ILItemCfg& cfg)
{
    // These names are patterns completed with the name of the linked hero, or of the linked
    // treasure below. If the linked config is missing, the item's own name is formatted without an
    // argument.
    if (cfg.type == ILConstCfg::characterPiecesType() || cfg.type == ILConstCfg::headIconType())
    {
        if (const ILCharacterCfg* hero = ILCfgMgr::GetILCharacterCfg(cfg.linkId))
        {
            return Util::FormatLocalizationWord(cfg.name, hero->nameKey);
        }
    }
    else if (cfg.type == ILConstCfg::treasurePiecesType())
    {
        if (const ILTreasureCfg* treasure = ILCfgMgr::GetILTreasureCfg(cfg.linkId))
        {
            return Util::FormatLocalizationWord(cfg.name, treasure->treasureName);
        }
    }
    return Util::FormatLocalizationWord(cfg.name);
}

std::string ILItemSystem::ItemName(std::int32_t itemId)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    return cfg == nullptr ? std::string() : ItemName(*cfg);
}

std::string ILItemSystem::ItemDesc(const ILItemCfg& cfg)
{
    if (cfg.type == ILConstCfg::skillType())
    {
        if (const ILSkillSeriesCfg* series = ILCfgMgr::GetILSkillSeriesCfg(cfg.linkId))
        {
            return ILPowerupSystem::PowerupDescribe(*series, 1);
        }
    }
    return Util::FormatLocalizationWord(cfg.desc);
}

std::string ILItemSystem::ItemDesc(std::int32_t itemId)
{
    const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(itemId);
    return cfg == nullptr ? std::string() : ItemDesc(*cfg);
}

void ILItemSystem::ReciveDropSubResource(std::span<const Msg::SubResource> list)
{
    if (list.empty())
    {
        return;
    }
    // Amounts are replaced, so going backwards lets the first entry of a type win: with 50 and
    // then 70 for one type, 50 remains. ReciveDropItem passes its list forwards, where 70 would
    // remain.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        ILCurrencySystem::Instance()->ReciveCurrency(*it);
    }
    EventsManager::Publish(InventoryEvents::ItemResourceDataChange);
}

// Currencies are set to the server's new value while items are added as changes, so applying one
// record twice leaves the currencies alone but counts the items twice. A null record does nothing.
void ILItemSystem::ReciveDropItem(const Rewards* rewards)
{
    if (rewards == nullptr)
    {
        return;
    }
    auto& neighbours = ILInventoryNeighbours::Get();
    if (!rewards->Resources().empty())
    {
        ILCurrencySystem::Instance()->ReciveCurrency(rewards->Resources());
    }
    for (const auto& part : rewards->Parts())
    {
        if (!part.IsDelete())
        {
            neighbours.AddPart(part);
        }
    }
    if (!rewards->Characters().empty())
    {
        ILCharacterSystem::Instance()->ReciveCharacterList(rewards->Characters(), true);
    }
    for (const auto& item : rewards->Items())
    {
        AddItemData(item.ItemID(), item.ItemchangeNum(), item.NewNum() > 0);
    }
    for (const auto& treasure : rewards->Treasures())
    {
        if (neighbours.IsTreasureOwned(treasure.TreasureModelID()))
        {
            neighbours.RaiseTreasure(treasure);
        }
        else
        {
            neighbours.AddTreasure(treasure);
        }
    }
    // Events wait until the whole record is applied, so a listener to one kind of change also
    // finds the others in place. Each goes out at most once per record, and only if its list has
    // entries.
    if (!rewards->Resources().empty())
    {
        EventsManager::Publish(InventoryEvents::ItemResourceDataChange);
    }
    if (!rewards->Items().empty())
    {
        EventsManager::Publish(InventoryEvents::ItemDataChange);
    }
    if (!rewards->Treasures().empty())
    {
        EventsManager::Publish(InventoryEvents::TreasureDataAdd);
    }
}

// Points are added to what `*chestPoints` already holds, so the caller sets the starting value and
// keeps the pointer valid while the rules are in use. With null the points are dropped, yet still
// make no row.
ILItemSystem::RowRules ILItemSystem::BattleRows(std::int32_t* chestPoints)
{
    return {.stack = true,
            .netChanges = true,
            .heroRows = true,
            .hideChestsAndVitality = false,
            .countedType = ILConstCfg::battleChestScoreType(),
            .counted = chestPoints};
}

namespace
{

// One block's rows of stacked amounts: a key's first row takes the later changes of that key.
class StackedBlock
{
public:
    // Remembers where the block starts, as `rows` may already hold rows of earlier blocks or
    // records that Close must not touch. The rows and rules are held by reference and must outlive
    // the block.
    StackedBlock(std::vector<ILDropData>& rows, const ILItemSystem::RowRules& rules)
        : rows_(rows), rules_(rules), begin_(rows.size())
    {
    }
    /// Ends the block.
    void Close()
    {
        // Rows can be judged only now, since a later change may still lift a negative sum. Removal
        // shifts the positions kept in index_, so nothing may be added after this.
        if (rules_.netChanges)
        {
            // Changes that net to nothing (or to a loss) are not a reward.
            rows_.erase(std::remove_if(rows_.begin() + static_cast<std::ptrdiff_t>(begin_), rows_.end(),
                                       [](const ILDropData& row) { return row.itemNum < 1; }),
                        rows_.end());
        }
    }
    // Changes of +10 and -4 for one key give a row of 6 when netting; otherwise the loss is
    // ignored and the row stays at 10. Only the key is compared, so one block must keep to one
    // drop type.
    void Add(std::int32_t dropType, std::int32_t key, std::int64_t amount)
    {
        if (amount <= 0 && !rules_.netChanges)
        {
            return;
        }
        const auto it = index_.find(key);
        if (rules_.stack && it != index_.end())
        {
            rows_[it->second].itemNum += amount;
            return;
        }
        // Stores a position rather than a pointer because the vector may reallocate as it grows.
        index_.emplace(key, rows_.size());
        rows_.push_back({dropType, key, amount});
    }

private:
    std::vector<ILDropData>& rows_;
    const ILItemSystem::RowRules& rules_;
    std::size_t begin_;
    std::map<std::int32_t, std::size_t> index_;
};

}  // namespace

void ILItemSystem::RewardAccumulation(const Rewards& rewards, std::vector<ILDropData>& rows,
                                      std::vector<std::int32_t>& heroIds, const RowRules& rules)
{
    // Each record and each kind gets its own block, so rows never join across them: two records
    // with 10 of one resource give two rows, and a resource type never merges with an equal item
    // id.
    StackedBlock resources(rows, rules);
    for (const auto& resource : rewards.Resources())
    {
        // A countedType of 0 switches the separate count off.
        if (rules.countedType != 0 && resource.Type() == rules.countedType)
        {
            if (rules.counted != nullptr)
            {
                *rules.counted += static_cast<std::int32_t>(resource.ChangeValue());
            }
            continue;
        }
        if (rules.hideChestsAndVitality && resource.Type() == ILConstCfg::weekVitalityType())
        {
            continue;
        }
        resources.Add(ILConstCfg::resourceType(), resource.Type(), resource.ChangeValue());
    }
    resources.Close();
    for (const auto& part : rewards.Parts())
    {
        if (!part.IsDelete())
        {
            rows.push_back({ILConstCfg::partType(), part.ModelID(), 1});
        }
    }
    if (rules.heroRows)
    {
        for (const auto& hero : rewards.Characters())
        {
            rows.push_back({ILConstCfg::characterType(), hero.ModelID(), 1});
        }
    }
    else if (!rewards.Characters().empty())
    {
        heroIds.clear();
        for (const auto& hero : rewards.Characters())
        {
            heroIds.push_back(hero.ModelID());
        }
    }
    StackedBlock items(rows, rules);
    for (const auto& item : rewards.Items())
    {
        if (item.ItemchangeNum() <= 0)
        {
            continue;
        }
        const ILItemCfg* cfg = ILCfgMgr::GetILItemCfg(item.ItemID());
        if (rules.hideChestsAndVitality && cfg != nullptr &&
            (cfg->type == ILConstCfg::chestType() || cfg->type == ILConstCfg::battleChestType()))
        {
            continue;
        }
        // Drop type 0 marks a plain item, whose config RowCfg looks up by item id.
        items.Add(0, item.ItemID(), item.ItemchangeNum());
    }
    items.Close();
    const auto& neighbours = ILInventoryNeighbours::Get();
    for (const auto& treasure : rewards.Treasures())
    {
        const std::int32_t model = treasure.TreasureModelID();
        // ApplyAndShowDrop applies the record before showing it, so ownership alone cannot tell a
        // new treasure; the star level settles it. A treasure that started at star 2 gets a row
        // when the record says 2, but none when it says 3.
        if (!neighbours.IsTreasureOwned(model) ||
            neighbours.TreasureInitialStar(model) >= treasure.TreasureStarLevel())
        {
            rows.push_back({ILConstCfg::treasureType(), model, 1});
        }
    }
}

const ILItemCfg* ILItemSystem::RowCfg(const ILDropData& row)
{
    return IsLinkedDrop(row.dropType) ? FindFirstByTypeAndLinkId(row.dropType, row.itemId)
                                      : ILCfgMgr::GetILItemCfg(row.itemId);
}

void ILItemSystem::SortRows(std::vector<ILDropData>& rows)
{
    // A row without a config has no tier to compare; putting those last keeps the order a strict one.
    std::vector<std::pair<std::int32_t, ILDropData>> keyed;
    keyed.reserve(rows.size());
    for (const ILDropData& row : rows)
    {
        const ILItemCfg* cfg = RowCfg(row);
        // Tiers are looked up once per row, ahead of the sort, instead of in every comparison.
        // Rows with tiers 2, none, 3, 2 end up as 3, 2, 2, none, the two 2s in their old order.
        keyed.emplace_back(cfg != nullptr ? cfg->tier : std::numeric_limits<std::int32_t>::min(), row);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        rows[i] = keyed[i].second;
    }
}

void ILItemSystem::ApplyAndShowDrop(const Rewards* rewards, ILItemDropModuleType moduleType)
{
    ReciveDropItem(rewards);
    ShowDropUI(rewards, moduleType);
}

void ILItemSystem::ShowDropUI(const Rewards* rewards, ILItemDropModuleType moduleType, CloseAction close)
{
    if (rewards == nullptr)
    {
        return;
    }
    // The one-element array may live on the stack because ShowDropListUI copies what it needs into
    // the display and does not keep the span.
    const Rewards* one[] = {rewards};
    ShowDropListUI(one, moduleType, std::move(close));
}

void ILItemSystem::ShowDropListUI(std::span<const Rewards* const> list, ILItemDropModuleType moduleType,
                                  CloseAction close)
{
    Display display;
    display.moduleType = moduleType;
    display.close = std::move(close);
    // Only the general window joins equal rewards; other modules show each one as its own row.
    const bool stack = moduleType == ILItemDropModuleType::General;
    for (const Rewards* rewards : list)
    {
        if (rewards != nullptr)
        {
            RewardAccumulation(*rewards, display.rows, display.heroIds, stack);
        }
    }
    // Nothing to show means nothing is queued, and `close` is then dropped without running.
    if (display.rows.empty() && display.heroIds.empty())
    {
        return;
    }
    Enqueue(std::move(display));
}

void ILItemSystem::Enqueue(Display display)
{
    // Appending to the deque leaves the front display in place, so references to its rows and
    // heroes stay valid while it is showing.
    _displays.push_back(std::move(display));
    if (!_showing)
    {
        StartNext();
    }
}

// The front display stays in the queue while its windows are open; Finish removes it and calls
// this again, so displays run strictly one at a time.
void ILItemSystem::StartNext()
{
    if (_displays.empty())
    {
        _showing = false;
        return;
    }
    _showing = true;
    Display& display = _displays.front();
    if (display.heroIds.empty())
    {
        OpenRewardWindow();
        return;
    }
    // New heroes are announced on either road, so none lingers into an unrelated later display.
    std::weak_ptr<int> life = _life;
    ILInventoryNeighbours::Get().OpenUnlockCharacterUI(display.heroIds,
                                                       [this, life]
                                                       {
                                                           if (!life.expired())
                                                           {
                                                               OpenRewardWindow();
                                                           }
                                                       });
}

void ILItemSystem::OpenRewardWindow()
{
    Display& display = _displays.front();
    // A display with heroes only ends after the hero pages; its close action is discarded.
    if (display.rows.empty())
    {
        Finish(false);
        return;
    }
    std::weak_ptr<int> life = _life;
    // The kind is copied into the callback so that it need not read the display later. Only the
    // general window leads to a run of the close action.
    auto done = [this, life, general = display.moduleType == ILItemDropModuleType::General]
    {
        if (!life.expired())
        {
            Finish(general);
        }
    };
    if (display.moduleType == ILItemDropModuleType::General)
    {
        ILInventoryNeighbours::Get().OpenRewardUI(display.rows, std::move(done));
    }
    else
    {
        ILInventoryNeighbours::Get().OpenDrawLottoRewardUI(display.rows, std::move(done));
    }
}

void ILItemSystem::Finish(bool runClose)
{
    // Moved out first, because pop_front destroys the display that owns it.
    CloseAction close = runClose ? std::move(_displays.front().close) : CloseAction{};
    _displays.pop_front();
    if (close)
    {
        // _showing is still true here, so a reward shown from within the action is only queued,
        // and StartNext below opens it in its turn.
        close();
    }
    StartNext();
}

}  // namespace Quillmere::UI
