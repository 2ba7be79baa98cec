/*
 * Translates between battle network messages and the local battle session. Incoming messages
 * arrive through handlers hung on GamePlayNetwork; each casts the body to its expected class,
 * gives up if that fails, and then acts on the current world, the session or an event route.
 * Outgoing calls fill a request object and pass it with its numeric id through one shared helper.
 * No state is kept here: world, session, engine and factories are looked up on the calling
 * thread's battle context at each use, so the right context must be bound before a call.
 */
#include "battle/world/BattleMsg.h"

#include "core/events/EventManager.h"
#include "core/log/BDebug.h"

#include "protocol/battle/ProtoExt.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleProtoExt.h"
#include "battle/entity/BattleUtil.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleFactories.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GamePlayNetwork.h"
#include "battle/world/GameWorld.h"

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

constexpr std::int32_t kBattleStartEvent = 108;
constexpr std::int32_t kBattleStartRequest = 109;
constexpr std::int32_t kDropItemEvent = 110;
constexpr std::int32_t kDropItemRequest = 111;
constexpr std::int32_t kGameResultRequest = 112;
constexpr std::int32_t kJoinMatchRoomEvent = 113;
constexpr std::int32_t kLeaveForBattleRequest = 114;
constexpr std::int32_t kMatchMapEvent = 119;
constexpr std::int32_t kMatchMapRequest = 120;
constexpr std::int32_t kMatchOverEvent = 121;
constexpr std::int32_t kMatchSuccessEvent = 122;
constexpr std::int32_t kPlayerHurtEvent = 123;
constexpr std::int32_t kPlayerHurtRequest = 124;
constexpr std::int32_t kPlayerInputSyncEvent = 125;
constexpr std::int32_t kPlayerInputSyncRequest = 126;
constexpr std::int32_t kPlayerPointEvent = 127;
constexpr std::int32_t kPlayerPointRequest = 128;
constexpr std::int32_t kReadyForBattleEvent = 129;
constexpr std::int32_t kReadyForBattleRequest = 130;
constexpr std::int32_t kSyncInfoEvent = 133;
constexpr std::int32_t kUpdatePowerupEvent = 138;
constexpr std::int32_t kUpdatePowerupRequest = 139;
// Where an event and a request share a name, the request id is the event id plus one, as with 108
// and 109. Sync info is the exception, with 133 and 305, so an id can't be derived from its
// partner.
constexpr std::int32_t kSyncInfoRequest = 305;

template <typename M>
const M* Body(const Drakmoor2::Network::NetworkMessage& message, std::string_view handler)
{
    // The cast gives null both for an absent body and for one of another class, so a single check
    // covers the two cases. The result points into the message and is owned by it.
    const M* body = dynamic_cast<const M*>(message.MessageBody.get());
    if (body == nullptr)
    {
        BDebug::LogError(std::string("BattleMsg::") + std::string(handler) + ": message " +
                         std::to_string(message.MessageType) + " carries no body of its class");
    }
    return body;
}

void Send(std::int32_t id, const Quillmere::Protocol::IMessage& message)
{
    // Callers pass temporaries and locals, so the message object is gone once the sender returns.
    GamePlayNetwork::instance().SendMsg(id, message);
}

}  // namespace

// Null while the session has no world, so callers test the result before using it.
GamePlay::World::GameWorld* BattleMsg::world()
{
    return BattleManager::world();
}

void BattleMsg::Register()
{
    GamePlayNetwork& net = GamePlayNetwork::instance();
    net.RegisterNetwork(kMatchSuccessEvent, &BattleMsg::HandleMatchSuccessMsg);
    net.RegisterNetwork(kReadyForBattleEvent, &BattleMsg::HandleReadyForBattleMsg);
    net.RegisterNetwork(kBattleStartEvent, &BattleMsg::HandleBattleStartMsg);
    net.RegisterNetwork(kMatchOverEvent, &BattleMsg::HandleMatchOverMsg);
}

void BattleMsg::UnRegister()
{
    GamePlayNetwork& net = GamePlayNetwork::instance();
    // Some of these ids, such as 113 and 119, get no handler from Register, so removal is also
    // asked for ids that may have nothing registered.
    for (const std::int32_t id : {kJoinMatchRoomEvent, kMatchSuccessEvent, kMatchMapEvent, kPlayerPointEvent,
                                  kBattleStartEvent, kMatchOverEvent, kPlayerInputSyncEvent, kPlayerHurtEvent,
                                  kUpdatePowerupEvent, kDropItemEvent, kSyncInfoEvent})
    {
        net.UnRegisterNetwor(id);
    }
}

