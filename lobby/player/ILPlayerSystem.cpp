/*
 * Keeps the account record on disk and the role state in memory, and turns server answers into
 * stored values and events. Init reads the record before the messages start, and from then on each
 * account setter rewrites the whole file through SaveILAccountData. When the stored record cannot
 * be opened and the device id is new or unopened too, saving is blocked until StartNewAccount
 * replaces the record. Role, head and gold answers update the fields here first; after that, data
 * goes on to the hero and neighbour systems or an event tells the listeners.
 */
#include "lobby/player/ILPlayerSystem.h"

#include "engine/platform/DeviceId.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/storage/LocalData.h"

#include "battle/world/PlayerInfos.h"

#include "app/shell/GameManager.h"
#include "lobby/base/define/ILEventDefine.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILDeviceAccess.h"
#include "lobby/player/ILPlayerMsg.h"
#include "lobby/player/ILPlayerNeighbours.h"

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;
using Quillmere::Define::ILEventDefine;

namespace
{

// Keeps the token's use of the key file apart from the device id's, which opens the same file
// under kDeviceIdPurpose in StartNewAccount.
constexpr std::string_view kTokenPurpose = "useraccount.accountToken";

using dm::engine::platform::Preferences;

// The shell's preferences, where the device id is kept; none without a shell (tests).
Preferences* ShellPreferences()
{
    const GameManager* shell = GameManager::Live();
    return shell != nullptr && shell->Services().platform != nullptr
               ? &shell->Services().platform->preferences
               : nullptr;
}
constexpr std::int32_t kShowDropGeneral = 1;

}  // namespace

ILPlayerSystem::ILPlayerSystem() = default;

// The handlers are bound to this object, so they must be gone before it is, even when Destroy was
// not called.
ILPlayerSystem::~ILPlayerSystem()
{
    Subscribe(false);
}

ISecretStore& ILPlayerSystem::Secrets()
{
    // Built on first use, so a store given to SetSecretStore beforehand is used instead and the
    // key file path is not even asked for.
    if (!secrets_)
    {
        secrets_ = std::make_shared<dm::engine::platform::FileKeySecretStore>(
            dm::engine::platform::AccountKeyFile(Quillmere::Core::LocalData::PersistentDataPath()),
            std::string(kTokenPurpose));
    }
    return *secrets_;
}

void ILPlayerSystem::Init()
{
    ILModuleSystem::Init();
    ReadILAccountData();
    ILPlayerMsg::Init();
    // Cleared first so that a second Init does not list the heads twice.
    headDatasList.clear();
    headDatasDic.clear();
    for (const ILHeadCfg* row : ILCfgMgr::GetILHeadCfgList())
    {
        // The list and the map share one object per row, so an unlock made through GetHeadData
        // also shows in the list, whatever order the head dialog has sorted it into.
        auto head = std::make_shared<ILHeadData>(ILHeadData{row->ID, true, row->headIcon});
        headDatasList.push_back(head);
        headDatasDic.insert_or_assign(row->ID, head);
    }
    Subscribe(true);
}

void ILPlayerSystem::Destroy()
{
    ILPlayerMsg::Destroy();
    headDatasList.clear();
    headDatasDic.clear();
    // Back to no value, which HaveHeadIds tells apart from an answer that listed no heads.
    haveHeadIds.reset();
    Subscribe(false);
}

void ILPlayerSystem::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    const std::pair<std::string_view, H> handlers[] = {
        {ILEventDefine::OBTAIN_NEW_CHARACTER, H::Bind<&ILPlayerSystem::OnObtainNewCharacter>(this)},
        {ILEventDefine::UTC_TIME_0_EVENT, H::Bind<&ILPlayerSystem::OnUtcTime0>(this)},
    };
    HookEvents(handlers, on);
}

void ILPlayerSystem::OnObtainNewCharacter(Quillmere::Core::EventData&)
{
    ILPlayerMsg::SendGetAllRoleUnlockHeadIconIdRequest();
}

void ILPlayerSystem::OnUtcTime0(Quillmere::Core::EventData&)
{
    // Both go out at once; each publishes its own change when answered.
    ILPlayerMsg::SendBuyGoldInfo([] { EventsManager::Publish(ILEventDefine::GOLD_INFO_CHANGE); });
    ILPlayerNeighbours::Get().SendRoleStrengthInfo(
        [] { EventsManager::Publish(ILEventDefine::STRENGTH_INFO_CHANGE); });
}

