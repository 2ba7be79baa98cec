#pragma once

#include "protocol/runtime/MessageBytes.h"

#include <memory>
#include <span>

namespace Quillmere::Protocol
{

/// The class-wide parser of one message class: makes empty instances and parses bodies into new ones.
template <typename T>
class MessageParser
{
public:
    /// A new empty instance.
    std::unique_ptr<T> New() const { return std::make_unique<T>(); }

    /// A new instance filled from `body`; null when the body is malformed.
    std::unique_ptr<T> ParseFrom(std::span<const uint8_t> body) const
    {
        auto message = New();
        if (MergeFromBytes(*message, body).has_value())
        {
            return nullptr;
        }
        return message;
    }
};

}  // namespace Quillmere::Protocol
