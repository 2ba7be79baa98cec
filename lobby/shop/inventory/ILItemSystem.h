#pragma once

#include "core/pools/ILModuleSystem.h"

#include "lobby/shop/inventory/ILItemData.h"

#include "generated/protocol/battle.dm.fwd.h"
#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

/// One item for the operator console's add-items list.
struct AddItemInfo
{
    std::int32_t itemId = 0;
    std::int32_t num = 0;
};

/// What the player owns: item amounts by item id (currencies through `ILCurrencySystem`, also by the
/// item id of their resource item), the index of item configs by type and linked id, and the reward
/// road: `ReciveDropItem` is the only place where possessions change, `ShowDropUI` shows a record.
/// Displays queue one after another, each with its own rows and close action, so a second reward
/// arriving while the first window is still opening loses neither. Main thread only.
class ILItemSystem : public Quillmere::Core::ILModuleSystem<ILItemSystem>
{
public:
    using Rewards = Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards;
    using CloseAction = std::function<void()>;

    ILItemSystem();

    /// Builds the type index and the console's add-items list, and registers the reward push.
    void Init() override;
    /// Empties every record, index and queued display.
    void Destroy() override;

    /// The log-in list, added to an empty inventory.
    void ReciveItemList(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubItem> items);
    /// Adds a signed change; a skill item unlocks its powerup and makes no record.
    void AddItemData(std::int32_t itemId, std::int32_t count, bool isNew);
    ILItemData* GetILItemDataByID(std::int32_t itemId);
    /// Resource items answer their currency amount, narrowed to 32 bits (saturated).
    std::int32_t GetItemCountByItemID(std::int32_t itemId) const;
    std::int32_t ItemCount(std::int32_t itemId) const { return GetItemCountByItemID(itemId); }
    std::int32_t GetItemCountByItemCfg(const ILItemCfg& cfg) const;
    /// The item records in order of creation.
    const std::vector<ILItemData*>& ItemList() const { return _itemlist; }

    /// The config that comes last in the item table among those with this type and linked id.
    const ILItemCfg* FindOneByTypeAndLinkId(std::int32_t type, std::int32_t linkId) const;
    static const ILItemCfg* FindFirstByTypeAndLinkId(std::int32_t type, std::int32_t linkId);
    /// Whether a reward row of this drop type names its thing by a linked id (a resource, a part, a
    /// treasure or a hero) rather than by an item id.
    static bool IsLinkedDrop(std::int32_t dropType);
    static std::string ItemName(const ILItemCfg& cfg);
    static std::string ItemName(std::int32_t itemId);
    static std::string ItemDesc(const ILItemCfg& cfg);
    static std::string ItemDesc(std::int32_t itemId);

    /// Stores the listed currencies (last entry first) and announces the change once.
    void ReciveDropSubResource(std::span<const Com::Quillmere::Drakmoor2::Protocol::Msg::SubResource> list);

    /// Applies a record: resources, parts, heroes, items, treasures, then the events.
    void ReciveDropItem(const Rewards* rewards);
    /// Shows a record: new heroes first, then the reward window; `close` runs once the window closed.
    void ShowDropUI(const Rewards* rewards, ILItemDropModuleType moduleType, CloseAction close = {});
    /// Both, as a claimed reward does: the record is applied, then shown.
    void ApplyAndShowDrop(const Rewards* rewards,
                          ILItemDropModuleType moduleType = ILItemDropModuleType::General);
    /// Several records in one display (the lotto draw).
    void ShowDropListUI(std::span<const Rewards* const> list, ILItemDropModuleType moduleType,
                        CloseAction close = {});
    /// How a record becomes rows. The defaults are the reward window's: gains only, new heroes to their
    /// own pages, chests and weekly vitality left out. The battle's result windows net the signed
    /// changes of a key instead, show heroes as rows and count the chest points apart (`BattleRows`).
    struct RowRules
    {
        /// Joins rows of one key within one block.
        bool stack = true;
        /// Sums the signed changes of a key and drops the rows that end below 1.
        bool netChanges = false;
        /// Heroes as rows of the hero type rather than into the hero list.
        bool heroRows = false;
        bool hideChestsAndVitality = true;
        /// A resource of this type makes no row; its change is added to `*counted` (when given).
        std::int32_t countedType = 0;
        std::int32_t* counted = nullptr;
    };
    /// The result windows' rules; the chest points go to `*chestPoints`.
    static RowRules BattleRows(std::int32_t* chestPoints);
    /// Appends a record's rows; `stack` joins rows of one key within one block.
    static void RewardAccumulation(const Rewards& rewards, std::vector<ILDropData>& rows,
                                   std::vector<std::int32_t>& heroIds, bool stack)
    {
        RewardAccumulation(rewards, rows, heroIds, RowRules{.stack = stack});
    }
    static void RewardAccumulation(const Rewards& rewards, std::vector<ILDropData>& rows,
                                   std::vector<std::int32_t>& heroIds, const RowRules& rules);
    /// The item config a row shows: by linked id for linked drops, else by item id; null when none.
    static const ILItemCfg* RowCfg(const ILDropData& row);
    /// Higher tier first; rows of one tier keep their order, rows without a config go last.
    static void SortRows(std::vector<ILDropData>& rows);
    /// Displays started and not yet finished (the one showing included).
    std::size_t PendingDisplays() const { return _displays.size(); }

    /// The console's add-items list; it outlives the module.
    static std::vector<AddItemInfo>& Items();

private:
    struct Display
    {
        ILItemDropModuleType moduleType = ILItemDropModuleType::General;
        std::vector<ILDropData> rows;
        std::vector<std::int32_t> heroIds;
        CloseAction close;
    };

    void Enqueue(Display display);
    void StartNext();
    void OpenRewardWindow();
    void Finish(bool runClose);

    std::map<std::int32_t, ILItemData*> _itemdic;
    std::vector<ILItemData*> _itemlist;
    std::deque<ILItemData> _store;  // stable addresses for the map and list above
    std::map<std::int32_t, std::map<std::int32_t, std::vector<const ILItemCfg*>>> _itemtypedic;
    std::deque<Display> _displays;  // the front one is showing
    bool _showing = false;
    /// Bumped by Destroy, so a window closing after a log-out touches nothing.
    std::shared_ptr<int> _life;
};

}  // namespace Quillmere::UI
