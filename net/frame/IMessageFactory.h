#pragma once

#include "protocol/runtime/IMessage.h"

#include <cstdint>
#include <memory>

namespace Drakmoor2::Network
{

/// Makes an empty message from its id.
class IMessageFactory
{
public:
    virtual ~IMessageFactory() = default;
    virtual void Initialize() = 0;
    /// None for an id nobody makes.
    virtual std::unique_ptr<Quillmere::Protocol::IMessage> NewInstance(std::int32_t id) const = 0;
};

}  // namespace Drakmoor2::Network