std::int64_t ILPlayerSystem::RoleID()
{
    return Instance()->_playerInfo.RoleID;
}

std::int64_t ILPlayerSystem::CharacterId()
{
    return Instance()->_playerInfo.CharacterID;
}

// No event is published and nothing is saved; the id lives only in the role info until the next
// role answer overwrites it.
void ILPlayerSystem::SetCharacterId(std::int64_t id)
{
    auto& info = Instance()->_playerInfo;
    if (info.CharacterID != id)
    {
        info.CharacterID = id;
    }
}

bool ILPlayerSystem::isFreeAdvertising()
{
    return Instance()->_playerInfo.isFreeAdvertising;
}

ILHeadData* ILPlayerSystem::GetHeadData(std::int32_t headId) const
{
    const auto found = headDatasDic.find(headId);
    return found == headDatasDic.end() ? nullptr : found->second.get();
}

// As with the other account setters, the field changes in memory even when the save is refused.
// While the account waits for the player's choice such a change is not written, and
// StartNewAccount then discards it with the rest of the record.
void ILPlayerSystem::SetLastLoginType(std::int32_t loginType)
{
    accountdata.lastLoginType = loginType;
    SaveILAccountData();
}

void ILPlayerSystem::SetILAccountToken(std::string token)
{
    accountdata.accountToken = std::move(token);
    SaveILAccountData();
}

void ILPlayerSystem::SetAgreementSecret(std::int32_t version)
{
    accountdata.lastCompleteAgreementNum = version;
    SaveILAccountData();
}

void ILPlayerSystem::SetLastLoginNoticeTimestamp(std::int64_t ms)
{
    accountdata.lastLoginNoticeTimestamp = ms;
    SaveILAccountData();
}

void ILPlayerSystem::SetAbleOpenAdverTimeStamp(std::int64_t ms, int module)
{
    // The lower bound is checked while module is still signed: cast first, -1 would become a huge
    // index.
    if (module < 0 || module >= static_cast<int>(accountdata.openAdverTimestamps.size()))
    {
        BDebug::LogError("SetAbleOpenAdverTimeStamp: no cool-down module " + std::to_string(module));
        return;
    }
    accountdata.openAdverTimestamps[static_cast<std::size_t>(module)] = ms;
    SaveILAccountData();
}

std::int64_t ILPlayerSystem::GetAbleOpenAdverTimeStamp(int module) const
{
    if (module < 0 || module >= static_cast<int>(accountdata.openAdverTimestamps.size()))
    {
        // An unknown module reads as 0, the same as a stored timestamp of 0, and is not logged as
        // it is in the setter.
        return 0;
    }
    return accountdata.openAdverTimestamps[static_cast<std::size_t>(module)];
}

void ILPlayerSystem::SaveILAccountData()
{
    // This guard keeps the unopened record on disk from being overwritten by whichever setter runs
    // next. ReadILAccountData and ReplaceStoredRecord therefore clear accountTrouble_ before they
    // save.
    if (NeedsAccountChoice())
    {
        BDebug::LogWarning("useraccount: not saved while the stored account waits for the player's choice");
        return;
    }
    const auto text = accountdata.ToJson(Secrets());
    // Without a protected token no text is written at all, so the file already on disk stays as it
    // was.
    if (!text)
    {
        BDebug::LogError("useraccount: the token cannot be protected; the record is not saved");
        return;
    }
    Ostrel::Tool::ILLocalStorage::WriteTxtFile(*text, Ostrel::Tool::LocalTableDefine::ACCOUNT_DADA_PATH);
}

