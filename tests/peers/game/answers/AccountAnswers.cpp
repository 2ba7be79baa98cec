/*
 * Answers the account requests: the battle server to ping, name and head icon, guest binding,
 * deletion, gold purchases and read notices. AddAccountAnswers ties each request number to a
 * handler; a handler takes the role from context.session, reads and changes it through
 * context.state, and returns a Reply with the answer message and, for a refusal, a result code.
 * The checks come before the writes, so a refused request leaves the player's state as it was.
 * Gold counts are kept by UTC day and so start afresh without a timer.
 */
#include "engine/text/Printable.h"

#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/battle.dm.h"
#include "generated/protocol/commerce.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

// Being 64-bit, it also widens the products it takes part in, such as the deletion delay in days.
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int32_t kGoldFree = 1;
constexpr std::int32_t kGoldDiamonds = 2;
constexpr std::int32_t kNormalChapters = 1;
constexpr std::int32_t kHardChapters = 2;
constexpr std::int32_t kDiamondNotEnough = 21;
constexpr std::int32_t kBuyTimesUsed = 3006;
constexpr std::int32_t kAdvertTimesUsed = 3007;
constexpr std::size_t kLongestName = 24;  // characters

enum : std::int32_t
{
    kChangeRoleBasic = 158,
    kChangeRoleBasicRespond = 159,
    kBattleLink = 193,
    kBattleLinkRespond = 194,
    kHeadIcons = 355,
    kHeadIconsRespond = 356,
    kBind = 403,
    kBindRespond = 404,
    kDeleteAccount = 446,
    kDeleteAccountRespond = 447,
    kGoldShow = 457,
    kGoldShowRespond = 458,
    kGoldSubmit = 459,
    kGoldSubmitRespond = 460,
    kBulletinRead = 482,
    kBulletinReadRespond = 483,
    kBulletinSign = 484,
    kBulletinSignRespond = 485,
};

// A role name the server takes: 1 to 24 characters of valid UTF-8 with no control character. Markup is
// the client's business to show as text.
bool AcceptableName(const std::string& name)
{
    // A name that Printable would alter is refused instead of stored in altered form, so the
    // player never gets a name other than the one typed.
    if (name.empty() || engine::text::Printable(name) != name)
    {
        return false;
    }
    std::size_t characters = 0;
    for (const char byte : name)
    {
        // Counts the bytes that start a character by leaving out UTF-8 continuation bytes
        // (10xxxxxx). "Zoë" is four bytes, 5A 6F C3 AB, and counts 3, so 24 characters may take
        // well over 24 bytes.
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters <= kLongestName;
}

// The battle link names the peer's own ping port as the one battle server to measure.
Answer BattleLink(const Msg::SCxBattleLinkInfoRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::SCxBattleLinkInfoRespond>();
    // Without a ping port the answer still succeeds, with an empty server list.
    if (context.peer.pingPort > 0)
    {
        Msg::SubBattlePingV2 server;
        server.SetServerIP(context.peer.host);
        server.SetPingPort(context.peer.pingPort);
        server.SetMachineRoom("loopback");
        answer->MutableBattleLinkInfo().MutableBattlePingInfo().BattlePingV2List().push_back(
            std::move(server));
    }
    return Reply(kBattleLinkRespond, std::move(answer));
}

// Change type 1 renames (a free rename while any is left), 2 puts on an unlocked head icon.
Answer ChangeRoleBasic(const Msg::GCxChangeRoleBasicRequest& request, AnswerContext& context)
{
    // A copy of the stored row: the branches below change it along with the store, so the answer
    // can be filled from it without a second read.
    auto role = context.state.Role(context.session.roleId);
    if (!role)
    {
        return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                     ResultCode::NotLoggedIn);
    }
    if (request.ChangeType() == 1)
    {
        // Checked before the free renames, so a bad name is reported as such even when none is
        // left, and costs none.
        if (!AcceptableName(request.ChangeName()))
        {
            return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                         ResultCode::BadValue);
        }
        if (role->freeRenames <= 0)
        {
            return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                         ResultCode::NotEnough);
        }
        role->name = request.ChangeName();
        // The new count goes to the store in the same update as the name. With 1 left this stores
        // 0, and the next rename is refused with NotEnough.
        role->freeRenames -= 1;
        context.state.Rename(role->roleId, role->name, role->freeRenames);
    }
    else if (request.ChangeType() == 2)
    {
        // The same list HeadIcons sends, so every icon offered to the client is accepted here.
        const auto heads = context.state.UnlockedHeads(role->roleId);
        if (std::find(heads.begin(), heads.end(), request.HeadIconId()) == heads.end())
        {
            return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                         ResultCode::BadValue);
        }
        role->headIconId = request.HeadIconId();
        context.state.SetHeadIcon(role->roleId, role->headIconId);
    }
    else
    {
        return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                     ResultCode::BadValue);
    }
    // Both kinds of change answer with all the basic fields, the unchanged ones included.
    auto answer = std::make_unique<Msg::GCxChangeRoleBasicRespond>();
    answer->SetName(role->name);
    answer->SetHeadIconId(role->headIconId);
    answer->SetLeftFreeChangeRoleBasicInfoTimes(role->freeRenames);
    answer->SetSex(role->sex);
    return Reply(kChangeRoleBasicRespond, std::move(answer));
}