void BattleMsg::HandleMatchSuccessMsg(const NetworkMessage& message)
{
    const auto* body = Body<Msg::BCxMatchSuccessEvent>(message, "HandleMatchSuccessMsg");
    if (body == nullptr)
    {
        return;
    }
    // Stored before the success is announced on any route, so a listener already reads the new
    // host flag.
    GamePlay::BattleDefine::isHost(body->IsHost());
    // The lobby that opened the connection hears it on its own road (a copy: it may close the link).
    if (const auto toLobby = GamePlayNetwork::instance().toLobby)
    {
        toLobby(kMatchingSuccess);
        // The lobby route excludes the others: the event isn't published a second time on the
        // battle's side.
        return;
    }
    GamePlay::World::BattleEngine& engine =
        GamePlay::BattleContext::Current().Slot<GamePlay::World::BattleEngine>();
    // The engine's own publish hook wins over the core event bus, and the bus is used only when
    // coreBus is set. With neither, the host flag is still stored but no event goes out.
    if (engine.publish)
    {
        engine.publish(kMatchingSuccess);
    }
    else if (engine.coreBus)
    {
        EventManager<>::Send(kMatchingSuccess);
    }
}

void BattleMsg::HandleReadyForBattleMsg(const NetworkMessage& message)
{
    const auto* body = Body<Msg::BCxReadyForBattleEvent>(message, "HandleReadyForBattleMsg");
    if (body == nullptr)
    {
        return;
    }
    // Reseeding comes before Ready, so random draws made from there on follow the message's seed.
    // It also happens when there is no world to ready.
    GamePlay::BattleContext::Current().ReseedRandom(static_cast<std::uint32_t>(body->RandomSeed()));
    if (GamePlay::World::GameWorld* w = world())
    {
        w->Ready(body->Frame(), body->FrameRate());
    }
}

void BattleMsg::HandleBattleStartMsg(const NetworkMessage& message)
{
    const auto* body = Body<Msg::BCxBattleStartEvent>(message, "HandleBattleStartMsg");
    if (body == nullptr)
    {
        return;
    }
    // Without a world the start is dropped; nothing here remembers it for a world made later.
    if (GamePlay::World::GameWorld* w = world())
    {
        w->Start(body->Frame());
    }
}

void BattleMsg::HandleMatchOverMsg(const NetworkMessage& message)
{
    const auto* body = Body<Msg::BCxMatchOverEvent>(message, "HandleMatchOverMsg");
    if (body == nullptr)
    {
        return;
    }
    // Runs for every result that has a valid body, including those the switch ignores.
    GamePlayNetwork::instance().Dispose();
    // Results 1 and 3 quit at once, and 2 waits for the player to confirm. 0, 4 and unknown
    // numbers reach the default, which closes the connection but doesn't leave the battle.
    switch (static_cast<GamePlay::LeaveMatchType>(body->Result()))
    {
        case GamePlay::LeaveMatchType::Leave:
        case GamePlay::LeaveMatchType::MatchStarted:
            BattleManager::instance()->QuitMatch(false);
            break;
        case GamePlay::LeaveMatchType::HostLeave:
        {
            BattleManager* manager = BattleManager::instance();
            // False keeps the pause dialog away, since the message box opened next is what the
            // player should answer.
            manager->Pause(false);
            GamePlay::BattleContext* context = &GamePlay::BattleContext::Current();
            context->Slot<GamePlay::World::BattleEngine>().Host().MessageBoxOneBtn(
                "ERROR_HOST_LEAVE",
                [context]
                {
                    // The button callback may run while another context is bound. Binding the
                    // captured one first makes instance() find the session of the battle that
                    // showed the box. The pointer doesn't own the context, which must therefore
                    // outlive the box.
                    GamePlay::BattleContextScope bound(*context);
                    BattleManager::instance()->QuitMatch(false);
                });
            break;
        }
        default:
            break;
    }
}

void BattleMsg::SendBattleStart()
{
    Send(kBattleStartRequest, Msg::BCxBattleStartRequest{});
}

void BattleMsg::SenGainPowerup(std::int64_t roleID, std::int32_t powerupId, std::int32_t updateType)
{
    Msg::BCxUpdatePowerupRequest request;
    request.SetRoleID(roleID);
    request.SetPowerupID(powerupId);
    request.SetUpdateType(updateType);
    Send(kUpdatePowerupRequest, request);
}

