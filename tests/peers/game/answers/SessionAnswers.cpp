/*
 * Answers the messages that open, describe and end a game session. On the route port a log-in gets
 * only the gate's address; on any other port LogIn puts the role's id in the session, and RoleInfo
 * and LogOut work from that id. LogOut sets it back to 0, while ServerTime and SwitchBackGround
 * never look at it. AddSessionAnswers ties each handler to its message id in the answer table and
 * is the one function here visible to other files.
 */
#include "core/crypto/SecureRandom.h"

#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/session.dm.h"

#include <cstdio>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int32_t kLoginRequest = 164;
constexpr std::int32_t kLoginRespond = 165;
constexpr std::int32_t kRoleInfoRequest = 167;
constexpr std::int32_t kRoleInfoRespond = 168;
constexpr std::int32_t kRouteRespond = 182;
constexpr std::int32_t kTimestampRequest = 291;
constexpr std::int32_t kTimestampRespond = 292;
constexpr std::int32_t kLogoutRequest = 405;
constexpr std::int32_t kSwitchBackGroundEvent = 427;
constexpr std::int32_t kLogoutResponse = 406;
// Has to equal the constant of the same name in StartupAnswers.cpp, since the progress LogIn
// writes under it is read back there.
constexpr std::int32_t kNormalChapters = 1;