// Ends in one of four ways: a missing file gives a fresh record; a good one is loaded; a bad one
// with a stored device id is replaced at once; a bad one without it sets accountTrouble_ and
// waits. Each run starts by forgetting the trouble of the last.
void ILPlayerSystem::ReadILAccountData()
{
    using dm::engine::text::FileFault;
    accountTrouble_.clear();
    recordDamaged_ = false;
    const auto file =
        Ostrel::Tool::ILLocalStorage::ReadTxtChecked(Ostrel::Tool::LocalTableDefine::ACCOUNT_DADA_PATH);
    // Only a file that is truly missing counts as a first start. Any other fault goes on below, so
    // a record that exists but cannot be read is not silently replaced.
    if (file.fault == FileFault::Missing)
    {
        accountdata = ILAccountData{};
        SaveILAccountData();
        return;
    }
    std::string trouble;
    // Stays true for an unreadable file and for text that gives no record; only a record that
    // parsed but lost its token sets it to false.
    bool damaged = true;
    if (!file)
    {
        trouble = file.error;  // names a device, a FIFO, a folder or a loop as such
    }
    else
    {
        std::string_view text = file.bytes;
        // Drops a UTF-8 byte order mark before parsing. Only the view moves, so file.bytes still
        // holds the whole content for the kept copy.
        if (text.starts_with("\xEF\xBB\xBF"))
        {
            text.remove_prefix(3);
        }
        auto read = ILAccountData::FromJson(text, Secrets());
        for (const std::string& refused : read.refused)
        {
            BDebug::LogError("useraccount: " + refused + "; refused, its default stands");
        }
        if (read.record && !read.lostToken)
        {
            accountdata = std::move(*read.record);
            // Saving right away rewrites the file with the token protected, rather than leaving it
            // in plain text until some setter is called.
            if (read.plainToken)
            {
                SaveILAccountData();  // a record from before the token was protected
            }
            return;
        }
        if (read.record)
        {
            damaged = false;
            trouble =
                Secrets().HasKey() ? "the stored token does not open" : "the stored token's key is lost";
            // The other fields of the record survive; with a stored device id they are saved again
            // together with the empty token.
            accountdata = std::move(*read.record);  // the token reads empty
        }
        else
        {
            trouble = "the record is damaged: " + read.error;
        }
    }
    if (damaged)
    {
        accountdata = ILAccountData{};
    }
    recordDamaged_ = damaged;
    // What did not open is kept beside the record at once (a device or a FIFO is only named: it is
    // moved aside when the record is replaced), so nothing that follows can lose it.
    keptCopy_.clear();
    // Only a file that was read has bytes to copy. Otherwise keptCopy_ stays empty, which tells
    // ReplaceStoredRecord to move the thing itself aside.
    if (file)
    {
        keptCopy_ =
            Ostrel::Tool::ILLocalStorage::KeepCopyTxt(Ostrel::Tool::LocalTableDefine::ACCOUNT_DADA_PATH,
                                                      damaged ? "corrupt" : "unopened", file.bytes)
                .string();
    }
    const ILDeviceIdOrigin device = ILDeviceAccess::DeviceIDOrigin();
    // The log statement below also does the work: the ReplaceStoredRecord call in its argument
    // saves the record in memory over the old one. Removing the message would remove the save with
    // it.
    if (!device.created && !device.unopened)
    {
        // The device id is the stored one: the guest account it names goes on.
        BDebug::LogError("useraccount: " + trouble + "; kept as " + ReplaceStoredRecord() +
                         ", and the guest account of this device goes on");
        return;
    }
    // Nothing else names the account: a new one is made only once the player chose it. A device id
    // this run made is not kept either, or the next start would take it for the stored one.
    if (device.created && !device.unopened)
    {
        // Skipped when a stored id was there but did not open: that entry stays in the preferences
        // until StartNewAccount.
        if (Preferences* preferences = ShellPreferences())
        {
            preferences->DeleteKey(dm::engine::platform::kDeviceIdKey);
            preferences->Save();
        }
    }
    BDebug::LogError("useraccount: " + trouble +
                     (keptCopy_.empty() ? std::string() : " (kept as " + keptCopy_ + ")") +
                     ", and the device id is new: the stored account cannot be opened; the player is asked "
                     "before anything replaces it");
    // Non-empty text here is what makes NeedsAccountChoice hold, and from this point
    // SaveILAccountData refuses to write.
    accountTrouble_ = std::move(trouble);
}

// Writes whatever accountdata holds, so the caller must have put the wanted record there first.
std::string ILPlayerSystem::ReplaceStoredRecord()
{
    std::string kept = keptCopy_;
    // No copy was made at the read, so the original is moved away before the save below can write
    // to its path. The suffix depends on recordDamaged_, which must not be reset before this.
    if (kept.empty())
    {
        kept = Ostrel::Tool::ILLocalStorage::SetAsideTxt(Ostrel::Tool::LocalTableDefine::ACCOUNT_DADA_PATH,
                                                         recordDamaged_ ? "corrupt" : "unopened")
                   .string();
    }
    // Cleared before the save, which would otherwise be refused; kept already holds the path to
    // return.
    accountTrouble_.clear();
    recordDamaged_ = false;
    keptCopy_.clear();
    SaveILAccountData();
    return kept;
}

