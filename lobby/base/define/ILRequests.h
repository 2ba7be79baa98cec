#pragma once

#include "net/connection/ILGameNetwork.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

/// What a feature's request class (its static sends) hands each request: `Done` runs once the answer
/// is applied; `Fail` hears a failed request's result code (the network's time-out code when no answer
/// came in time, WRONG_ANSWER for an answer of another class); a handler that returns true told the
/// player itself, any other leaves it to the network's one default notice. Such a class is never made.
struct ILRequests
{
    using Done = std::function<void()>;
    using Fail = Quillmere::Protocol::ILGameNetwork::Fail;
    /// A callback that hears the answer itself.
    template <class Answer>
    using Heard = std::function<void(const Answer&)>;

    ILRequests() = delete;
};

}  // namespace Quillmere::UI
