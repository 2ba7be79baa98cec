/*
 * Forwards lobby sends, push registrations and log-outs to the gateway manager. Each send looks
 * the manager up anew and, when there is none, returns without running either callback.
 * Registrations use the manager class's standing handlers, which need no instance. The checked
 * sends also pass a test that decides whether an answer has the class asked for.
 */
#include "net/connection/ILGameNetwork.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include "net/frame/ProtobufMessageFactory.h"

#include <typeinfo>

namespace Quillmere::Protocol
{

using Drakmoor2::Network::GameHallNetManager;

void ILGameNetwork::SendMsg(std::int32_t messageId, const IMessage& message,
                            Drakmoor2::Network::SuccessCallback success,
                            Drakmoor2::Network::FailCallback fail)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->SendMsg(messageId, message, std::move(success), std::move(fail));
    }
}

void ILGameNetwork::SendExpecting(std::int32_t messageId, const IMessage& request,
                                  GameHallNetManager::AnswerCheck accepts,
                                  Drakmoor2::Network::SuccessCallback success, Fail::Callback fail)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->SendExpecting(messageId, request, std::move(accepts), std::move(success), std::move(fail));
    }
}

void ILGameNetwork::SendMsg(std::int32_t messageId, const IMessage& request, std::int32_t answerId,
                            std::function<void()> onAnswer, Fail onFail)
{
    // Made only so that its class can be compared; its contents are never read. The lambda shares
    // ownership, which keeps it alive until the answer comes.
    const std::shared_ptr<const IMessage> expected =
        Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(answerId);
    SendExpecting(
        messageId, request,
        [expected](const IMessage* answer)
        {
            // When the factory gives null for `answerId`, every answer is refused.
            if (answer == nullptr || expected == nullptr)
            {
                return false;
            }
            // `typeid` on a dereferenced object gives its dynamic class. The match is exact: a
            // class derived from the expected one is refused here, while the template's
            // `dynamic_cast` check accepts it.
            const IMessage& got = *answer;
            const IMessage& want = *expected;
            return typeid(got) == typeid(want);
        },
        [onAnswer = std::move(onAnswer)](const std::shared_ptr<IMessage>&)
        {
            // Calling an empty std::function would throw, so a missing handler is skipped.
            if (onAnswer)
            {
                onAnswer();
            }
        },
        std::move(onFail).Take());
}

void ILGameNetwork::WrongPush(const Drakmoor2::Network::NetworkMessage& message)
{
    BDebug::LogError("ILGameNetwork: push " + std::to_string(message.MessageType) +
                     " carries a body of another class; ignored");
}

void ILGameNetwork::RegisterMsg(std::int32_t messageId, Drakmoor2::Network::NetMsgRouter::Handler handler)
{
    // Standing, so a registration made before the log-in made the manager is not lost.
    GameHallNetManager::RegisterStandingHandler(messageId, std::move(handler));
}

void ILGameNetwork::UnRegisterMsg(std::int32_t messageId)
{
    GameHallNetManager::UnRegisterStandingHandler(messageId);
}

void ILGameNetwork::Logout(GameHallNetManager::LogoutDone done)
{
    if (GameHallNetManager* manager = GameHallNetManager::instance())
    {
        manager->Logout(std::move(done));
        return;
    }
    // With no manager to log out through, the event goes out first, then `done` runs inside this
    // call.
    Quillmere::Core::EventsManager::Publish("TcpNetToNoConnect");
    if (done)
    {
        done(Drakmoor2::Network::LogoutResult::NotSent, 0);
    }
}

}  // namespace Quillmere::Protocol
