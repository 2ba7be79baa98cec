#pragma once

#include "protocol/runtime/IMessage.h"

#include "net/frame/MessageCallBack.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Quillmere::UI
{

/// The success handler of a request whose answer must be an `Answer`: anything else is ignored whole,
/// and the caller's callback is not called.
template <class Answer, class Apply, class Callback>
Drakmoor2::Network::SuccessCallback ExpectAnswer(Apply apply, Callback callback)
{
    return [apply = std::move(apply),
            callback = std::move(callback)](const std::shared_ptr<Quillmere::Protocol::IMessage>& message)
    {
        const auto* answer = dynamic_cast<const Answer*>(message.get());
        if (answer == nullptr)
        {
            return;
        }
        apply(*answer);
        if (callback)
        {
            if constexpr (std::is_invocable_v<Callback, const Answer&>)
            {
                callback(*answer);
            }
            else
            {
                callback();
            }
        }
    };
}

}  // namespace Quillmere::UI
