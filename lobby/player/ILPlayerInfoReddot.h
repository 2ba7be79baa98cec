#pragma once

#include "core/events/EventData.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/window/ILSubscriber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// The seen head icons of one role, kept as the local table "newplayerhead_{role id}". Despite the
/// table's name it lists the heads already seen: a head missing from it is new.
struct ILNewPlayerHeadLocalData
{
    std::vector<std::int32_t> newPlayerHeads;
};

/// The player button's badges: 2201 marks head icons unlocked but not looked at yet, 2202 an account
/// still a guest's; 22 is their root, announced as "UpdatePlayerInfoReddot". The seen list is kept per
/// role; its state is shared by every instance, as the head cells read it. Main thread only.
class ILPlayerInfoReddot : public IReddot, public ILSubscriber
{
public:
    static constexpr int kRoot = 22;
    static constexpr int kNewHead = 2201;
    static constexpr int kGuest = 2202;
    /// The module whose unlock starts the seen list, and the one that counts new heads.
    static constexpr std::int32_t kSeenListModule = 25;
    static constexpr std::int32_t kNewHeadModule = 1;

    void Init() override;
    std::vector<int> GetTree() override { return _tree; }
    std::string GetEventName() override;
    void Destroy() override;

    /// True while the head's id is not in the seen list.
    static bool IsNewHead(std::int32_t headId);
    /// Marks the head seen, saves the list (once its table is known) and recounts 2201.
    static void CancelNewHead(std::int32_t headId);
    static void UpdateReddotData(int id, int count) { ReddotManager::UpdateReddot(id, count); }
    /// The table name of the seen list, empty until the start-up data of a role arrived.
    static const std::string& TableName() { return NEW_PLAYEHEAD_DATA_NAME; }

private:
    void OnSubscribe(bool on) override;
    void ReciveAllPreDataHandle(Quillmere::Core::EventData& data);
    void ObtainNewHeadHandle(Quillmere::Core::EventData& data);
    void AccountBindCompleteHandle(Quillmere::Core::EventData& data);
    /// 0 when as many heads are unlocked as seen, else the number unlocked.
    static int NewHeadCount();
    static void Save();

    static inline const std::vector<int> _tree{kRoot, kNewHead, kGuest};
    static inline std::string NEW_PLAYEHEAD_DATA_NAME;
    static inline std::optional<ILNewPlayerHeadLocalData> _localPlayerHeadData;
    static inline std::vector<std::int32_t> _newPlayerHeadIds;
};

}  // namespace Quillmere::UI