// Sixteen random bytes become 32 lowercase hex digits, so each log-in on the gate gets a fresh
// token.
std::string SessionToken()
{
    std::uint8_t bytes[16];
    dm::core::SecureRandom::Fill(bytes);
    std::string hex;
    for (const std::uint8_t byte : bytes)
    {
        // Room for two digits and the terminating zero. The %02x keeps the leading zero, so byte
        // 10 gives "0a" and the length never varies.
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

// The route server names the gate; the gate logs the account in, making its role at the first visit.
Answer LogIn(const Msg::GCxLoginRequest& request, AnswerContext& context)
{
    // This comes before any look at the token or login type, so the route port answers every
    // log-in alike and leaves the session's role id as it was.
    if (context.session.port == PortRole::Route)
    {
        auto route = std::make_unique<Msg::RCxRouteRespond>();
        route->SetGateIP(context.peer.host);
        route->SetGatePort(context.peer.gatePort);
        route->SetIsGateway(true);
        return Reply(kRouteRespond, std::move(route));
    }
    // A guest's account token is its device id; a platform account brings its own.
    const std::string& token =
        !request.PlatformAccount().empty() ? request.PlatformAccount() : request.DeviceBundle();
    // With both strings present the platform account wins, so the token is empty only when neither
    // was sent. Refusing here keeps the state from being asked for a role without an account.
    if (token.empty() || request.LoginType() < 0)
    {
        return Reply(kLoginRespond, std::make_unique<Msg::GCxLoginRespond>(), ResultCode::BadValue);
    }
    // Filled in by the state's LogIn and passed on below, so the client learns whether this role
    // is new.
    bool created = false;
    const RoleRow role = context.state.LogIn(request.LoginType(), token, context.nowMs, created);
    // Set before anything else is answered, because later handlers on this session find their role
    // through it alone.
    context.session.roleId = role.roleId;
    // Skipping the novice guide skips its tutorial battle too: a role still in the tutorial chapter
    // starts on the first level of chapter 1.
    if (request.NeedSkipNewbieGuide() && context.state.Chapter(role.roleId, kNormalChapters).first == 0)
    {
        // Runs only for a role at chapter 0. A role already in chapter 3 that asks for the skip
        // again keeps its place instead of going back to 1-1.
        context.state.SetChapter(role.roleId, kNormalChapters, 1, 1);
    }
    auto answer = std::make_unique<Msg::GCxLoginRespond>();
    answer->SetAccountID(role.accountId);
    answer->SetRoleID(role.roleId);
    answer->SetRoleName(role.name);
    answer->SetRoleToken(SessionToken());
    answer->SetIsCreate(created);
    answer->SetLanguage(request.UserLanguage());
    const GuideProgress guide = ReadGuideProgress(context.state.Db(), role.roleId, context.data);
    // Either source is enough: the flag on the role's row or the guide progress read from the
    // database.
    answer->SetCompleteNoviceGuide(role.noviceGuideDone || guide.complete);
    answer->InProgressGuideIdList() = guide.inProgress;
    answer->CompleteGuideGroupIds() = guide.completeGroups;
    answer->SetLastCompleteAgreementNum(role.agreementNum);
    answer->SetDeviceAccountEffectiveTime(context.state.DeleteEffective(role.accountId));
    return Reply(kLoginRespond, std::move(answer));
}

Answer RoleInfo(const Msg::GCxRoleInfoRequest& /*request*/, AnswerContext& context)
{
    // Looked up afresh from the session's id; when no role is found, the client gets an empty
    // respond with NotLoggedIn.
    const auto role = context.state.Role(context.session.roleId);
    if (!role)
    {
        return Reply(kRoleInfoRespond, std::make_unique<Msg::GCxRoleInfoRespond>(), ResultCode::NotLoggedIn);
    }
    auto answer = std::make_unique<Msg::GCxRoleInfoRespond>();
    answer->SetRoleID(role->roleId);
    answer->SetRoleLevel(role->level);
    answer->SetRoleName(role->name);
    answer->SetCharacterID(role->characterId);
    answer->SetSex(role->sex);
    answer->SetLeftFreeChangeRoleBasicInfoTimes(role->freeRenames);
    answer->SetCurHeadIconId(role->headIconId);
    answer->SetIsFreeAdvertising(IsAdvertFree(context.state.Db(), role->roleId));
    for (const auto& [itemId, count] : context.state.Items(role->roleId))
    {
        auto& item = answer->ItemList().emplace_back();
        item.SetItemID(itemId);
        item.SetItemNum(static_cast<std::int32_t>(count));
    }
    for (const auto& [type, value] : context.state.Resources(role->roleId))
    {
        auto& resource = answer->ResourceList().emplace_back();
        resource.SetType(type);
        resource.SetNewCurValue(value);
    }
    for (const HeroState& hero : context.state.HeroList(role->roleId))
    {
        FillHero(answer->Characters().emplace_back(), hero, context.data);
    }
    for (const auto& [modelId, status] : context.state.TrialStatuses(role->roleId))
    {
        auto& trial = answer->CharacterTrialAwardStatus().emplace_back();
        trial.SetCharacterModelId(modelId);
        trial.SetAwardStatus(static_cast<std::int32_t>(status));
    }
    FillPartsAndPlan(context.state.Db(), role->roleId, *answer);
    return Reply(kRoleInfoRespond, std::move(answer));
}

Answer ServerTime(const Msg::GCxServerTimestampRequest& request, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxServerTimestampRespond>();
    // The client's own time goes back unchanged, next to the server's time in milliseconds.
    answer->SetClientTime(request.ClientTime());
    answer->SetServerTime(context.nowMs);
    return Reply(kTimestampRespond, std::move(answer));
}

Answer LogOut(const Msg::GCxLogoutRequest& /*request*/, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxLogoutResponse>();
    // Copied into the answer before the next line clears it; the other way round the client would
    // be told role 0.
    answer->SetRoleID(context.session.roleId);
    context.session.roleId = 0;
    return Reply(kLogoutResponse, std::move(answer));
}

// The client going to the background or coming back is only taken note of: no answer.
Answer SwitchBackGround(const Msg::GCxSwitchBackGroundEvent& /*event*/, AnswerContext& /*context*/)
{
    return Answer{};
}

}  // namespace

void AddSessionAnswers(AnswerTable& table)
{
    // Nothing ties the number to the message type, so a new rule has to pair them correctly by
    // hand. LogIn, the handler that writes player state, is registered without the trailing true
    // that the others pass.
    table.Add(AnswerTable::Rule<Msg::GCxLoginRequest>(kLoginRequest, false, &LogIn));
    table.Add(AnswerTable::Rule<Msg::GCxRoleInfoRequest>(kRoleInfoRequest, true, &RoleInfo, true));
    table.Add(AnswerTable::Rule<Msg::GCxServerTimestampRequest>(kTimestampRequest, false, &ServerTime, true));
    table.Add(AnswerTable::Rule<Msg::GCxLogoutRequest>(kLogoutRequest, false, &LogOut, true));
    table.Add(AnswerTable::Rule<Msg::GCxSwitchBackGroundEvent>(kSwitchBackGroundEvent, true,
                                                               &SwitchBackGround, true));
}

}  // namespace dm::tests::peers::game