// Only tells the other side; the local battle keeps running until QuitMatch is called. The reason
// travels as its enum number, HostLeave as 2 for example, so renumbering LeaveMatchType changes
// the protocol.
void BattleMsg::SendQuitBattle(GamePlay::LeaveMatchType leave)
{
    Msg::BCxLeaveForBattleRequest request;
    request.SetResult(static_cast<std::int32_t>(leave));
    Send(kLeaveForBattleRequest, request);
}

void BattleMsg::SendBCxBattleResult(const std::string& roomToken, const GamePlay::MatchResult& result,
                                    std::int32_t kills, std::int32_t deaths)
{
    Msg::BCxGameResultRequest request;
    request.SetBattleRoomToken(roomToken);
    // The enum's numeric value goes on the wire, so reordering the result types would change what
    // the receiver reads.
    request.SetBattleResult(static_cast<std::int32_t>(result.resultType));
    request.SetScore(result.score);
    request.SetRank(result.ranking);
    request.SetKillCaused(kills);
    request.SetKillSuffer(deaths);
    Send(kGameResultRequest, request);
}

void BattleMsg::SendPlayerHurt(std::int64_t beAttackID, const std::vector<GamePlay::DamageData>* damage,
                               GamePlay::DamegeSource sourceType, std::int64_t attackerID)
{
    Msg::BCxPlayerHurtRequest request;
    GamePlay::World::GameWorld* w = world();
    // Stamps the hurt with the world's current frame, or 0 when there is no world.
    request.SetFrame(w != nullptr ? w->frame() : 0);
    request.SetBeAttackID(beAttackID);
    request.SetAttackerID(attackerID);
    request.SetSourceType(static_cast<std::int32_t>(sourceType));
    if (damage != nullptr)
    {
        for (const GamePlay::DamageData& entry : *damage)
        {
            request.Datas().push_back(GamePlay::ProtoExt::ToSubDamage(entry));
        }
    }
    Send(kPlayerHurtRequest, request);
}

void BattleMsg::SendDropRequest(std::vector<Msg::SubDropItem> items)
{
    Msg::BCxDropItemRequest request;
    // The list is taken by value and moved into the request, so a caller that moves its own list
    // in avoids copying the items.
    request.DropItems() = std::move(items);
    Send(kDropItemRequest, request);
}

void BattleMsg::SendMatchMapRequset()
{
    Send(kMatchMapRequest, Msg::BCxMatchMapRequset{});
}

// Unlike the other senders, this one takes a finished request; the caller fills in every field.
void BattleMsg::SendPlayerInputSyncRequest(const Msg::BCxPlayerInputSyncRequest& request)
{
    Send(kPlayerInputSyncRequest, request);
}

void BattleMsg::SendPlayerPointRequest(std::vector<Msg::SubSpawnPoint> points)
{
    Msg::BCxPlayerPointRequest request;
    request.SpawnPoints() = std::move(points);
    Send(kPlayerPointRequest, request);
}

void BattleMsg::SendReadyForBattleRequest()
{
    Send(kReadyForBattleRequest, Msg::BCxReadyForBattleRequest{});
}

void BattleMsg::SendSyncInfoRequest()
{
    Msg::BCxSyncInfoRequest request;
    GamePlay::World::GameWorld* w = world();
    // Read once and used both for the request's frame and for each position lookup, so the
    // positions belong to the frame that is reported.
    const std::int32_t syncFrame = w != nullptr ? w->syncFrame : 0;
    request.SetFrame(syncFrame);
    auto* factories = GamePlay::BattleContext::Current().FindSlot<GamePlay::World::BattleFactories>();
    // With no player list the request still goes out, carrying the frame and no players.
    if (const std::vector<GamePlay::Actor*>* players = GamePlay::BattleUtil::GetPlayers())
    {
        for (GamePlay::Actor* p : *players)
        {
            Msg::SubPlayerSyncInfo info;
            info.SetPlayerID(p->guid);
            // Declared inside the loop so that each player starts without a confirmed position and
            // can't inherit the previous one's.
            std::optional<dm::engine::fixmath::FixedVector2> confirmed;
            if (factories != nullptr && factories->confirmedPosition)
            {
                confirmed = factories->confirmedPosition(*p, syncFrame);
            }
            // The current position stands in when there are no factories, no confirmedPosition
            // hook, or the hook returns nothing for that frame.
            info.MutablePosition() = GamePlay::ProtoExt::ToSubVector2(confirmed.value_or(p->TS_Position()));
            request.Players().push_back(std::move(info));
        }
    }
    Send(kSyncInfoRequest, request);
}