void ILPlayerSystem::StartNewAccount()
{
    // Without a pending choice this does nothing, so a stray call cannot wipe a working account.
    if (!NeedsAccountChoice())
    {
        return;
    }
    // A key that is lost, or that opened nothing of this device's (the token did not open, nor did the
    // device id), is kept aside for a new one; one that only met a damaged record stays.
    if ((!Secrets().HasKey() || !recordDamaged_) && !Secrets().Renew())
    {
        // Only logged: the new account still starts.
        BDebug::LogError("useraccount: no new key can be made; the new account is not kept past this run");
    }
    if (Preferences* preferences = ShellPreferences())
    {
        // The id made by this run becomes the device's, under the key at hand now.
        dm::engine::platform::FileKeySecretStore deviceSecrets(
            dm::engine::platform::AccountKeyFile(Quillmere::Core::LocalData::PersistentDataPath()),
            std::string(dm::engine::platform::kDeviceIdPurpose));
        // A failure to keep the id is logged and does not stop the new account either.
        std::string error;
        if (!dm::engine::platform::KeepDeviceId(*preferences, deviceSecrets, ILDeviceAccess::DeviceID(),
                                                error))
        {
            BDebug::LogError("DeviceId: " + error);
        }
    }
    // Must precede ReplaceStoredRecord, called in the log argument below, because that call saves
    // accountdata. It also drops the fields left from a record whose token did not open.
    accountdata = ILAccountData{};
    BDebug::LogWarning("useraccount: the player starts a new guest account; the old record is kept as " +
                       ReplaceStoredRecord());
}

// Order matters: GetRoleInfoRespond sets the CharacterID used for the lookup at the end, and the
// hero list must be in before that lookup. The selected hero's properties are computed last, after
// items, slots, currencies and the treasure plan have been handed on; an id without a hero skips
// the step.
void ILPlayerSystem::RecivePlayerInfo(const Msg::GCxRoleInfoRespond& answer)
{
    GetRoleInfoRespond(answer);
    auto& neighbours = ILPlayerNeighbours::Get();
    neighbours.ReciveItemList(answer.ItemList());
    auto heroes = ILCharacterSystem::Instance();
    heroes->ReciveCharacterList(answer.Characters(), false);
    heroes->ReciveCharacterTrialListData(answer.CharacterTrialAwardStatus());
    neighbours.ReciveSlotList(answer.SlotInfos());
    neighbours.ReciveCurrency(answer.ResourceList());
    neighbours.SetTreasureWearState(answer.WearTreasurePlanId());
    if (ILCharacterData* hero = heroes->GetCharacterData(_playerInfo.CharacterID))
    {
        heroes->CalculateCharacterPvpProperties(*hero);
        heroes->CalculateCharacterPveProperties(*hero);
        heroes->CalculateCharacterAllPartProperties(*hero);
    }
}

// Publishes no event, unlike the change answers below. The role id and the advertising flag are
// also copied to PlayerInfos, so the two places must be updated together.
void ILPlayerSystem::GetRoleInfoRespond(const Msg::GCxRoleInfoRespond& answer)
{
    _playerInfo.RoleID = answer.RoleID();
    _playerInfo.RoleLevel = answer.RoleLevel();
    _playerInfo.RoleName = answer.RoleName();
    _playerInfo.CharacterID = answer.CharacterID();
    _playerInfo.RoleSex = answer.Sex();
    _playerInfo.freeChangeNameCount = answer.FreeChangeRoleBasicInfoTimes();
    // The number of changes still left, which the rename window shows against the configured
    // maximum. GetChangeRoleBasicRespond refreshes this one but not freeChangeNameCount.
    _playerInfo.changeNameCount = answer.LeftFreeChangeRoleBasicInfoTimes();
    _playerInfo.headIconId = answer.CurHeadIconId();
    _playerInfo.isFreeAdvertising = answer.IsFreeAdvertising();
    PlayerInfos::RoleID(_playerInfo.RoleID);
    PlayerInfos::isFreeAdvertising(_playerInfo.isFreeAdvertising);
    GameManager::EnableDEBUG(answer.ShowFpsAndPing() == 1);
}

