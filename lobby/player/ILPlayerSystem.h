#pragma once

#include "core/events/EventData.h"
#include "core/pools/ILModuleSystem.h"

#include "lobby/base/window/ILSubscriber.h"
#include "lobby/player/ILAccountData.h"
#include "lobby/player/ILPlayerInfo.h"

#include "generated/protocol/commerce.dm.fwd.h"
#include "generated/protocol/session.dm.fwd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Quillmere::UI
{

/// The player's own state on the lobby side: the account record that outlives restarts (through
/// "useraccount", its token kept by the secret store), the role as the server describes it, the
/// head-icon catalogue with its locks and today's gold purchases. Every feature that needs the role id,
/// the selected hero or the account reads it here. Main thread.
class ILPlayerSystem : public Quillmere::Core::ILModuleSystem<ILPlayerSystem>,
                       public ::Quillmere::UI::ILSubscriber
{
public:
    /// The log-in pop-up notice has been shown in this run of the application; never reset.
    static inline bool isPopNotice = false;

    ILPlayerSystem();
    ~ILPlayerSystem() override;

    /// Reads (or makes) the account record, starts the messages, builds a locked head catalogue and
    /// subscribes the new-hero and day-change events.
    void Init() override;
    /// Undoes Init; the role info and gold counters stay until the next answers overwrite them.
    void Destroy() override;

    static std::int64_t RoleID();
    static std::int64_t CharacterId();
    /// Stores the selected hero's id only when it differs.
    static void SetCharacterId(std::int64_t id);
    static bool isFreeAdvertising();

    ILPlayerInfo& GetPlayerInfo() { return _playerInfo; }
    const ILAccountData& GetILAccountData() const { return accountdata; }
    const std::vector<std::shared_ptr<ILHeadData>>& GetHeadDataList() const { return headDatasList; }
    /// The list itself: the head dialog sorts it in place.
    std::vector<std::shared_ptr<ILHeadData>>& HeadDataList() { return headDatasList; }
    const std::map<std::int32_t, std::shared_ptr<ILHeadData>>& GetHeadDataDic() const { return headDatasDic; }
    /// Null for an id the "Head" table does not hold.
    ILHeadData* GetHeadData(std::int32_t headId) const;
    /// The unlocked ids of the last head-list answer; none before it.
    const std::optional<std::vector<std::int32_t>>& HaveHeadIds() const { return haveHeadIds; }

    // The account record: each setter stores its field, then saves the whole record.
    void SetLastLoginType(std::int32_t loginType);
    void SetILAccountToken(std::string token);
    void SetAgreementSecret(std::int32_t version);
    std::int32_t GetAgreementSecret() const { return accountdata.lastCompleteAgreementNum; }
    void SetLastLoginNoticeTimestamp(std::int64_t ms);
    std::int64_t GetLastLoginNoticeTimestamp() const { return accountdata.lastLoginNoticeTimestamp; }
    /// `module` 0 the gold exchange, 1 the stamina exchange; another is logged and ignored.
    void SetAbleOpenAdverTimeStamp(std::int64_t ms, int module);
    std::int64_t GetAbleOpenAdverTimeStamp(int module) const;
    /// Writes the record; refused (logged) while the stored one waits for the player's choice.
    void SaveILAccountData();
    /// Reads "useraccount"; a missing file gives a fresh record, saved at once. A record that is
    /// damaged (no JSON, a device, a FIFO, a folder) or whose token does not open is kept: when the
    /// device id still names the account (it is the stored one), it is set aside and a fresh record
    /// goes on with that id; otherwise nothing is written and NeedsAccountChoice holds until the
    /// player chooses (StartNewAccount, or quitting).
    void ReadILAccountData();
    /// The stored account could not be opened and nothing found it another way: the log-in must not
    /// start a new account before the player chose to.
    bool NeedsAccountChoice() const { return !accountTrouble_.empty(); }
    /// What was wrong with the stored account (empty when nothing was).
    const std::string& AccountTrouble() const { return accountTrouble_; }
    /// The player chose a new guest account: a lost key is renewed (kept aside), the device id made by
    /// this run is stored (the one that did not open kept aside in the preferences) and a fresh record
    /// takes the place of the one that did not open, which is kept ("useraccount.txt.corrupt" for a
    /// damaged one, ".unopened" for one whose token did not open: a copy made at the read, or a device
    /// or FIFO moved aside now).
    void StartNewAccount();

    // Answers and pushes.
    void RecivePlayerInfo(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxRoleInfoRespond& answer);
    void GetRoleInfoRespond(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxRoleInfoRespond& answer);
    void GetChangeRoleBasicRespond(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxChangeRoleBasicRespond& answer);
    /// Unlocks every listed head the catalogue holds; nothing is ever locked again.
    void SetHeadData(std::span<const std::int32_t> unlockHeadIconIds);
    void ReciveBuyGoldInfo(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxBuyGoldShowResponse& answer);
    void ReciveBuyGoldResponse(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxBuyGoldSubmitResponse& answer);
    void ReciveBuyGoldInfoEvent(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxBuyGoldShowChangeEvent& push);
    void ReciveChangeRoleBasicEvent(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxChangeRoleBasicEvent& push);
    void ReciveRCxPopUpNoticeDataEvent(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::RCxPopUpNoticeDataEvent& push);
    void ReciveSCxGameMaintenanceReminderEvent(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::SCxGameMaintenanceReminderEvent& push);
    void UpdateChangeRoleIsFreeAdvertising(bool isFreeAdvertising);

    std::int32_t goldBuyFreeTimes = 0;
    std::int32_t goldDiamondTimes = 0;

    /// Where the account token is protected: by default a key file beside the storage folder (see
    /// FileKeySecretStore for what it does and does not protect). Tests set their own.
    static void SetSecretStore(std::shared_ptr<ISecretStore> store) { secrets_ = std::move(store); }
    static ISecretStore& Secrets();

private:
    void OnObtainNewCharacter(Quillmere::Core::EventData& ev);
    void OnUtcTime0(Quillmere::Core::EventData& ev);
    void OnSubscribe(bool on) override;
    /// The gold purchase counts of an answer or push, and its rewards (taken and shown) when it has any.
    void TakeBuyGold(std::int32_t freeTimes, std::int32_t diamondTimes,
                     const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards);

    ILPlayerInfo _playerInfo;
    std::vector<std::shared_ptr<ILHeadData>> headDatasList;
    std::map<std::int32_t, std::shared_ptr<ILHeadData>> headDatasDic;
    std::optional<std::vector<std::int32_t>> haveHeadIds;
    ILAccountData accountdata;
    /// Why the stored account waits for the player's choice; empty when it does not.
    std::string accountTrouble_;
    /// The stored record is damaged (kept as ".corrupt"), not only its token unopened (".unopened").
    bool recordDamaged_ = false;
    /// Where a copy of what did not open is kept; empty when it was no file to copy (a device, a FIFO).
    std::string keptCopy_;
    /// Keeps what did not open (its copy, or the thing itself moved aside), then saves the record in
    /// memory in its place; where it was kept.
    std::string ReplaceStoredRecord();

    static inline std::shared_ptr<ISecretStore> secrets_;
};

}  // namespace Quillmere::UI
