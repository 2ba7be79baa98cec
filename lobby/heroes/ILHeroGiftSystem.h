#pragma once

#include "core/pools/ILModuleSystem.h"

#include "ui/windows/BaseWindow.h"

#include "lobby/base/unlock/ILocateTo.h"
#include "lobby/heroes/ILHeroGiftlData.h"
#include "lobby/heroes/ILHeroTrilaSkill.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{
struct NetworkMessage;
}

namespace Quillmere::UI
{

/// The server's hero-trial offers and the skills of every trial hero. Each list of offers (the answer to
/// 479 or the push 480) replaces the last, and the offers are asked for again 2 s after the earliest one
/// ends. After a campaign battle fought with a trial offer, the gift offer of that trial shows once.
/// Main thread only.
class ILHeroGiftSystem : public Quillmere::Core::ILModuleSystem<ILHeroGiftSystem>,
                         public Quillmere::Core::ILocateTo
{
public:
    using GCxGetAllRoleHeroTrialResponse =
        Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetAllRoleHeroTrialResponse;
    /// How long after the earliest end the offers are asked for again.
    static constexpr std::int64_t kRefreshDelayMs = 2000;

    ILHeroGiftSystem();

    /// The push handler, then one trial-skill record per "HeroTrial" row.
    void Init() override;
    /// Drops the push handler and every record; a refresh already scheduled stays.
    void Destroy() override;
    /// No jump leads here (none is registered for it): refused (false) and logged, never thrown.
    bool LocateTo(const std::vector<int>& jumpParam, const std::vector<std::any>& extraParam) override;

    void HandlerHeroGiftMsg(const Drakmoor2::Network::NetworkMessage& message);
    void ReciveHeroGift(const GCxGetAllRoleHeroTrialResponse& reply);
    /// The current offers in server order.
    const std::vector<ILHeroGiftlData*>& GetHeroGifts() const { return heroTrials; }
    /// The first offer of that "HeroTrial" id, or null.
    ILHeroGiftlData* GetHeroGift(std::int32_t id) const;
    /// The trial skills of a "HeroTrial" row, or null.
    const ILHeroTrilaSkill* GetHeroSkill(std::int32_t id) const;

    /// What fills the two dialogs once open; their window classes install them when they are defined.
    static inline std::function<void(BaseWindow& opened, std::int32_t trialId)> fillCommodityDialog;
    static inline std::function<void(BaseWindow& opened, std::int32_t heroId, const std::string& titleKey,
                                     std::function<void(bool)> answer)>
        fillTrialDialog;

    /// The gift offer dialog of a trial.
    void OpenCommodityDialog(std::int32_t id);
    /// The trial choice before a campaign battle; `callback` hears true to fight with the trial hero.
    void OpenTrialUI(std::int32_t htid, std::function<void(bool)> callback);
    /// After a campaign victory: the battle's trial offer, unless a guide step runs.
    void BattleEndShow();
    /// The guide's variant, without the guide and row tests.
    void BattleEndShowGuide();
    /// Opens the gift offer when the trial has a gift; in every case the battle's trial id is cleared.
    void ShowBattleCommodity(std::int32_t htid);
    void HandlerNextRefrshTime();
    void RecycleDatas();
    void RemoveEvent();

private:
    ILHeroGiftlData* TakeRecord();

    std::vector<ILHeroGiftlData*> heroTrials;
    std::map<std::int32_t, ILHeroTrilaSkill> heroTrialSkills;
    /// Every offer record made, in use or free; `free_` lists the ones to hand out again.
    std::vector<std::unique_ptr<ILHeroGiftlData>> records_;
    std::vector<ILHeroGiftlData*> free_;
};

}  // namespace Quillmere::UI
