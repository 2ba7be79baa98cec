#pragma once

#include "core/events/EventData.h"

#include "tables/blob/TableValue.h"

#include "ui/system/ReddotManager.h"

#include "lobby/base/reddot/ILReddotProviders.h"
#include "lobby/heroes/IdMap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::UI
{

class ILCharacterData;

/// The hero badges: 1101 counts the heroes whose next step is affordable (a level-up for an owned hero,
/// a synthesis for one not owned), 1103 flags a pending hero trial; 11 is their root, announced as
/// "UpdateCharacterReddot". Counts are made when the log-in data has arrived and when a module unlocks,
/// and redone on item, currency and trial changes, only while the hero module is open. The state is
/// shared by every instance, as the hero icons read it. The badge tree's first place; the lobby start
/// hands it to ILReddotManager. Main thread only.
class ILCharacterReddot : public ILHeroReddotBase
{
public:
    static constexpr int kRoot = 11;
    static constexpr int kAffordable = 1101;
    static constexpr int kTrial = 1103;
    static constexpr std::int32_t kHeroModule = 1;

    void Init() override;
    void Destroy() override;

    /// 0 when the hero's next step is affordable, else 2 (also for a hero never examined).
    static std::int32_t GetCharacterDebrisState(const ILCharacterData& hero);
    static void CheckCharacterDebris();
    /// 2 as soon as one amount is not held (walking from the last index), else 0.
    static std::int32_t CalculateILCharacterDebrisState(const dm::tables::IntArray& ids,
                                                        const dm::tables::IntArray& amounts);
    static void CalculateAllCharacterTrialStatus();
    static void UpdateReddotData(int id, int num) { ReddotManager::UpdateReddot(id, num); }

private:
    void Hook(bool on);
    static bool IsAbled();
    void ReciveAllPreDataHandle(Quillmere::Core::EventData& data);
    void ModuleToUnlockHandle(Quillmere::Core::EventData& data);
    void ItemDataChangeHandle(Quillmere::Core::EventData& data);
    void ResourceDataChangeHandle(Quillmere::Core::EventData& data);
    void CharacterTrialStatusChangeHandler(Quillmere::Core::EventData& data);

    static inline IdMap<const ILCharacterData*, std::int32_t> _debrisState{16};
};

}  // namespace Quillmere::UI
