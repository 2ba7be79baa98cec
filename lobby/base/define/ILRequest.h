#pragma once

#include "protocol/runtime/MessageBytes.h"

#include "net/connection/ILGameNetwork.h"

#include "generated/protocol/ILMessageID.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
}

namespace Quillmere::UI
{

/// The names every model's messages are written in: the protocol's message classes, their ids and the
/// gateway.
namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::Protocol::ILGameNetwork;
using Quillmere::Protocol::ILMessageID;

/// The lobby's typed request: `apply` takes an answer of class `Answer` (the model's part), then
/// `callback` runs, with the answer when it takes one. A failed request, one with no answer in time and
/// an answer of another class reach `fail` only, so a model never applies half an answer.
template <class Answer, class Apply, class Callback = std::nullptr_t>
void SendRequest(std::int32_t messageId, const Protocol::IMessage& request, Apply apply,
                 Callback callback = nullptr, Protocol::ILGameNetwork::Fail fail = {})
{
    if constexpr (std::is_null_pointer_v<Callback>)
    {
        Protocol::ILGameNetwork::SendMsg<Answer>(messageId, request, std::move(apply), std::move(fail));
    }
    else
    {
        Protocol::ILGameNetwork::SendMsg<Answer>(
            messageId, request, Protocol::ExpectAnswer<Answer>(std::move(apply), std::move(callback)),
            std::move(fail));
    }
}

/// The feature system a member function belongs to, and what the member takes.
template <class Member>
struct MemberOwner;
template <class System, class Result, class Argument>
struct MemberOwner<Result (System::*)(Argument)>
{
    using Type = System;
    using Takes = Argument;
};

/// An `apply` for `SendRequest` that hands the whole answer to one member of a feature system's instance,
/// for the many answers a system takes as they come.
template <auto Member>
inline constexpr auto ToSystem = [](typename MemberOwner<decltype(Member)>::Takes answer)
{ (*MemberOwner<decltype(Member)>::Type::Instance().*Member)(answer); };

/// The answer class an `apply` takes (a function, or a lambda that is not generic).
template <class Apply>
struct AnswerOf : AnswerOf<decltype(&Apply::operator())>
{
};
template <class Result, class Answer>
struct AnswerOf<Result (*)(const Answer&)>
{
    using Type = Answer;
};
template <class Result, class Lambda, class Answer>
struct AnswerOf<Result (Lambda::*)(const Answer&) const>
{
    using Type = Answer;
};
/// A handler that keeps its answer takes it shared.
template <class Result, class Lambda, class Answer>
struct AnswerOf<Result (Lambda::*)(const std::shared_ptr<const Answer>&) const>
{
    using Type = Answer;
};

/// Sends `request` under its class's own id (`Msg::X({.Field = value})` writes one in place); the answer
/// class is the one `apply` takes. Otherwise as SendRequest.
template <class Request, class Apply, class Callback = std::nullptr_t>
void Send(const Request& request, Apply apply, Callback callback = nullptr,
          Protocol::ILGameNetwork::Fail fail = {})
{
    SendRequest<typename AnswerOf<Apply>::Type>(Request::kMessageId, request, std::move(apply),
                                                std::move(callback), std::move(fail));
}

/// Sends `request` under its class's own id where nobody waits for an answer; `fail` hears a refusal.
template <class Request>
void Post(const Request& request, Drakmoor2::Network::FailCallback fail = {})
{
    Protocol::ILGameNetwork::SendMsg(Request::kMessageId, request, {}, std::move(fail));
}

/// Send through a feature's request guard (`Guard::Send`): false, sending nothing, while the same request
/// still waits for its answer.
template <class Guard, class Request, class Apply, class Callback = std::nullptr_t>
bool SendGuarded(Guard& guard, const Request& request, Apply apply, Callback callback = nullptr)
{
    return guard.template Send<typename AnswerOf<Apply>::Type>(Request::kMessageId, request, std::move(apply),
                                                               std::move(callback));
}

/// A copy of a message record, for a model that keeps it: the answer that brought it goes away with its
/// callback, and the records themselves only move.
template <class Record>
Record CopyRecord(const Record& source)
{
    Record copy;
    Quillmere::Protocol::MergeFromBytes(copy, Quillmere::Protocol::ToBytes(source));
    return copy;
}

/// The lobby's typed push handler: a push whose body is of class `Push` goes to `apply`; a body of another
/// class is logged (ILGameNetwork::PushBody) and applies nothing.
template <class Push, class Apply>
auto OnPush(Apply apply)
{
    return [apply = std::move(apply)](const Drakmoor2::Network::NetworkMessage& message)
    {
        if (const Push* push = ILGameNetwork::PushBody<Push>(message))
        {
            apply(*push);
        }
    };
}

}  // namespace Quillmere::UI
