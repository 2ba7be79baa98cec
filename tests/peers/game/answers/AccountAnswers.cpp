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

constexpr std::int64_t kDayMs = 86'400'000;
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
    if (name.empty() || engine::text::Printable(name) != name)
    {
        return false;
    }
    std::size_t characters = 0;
    for (const char byte : name)
    {
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters <= kLongestName;
}

// The battle link names the peer's own ping port as the one battle server to measure.
Answer BattleLink(const Msg::SCxBattleLinkInfoRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::SCxBattleLinkInfoRespond>();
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
    auto role = context.state.Role(context.session.roleId);
    if (!role)
    {
        return Reply(kChangeRoleBasicRespond, std::make_unique<Msg::GCxChangeRoleBasicRespond>(),
                     ResultCode::NotLoggedIn);
    }
    if (request.ChangeType() == 1)
    {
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
        role->freeRenames -= 1;
        context.state.Rename(role->roleId, role->name, role->freeRenames);
    }
    else if (request.ChangeType() == 2)
    {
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
    if (!role || request.ConnentToken().empty() || request.ConnentType() < 2 || request.ConnentType() > 4)
    {
        return Reply(kBindRespond, std::make_unique<Msg::GCxAccountBoundResponse>(), ResultCode::BadValue);
    }
    bool firstTime = false;
    switch (context.state.Bind(role->accountId, request.ConnentType(), request.ConnentToken(), firstTime))
    {
        case PlayerState::BindResult::Bound:
            break;
        case PlayerState::BindResult::Taken:
        case PlayerState::BindResult::NotGuest:
            return Reply(kBindRespond, std::make_unique<Msg::GCxAccountBoundResponse>(),
                         ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxAccountBoundResponse>();
    const std::int32_t reward = context.data.Consts().bindAccountReward;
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
    const std::int64_t effective =
        request.OperateType() == 1 ? context.nowMs + context.data.Consts().accountDeleteProcessDay * kDayMs
                                   : 0;
    context.state.SetDeleteEffective(role->accountId, effective);
    return Reply(kDeleteAccountRespond, std::make_unique<Msg::GCxOperateDeleteAccountResponse>());
}

Answer GoldShow(const Msg::GCxBuyGoldShowRequest&, AnswerContext& context)
{
    const auto [freeTimes, diamondTimes] =
        context.state.GoldTimes(context.session.roleId, context.nowMs / kDayMs);
    auto answer = std::make_unique<Msg::GCxBuyGoldShowResponse>();
    answer->SetFreeTimes(freeTimes);
    answer->SetDiamondTimes(diamondTimes);
    return Reply(kGoldShowRespond, std::move(answer));
}

// Counts today's purchase of the kind (1 free, 2 diamonds); the exchange's amounts come with its window.
Answer GoldSubmit(const Msg::GCxBuyGoldSubmitRequest& request, AnswerContext& context)
{
    if (request.BuyType() != 1 && request.BuyType() != 2)
    {
        return Reply(kGoldSubmitRespond, std::make_unique<Msg::GCxBuyGoldSubmitResponse>(),
                     ResultCode::BadValue);
    }
    const std::int64_t day = context.nowMs / kDayMs;
    auto [freeTimes, diamondTimes] = context.state.GoldTimes(context.session.roleId, day);
    (request.BuyType() == 1 ? freeTimes : diamondTimes) += 1;
    context.state.SetGoldTimes(context.session.roleId, day, freeTimes, diamondTimes);
    auto answer = std::make_unique<Msg::GCxBuyGoldSubmitResponse>();
    answer->SetFreeTimes(freeTimes);
    answer->SetDiamondTimes(diamondTimes);
    return Reply(kGoldSubmitRespond, std::move(answer));
}

Answer BulletinRead(const Msg::GCxBulletinReadRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxBulletinReadResponse>();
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
    context.state.MarkRead(context.session.roleId, request.Type(), request.BulletinId());
    auto answer = std::make_unique<Msg::GCxBulletinSignResponse>();
    answer->SetType(request.Type());
    answer->SetBulletinId(request.BulletinId());
    return Reply(kBulletinSignRespond, std::move(answer));
}

}  // namespace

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
