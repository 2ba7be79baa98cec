#pragma once

#include "net/connection/GameHallNetManager.h"
#include "net/frame/MessageCallBack.h"
#include "net/frame/NetMsgRouter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quillmere::Protocol
{

/// The lobby's way to the gateway: every call goes to the gateway manager; without one (before
/// start-up made it) sends are dropped, and registrations wait for the manager the log-in makes.
class ILGameNetwork
{
    template <class F>
    struct IsFunction : std::false_type
    {
    };
    template <class R, class... A>
    struct IsFunction<std::function<R(A...)>> : std::true_type
    {
    };

public:
    /// The code a request fails with when its answer is of another class than the one asked for.
    static constexpr std::int32_t WRONG_ANSWER = Drakmoor2::Network::GameHallNetManager::WRONG_ANSWER_RESULT;

    /// What a failed request hears: its result code (a server's, REQUEST_TIMEOUT_RESULT, WRONG_ANSWER
    /// or the connection's loss) and, for a callable that takes it, the received message. Made from a
    /// callable of (code) or of (code, message); one that returns bool answers whether it told the
    /// player itself (true) or leaves the failure to the default notice (false); one that returns
    /// nothing leaves it to the default notice. An empty one hears nothing, and the default notice
    /// tells the player.
    class Fail
    {
    public:
        using Callback = Drakmoor2::Network::GameHallNetManager::RequestFail;

        Fail() = default;
        Fail(std::nullptr_t) {}
        template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Fail> &&
                 (std::is_invocable_v<F&, std::int32_t, const Drakmoor2::Network::NetworkMessage&> ||
                  std::is_invocable_v<F&, std::int32_t>)) Fail(F fail)
        {
            if (!Empty(fail))
            {
                callback_ = [fail = std::move(fail)](std::int32_t code,
                                                     const Drakmoor2::Network::NetworkMessage& failed) mutable
                {
                    if constexpr (std::is_invocable_v<F&, std::int32_t,
                                                      const Drakmoor2::Network::NetworkMessage&>)
                    {
                        return Told(fail, code, failed);
                    }
                    else
                    {
                        return Told(fail, code);
                    }
                };
            }
        }

        explicit operator bool() const { return static_cast<bool>(callback_); }
        /// Runs the handler (with an empty message for one that reads it); true when it told the
        /// player itself.
        bool operator()(std::int32_t code) const
        {
            return (*this)(code, Drakmoor2::Network::NetworkMessage{});
        }
        bool operator()(std::int32_t code, const Drakmoor2::Network::NetworkMessage& failed) const
        {
            return callback_ && callback_(code, failed);
        }

        Callback Take() && { return std::move(callback_); }

    private:
        template <class F, class... A>
        static bool Told(F& fail, A&&... arguments)
        {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, A...>, bool>)
            {
                return fail(std::forward<A>(arguments)...);
            }
            else
            {
                fail(std::forward<A>(arguments)...);
                return false;
            }
        }

        template <class F>
        static bool Empty(const F& fail)
        {
            if constexpr (std::is_pointer_v<F> || IsFunction<F>::value)
            {
                return !fail;
            }
            else
            {
                return false;
            }
        }

        Callback callback_;
    };

    ILGameNetwork() = delete;

    /// The one way a lobby request is sent: `onAnswer` hears an answer of class `Answer` only (as
    /// `const Answer&`, or as `std::shared_ptr<const Answer>` for a handler that keeps it); a failed
    /// request, one that got no answer in time, and an answer of another class (logged once,
    /// WRONG_ANSWER) go to `onFail`, then to the default notice unless `onFail` told the player. An
    /// answer after the time-out is still applied. Dropped without callback when no gateway is
    /// connected.
    template <class Answer, class OnAnswer = std::function<void(const Answer&)>>
    static void SendMsg(std::int32_t messageId, const IMessage& request, OnAnswer onAnswer, Fail onFail = {})
    {
        if constexpr (IsFunction<OnAnswer>::value)
        {
            if (!onAnswer)
            {
                SendExpecting(messageId, request, Accepts<Answer>(), {}, std::move(onFail).Take());
                return;
            }
        }
        SendExpecting(
            messageId, request, Accepts<Answer>(),
            [onAnswer = std::move(onAnswer)](const std::shared_ptr<IMessage>& answer)
            {
                if constexpr (std::is_invocable_v<const OnAnswer&, const Answer&>)
                {
                    onAnswer(static_cast<const Answer&>(*answer));
                }
                else
                {
                    onAnswer(std::static_pointer_cast<const Answer>(answer));
                }
            },
            std::move(onFail).Take());
    }

    /// The same for a request whose answer's class is known by its message id only: `onAnswer` hears
    /// an answer of the class the message factory makes for `answerId`.
    static void SendMsg(std::int32_t messageId, const IMessage& request, std::int32_t answerId,
                        std::function<void()> onAnswer, Fail onFail);
    /// A request whose answer nobody waits for.
    static void SendMsg(std::int32_t messageId, const IMessage& message)
    {
        SendMsg(messageId, message, {}, {});
    }
    /// The untyped send, for the network's own tests and tools.
    static void SendMsg(std::int32_t messageId, const IMessage& message,
                        Drakmoor2::Network::SuccessCallback success,
                        Drakmoor2::Network::FailCallback fail = {});

    /// A push's body as `Push`, or null (logged) when the push carries another class.
    template <class Push>
    static const Push* PushBody(const Drakmoor2::Network::NetworkMessage& message)
    {
        const auto* body = dynamic_cast<const Push*>(message.MessageBody.get());
        if (body == nullptr)
        {
            WrongPush(message);
        }
        return body;
    }

    /// The body a failed request's answer carries, when it is of class `Body`; null otherwise.
    template <class Body>
    static const Body* FailedBody(const Drakmoor2::Network::NetworkMessage& message)
    {
        return dynamic_cast<const Body*>(message.MessageBody.get());
    }

    static void RegisterMsg(std::int32_t messageId, Drakmoor2::Network::NetMsgRouter::Handler handler);
    static void UnRegisterMsg(std::int32_t messageId);
    /// Leaving the account: the log-out request first, then the connections close; `done` hears
    /// how it went (at once, `NotSent`, before start-up made the gateway manager).
    static void Logout(Drakmoor2::Network::GameHallNetManager::LogoutDone done = {});

private:
    template <class Answer>
    static Drakmoor2::Network::GameHallNetManager::AnswerCheck Accepts()
    {
        return [](const IMessage* answer) { return dynamic_cast<const Answer*>(answer) != nullptr; };
    }

    static void SendExpecting(std::int32_t messageId, const IMessage& request,
                              Drakmoor2::Network::GameHallNetManager::AnswerCheck accepts,
                              Drakmoor2::Network::SuccessCallback success, Fail::Callback fail);
    static void WrongPush(const Drakmoor2::Network::NetworkMessage& message);
};

/// The answer handler of a typed request: `apply` takes the answer, then the caller's callback runs, with
/// the answer when it takes one.
template <class Answer, class Apply, class Callback>
std::function<void(const Answer&)> ExpectAnswer(Apply apply, Callback callback)
{
    return [apply = std::move(apply), callback = std::move(callback)](const Answer& answer)
    {
        apply(answer);
        if (callback)
        {
            if constexpr (std::is_invocable_v<Callback, const Answer&>)
            {
                callback(answer);
            }
            else
            {
                callback();
            }
        }
    };
}

}  // namespace Quillmere::Protocol