void ILPlayerSystem::GetChangeRoleBasicRespond(const Msg::GCxChangeRoleBasicRespond& answer)
{
    _playerInfo.RoleName = answer.Name();
    _playerInfo.RoleSex = answer.Sex();
    _playerInfo.changeNameCount = answer.LeftFreeChangeRoleBasicInfoTimes();
    _playerInfo.headIconId = answer.HeadIconId();
    // Sent after the fields are stored, so listeners read the new values; the rename window closes
    // on it.
    EventsManager::Publish(ILEventDefine::ROLRINFO_CHANGE);
}

void ILPlayerSystem::SetHeadData(std::span<const std::int32_t> unlockHeadIconIds)
{
    // Holds the answer as sent, replacing the last one, including ids the catalogue lacks. With
    // heads 1, 2 and 3 and an answer of 2 and 9, haveHeadIds becomes 2 and 9 while only head 2 is
    // unlocked.
    haveHeadIds.emplace(unlockHeadIconIds.begin(), unlockHeadIconIds.end());
    for (const std::int32_t id : unlockHeadIconIds)
    {
        if (ILHeadData* head = GetHeadData(id))
        {
            head->isLock = false;
        }
    }
}

// The counts are stored first, and rewards are applied before they are shown, so the reward window
// opens on holdings that were already handed the reward.
void ILPlayerSystem::TakeBuyGold(std::int32_t freeTimes, std::int32_t diamondTimes,
                                 const Msg::SubRewards* rewards)
{
    goldBuyFreeTimes = freeTimes;
    goldDiamondTimes = diamondTimes;
    if (rewards != nullptr)
    {
        ILPlayerNeighbours::Get().ReciveDropItem(*rewards);
        ILPlayerNeighbours::Get().ShowDropUI(*rewards, kShowDropGeneral);
    }
}

// Passes null because this answer only reports the counts; nothing was bought.
void ILPlayerSystem::ReciveBuyGoldInfo(const Msg::GCxBuyGoldShowResponse& answer)
{
    TakeBuyGold(answer.FreeTimes(), answer.DiamondTimes(), nullptr);
}

void ILPlayerSystem::ReciveBuyGoldResponse(const Msg::GCxBuyGoldSubmitResponse& answer)
{
    TakeBuyGold(answer.FreeTimes(), answer.DiamondTimes(), answer.ResourceInfo());
}

// A push has no waiting caller to announce the change, so it publishes the event itself, after the
// counts and rewards are taken.
void ILPlayerSystem::ReciveBuyGoldInfoEvent(const Msg::GCxBuyGoldShowChangeEvent& push)
{
    TakeBuyGold(push.FreeTimes(), push.DiamondTimes(), push.ResourceInfo());
    EventsManager::Publish(ILEventDefine::GOLD_INFO_CHANGE);
}

void ILPlayerSystem::ReciveChangeRoleBasicEvent(const Msg::GCxChangeRoleBasicEvent& push)
{
    _playerInfo.RoleName = push.ChangeName();
    EventsManager::Publish(ILEventDefine::ROLRINFO_CHANGE);
}

void ILPlayerSystem::ReciveRCxPopUpNoticeDataEvent(const Msg::RCxPopUpNoticeDataEvent& push)
{
    // A push without data returns before the flag is set, so a later one can still open the
    // notice.
    if (push.NoticeData() == nullptr || isPopNotice)
    {
        return;
    }
    if (ILPlayerMsg::loginRoad.openLoginNotice)
    {
        ILPlayerMsg::loginRoad.openLoginNotice(*push.NoticeData());
    }
    isPopNotice = true;
}

void ILPlayerSystem::ReciveSCxGameMaintenanceReminderEvent(const Msg::SCxGameMaintenanceReminderEvent& push)
{
    GameManager::SetLeftMinutes(push.ExpectedDowntime());
}

// Updates the copy here and the one in PlayerInfos before the event, so listeners find the same
// value in both.
void ILPlayerSystem::UpdateChangeRoleIsFreeAdvertising(bool isFreeAdvertising)
{
    _playerInfo.isFreeAdvertising = isFreeAdvertising;
    PlayerInfos::isFreeAdvertising(isFreeAdvertising);
    EventsManager::Publish(ILEventDefine::ROLRINFO_CHANGE);
}

}  // namespace Quillmere::UI
