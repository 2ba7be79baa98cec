#pragma once

#include "protocol/runtime/MessageBytes.h"

#include "net/connection/ILGameNetwork.h"

#include "generated/protocol/ILMessageID.h"

#include <cstddef>
#include <cstdint>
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

/// The feature system a member function belongs to.
template <class Member>
struct MemberOwner;
template <class System, class Result, class Argument>
struct MemberOwner<Result (System::*)(Argument)>
{
    using Type = System;
};

/// An `apply` for `SendRequest` that hands the whole answer to one member of a feature system's instance,
/// for the many answers a system takes as they come.
template <auto Member>
inline constexpr auto ToSystem = [](const auto& answer)
{ (*MemberOwner<decltype(Member)>::Type::Instance().*Member)(answer); };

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