Answer HeadIcons(const Msg::GCxGetAllRoleUnlockHeadIconIdRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetAllRoleUnlockHeadIconIdResponse>();
    for (const std::int32_t head : context.state.UnlockedHeads(context.session.roleId))
    {
        answer->UnlockHeadIconIds().push_back(head);
    }
    return Reply(kHeadIconsRespond, std::move(answer));
}

// A guest account moves to the platform credential; its first binding pays the diamond reward.
Answer Bind(const Msg::GCxAccountBoundRequest& request, AnswerContext& context)
{
    const auto role = context.state.Role(context.session.roleId);
    // Types 2 to 4 are the platform log-ins. Type 1 is the guest's own and must stay out, because
    // a guest bound to it would remain a guest.
    if (!role || request.ConnentToken().empty() || request.ConnentType() < 2 || request.ConnentType() > 4)
    {
        return Reply(kBindRespond, std::make_unique<Msg::GCxAccountBoundResponse>(), ResultCode::BadValue);
    }
    // Filled in by the state's Bind and used below just after a Bound result, the other results
    // having returned.
    bool firstTime = false;
    switch (context.state.Bind(role->accountId, request.ConnentType(), request.ConnentToken(), firstTime))
    {
        case PlayerState::BindResult::Bound:
            break;
        // The client gets the same code whether the credential belongs to another account or this
        // account is no guest.
        case PlayerState::BindResult::Taken:
        case PlayerState::BindResult::NotGuest:
            return Reply(kBindRespond, std::make_unique<Msg::GCxAccountBoundResponse>(),
                         ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxAccountBoundResponse>();
    const std::int32_t reward = context.data.Consts().bindAccountReward;
    // The store has already marked the reward as given at this point, even when the configured
    // amount is 0 and nothing is paid.
    if (firstTime && reward > 0)
    {
        context.state.Change(role->roleId, GameData::kDiamondItem, reward, &answer->MutableRewardUnit());
    }
    return Reply(kBindRespond, std::move(answer));
}

// Operate type 1 marks the account for deletion after the configured days; 0 withdraws it.
Answer DeleteAccount(const Msg::GCxOperateDeleteAccountRequest& request, AnswerContext& context)
{
    const auto role = context.state.Role(context.session.roleId);
    if (!role || (request.OperateType() != 0 && request.OperateType() != 1))
    {
        return Reply(kDeleteAccountRespond, std::make_unique<Msg::GCxOperateDeleteAccountResponse>(),
                     ResultCode::BadValue);
    }
    // Asking again overwrites the earlier time, so the wait starts anew from now. With 7
    // configured days the account is due 604,800,000 ms after this request; 0 stands for no
    // deletion pending.
    const std::int64_t effective =
        request.OperateType() == 1 ? context.nowMs + context.data.Consts().accountDeleteProcessDay * kDayMs
                                   : 0;
    context.state.SetDeleteEffective(role->accountId, effective);
    return Reply(kDeleteAccountRespond, std::make_unique<Msg::GCxOperateDeleteAccountResponse>());
}

Answer GoldShow(const Msg::GCxBuyGoldShowRequest&, AnswerContext& context)
{
    // The division gives the number of the UTC day, the same key GoldSubmit stores, so counts of
    // an earlier day show as zeros.
    const auto [freeTimes, diamondTimes] =
        context.state.GoldTimes(context.session.roleId, context.nowMs / kDayMs);
    auto answer = std::make_unique<Msg::GCxBuyGoldShowResponse>();
    answer->SetFreeTimes(freeTimes);
    answer->SetDiamondTimes(diamondTimes);
    return Reply(kGoldShowRespond, std::move(answer));
}

// Counts today's purchase of the kind (1 free, 2 diamonds); the exchange's amounts come with its window.
// The entry for `index` of a price or amount list, the last past its end and the first below it; 0 for
// none (as the exchange window reads the same lists).
std::int32_t Clamped(const std::vector<std::int32_t>& list, std::int32_t index)
{
    // The empty case must come first: size - 1 would be -1 there, an upper bound below the lower
    // one, which std::clamp does not allow. For {10, 20, 50}, index -1 gives 10, 1 gives 20 and 7
    // gives 50.
    return list.empty() ? 0
                        : list[static_cast<std::size_t>(std::clamp<std::int32_t>(
                              index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// The progress index of the furthest chapter a role has broken, in either model: the chapter before the
// one it is on, or the last one once its last level is passed.
std::int32_t ProgressIndex(AnswerContext& context)
{
    // Starting at 0 keeps the result from going below 0, whatever the table gives for a role
    // without progress.
    std::int32_t best = 0;
    for (const auto& [type, column] :
         {std::pair{kNormalChapters, std::size_t{0}}, std::pair{kHardChapters, std::size_t{1}}})
    {
        const auto [chapter, level] = context.state.Chapter(context.session.roleId, type);
        // Passing the last level moves a role on to the next chapter except at the end of the
        // table, where there is none. With 10 chapters, a role on chapter 4 counts chapter 3, and
        // one on chapter 10 counts 9 until its last level is passed, then 10.
        const bool allBroken =
            chapter == context.data.ChapterCount() && level == context.data.ChapterLevels(chapter);
        best = std::max(best, context.data.ChapterProgress(allBroken ? chapter : chapter - 1, column));
    }
    return best;
}

// A day's gold purchase: for diamonds at the price of the ones already made, or a free try; the gold by the
// chapters' progress.
Answer GoldSubmit(const Msg::GCxBuyGoldSubmitRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxBuyGoldSubmitResponse>();
    if (request.BuyType() != kGoldFree && request.BuyType() != kGoldDiamonds)
    {
        return Reply(kGoldSubmitRespond, std::move(answer), ResultCode::BadValue);
    }
    const GoldRules& rules = context.data.Gold();
    const std::int64_t roleId = context.session.roleId;
    // Taken once, so that the counts are read and written under the same day.
    const std::int64_t day = context.nowMs / kDayMs;
    // Local copies: the branch taken raises one of them, and SetGoldTimes stores both at the end.
    auto [freeTimes, diamondTimes] = context.state.GoldTimes(roleId, day);
    Msg::SubRewards& rewards = answer->MutableResourceInfo();
    if (request.BuyType() == kGoldDiamonds)
    {
        // Tested before the charge, so a player at the limit pays nothing.
        if (diamondTimes >= rules.buyDailyLimit)
        {
            return Reply(kGoldSubmitRespond, std::move(answer), kBuyTimesUsed);
        }
        // The count before this purchase is the index of its price: the first of the day costs
        // entry 0, the second entry 1, and those past the list's end the last entry. Change
        // refuses a price above the balance.
        if (!context.state.Change(roleId, GameData::kDiamondItem, -Clamped(rules.prices, diamondTimes),
                                  &rewards))
        {
            return Reply(kGoldSubmitRespond, std::move(answer), kDiamondNotEnough);
        }
        ++diamondTimes;
    }
    else
    {
        if (freeTimes >= rules.advertDailyLimit)
        {
            return Reply(kGoldSubmitRespond, std::move(answer), kAdvertTimesUsed);
        }
        ++freeTimes;
    }
    if (rules.item != 0)
    {
        // Progress counts from 1 and the list from 0, hence the - 1; progress 0 gives -1, which
        // Clamped turns into the first entry. The gold joins the diamonds spent in the same
        // `rewards`, so the client applies both from one message.
        context.state.Change(roleId, rules.item, Clamped(rules.amounts, ProgressIndex(context) - 1),
                             &rewards);
    }
    // Written for a free try as well as a purchase, since both limits are checked against these
    // stored counts.
    context.state.SetGoldTimes(roleId, day, freeTimes, diamondTimes);
    answer->SetFreeTimes(freeTimes);
    answer->SetDiamondTimes(diamondTimes);
    return Reply(kGoldSubmitRespond, std::move(answer));
}

Answer BulletinRead(const Msg::GCxBulletinReadRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxBulletinReadResponse>();
    // The kinds 0 and 1 are the types BulletinSign stores, so the two lists stay apart even where
    // ids coincide.
    answer->ClientIds() = context.state.ReadNotices(context.session.roleId, 0);
    answer->GmIds() = context.state.ReadNotices(context.session.roleId, 1);
    return Reply(kBulletinReadRespond, std::move(answer));
}

// Type 0 marks a notice of the client's table read, 1 one of the server's own.
Answer BulletinSign(const Msg::GCxBulletinSignRequest& request, AnswerContext& context)
{
    if (request.Type() != 0 && request.Type() != 1)
    {
        return Reply(kBulletinSignRespond, std::make_unique<Msg::GCxBulletinSignResponse>(),
                     ResultCode::BadValue);
    }
    // Marking the same notice again changes nothing in the store and gets the same answer.
    context.state.MarkRead(context.session.roleId, request.Type(), request.BulletinId());
    auto answer = std::make_unique<Msg::GCxBulletinSignResponse>();
    answer->SetType(request.Type());
    answer->SetBulletinId(request.BulletinId());
    return Reply(kBulletinSignRespond, std::move(answer));
}

}  // namespace

// BattleLink is the one rule with false as its second argument, and the one handler that does not
// use the session's role. The trailing true is given to the handlers that write nothing to the
// store; a handler that starts to write must be looked at again here.
void AddAccountAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::SCxBattleLinkInfoRequest>(kBattleLink, false, &BattleLink, true));
    table.Add(AnswerTable::Rule<Msg::GCxChangeRoleBasicRequest>(kChangeRoleBasic, true, &ChangeRoleBasic));
    table.Add(
        AnswerTable::Rule<Msg::GCxGetAllRoleUnlockHeadIconIdRequest>(kHeadIcons, true, &HeadIcons, true));
    table.Add(AnswerTable::Rule<Msg::GCxAccountBoundRequest>(kBind, true, &Bind));
    table.Add(AnswerTable::Rule<Msg::GCxOperateDeleteAccountRequest>(kDeleteAccount, true, &DeleteAccount));
    table.Add(AnswerTable::Rule<Msg::GCxBuyGoldShowRequest>(kGoldShow, true, &GoldShow, true));
    table.Add(AnswerTable::Rule<Msg::GCxBuyGoldSubmitRequest>(kGoldSubmit, true, &GoldSubmit));
    table.Add(AnswerTable::Rule<Msg::GCxBulletinReadRequest>(kBulletinRead, true, &BulletinRead, true));
    table.Add(AnswerTable::Rule<Msg::GCxBulletinSignRequest>(kBulletinSign, true, &BulletinSign));
}

}  // namespace dm::tests::peers::game
