#include "protocol/runtime/MessageCreator.h"

#include <iostream>
#include <utility>

namespace Quillmere::Protocol
{

void WriteFactoryErrorToStderr(std::string_view line)
{
    std::cerr << "[Error] " << line << '\n';
}

DecoratedMessageFactory::DecoratedMessageFactory(MessageCreator base) : base_(std::move(base)) {}

void DecoratedMessageFactory::SetDecorator(MessageCreator decorator)
{
    decorator_ = std::move(decorator);
}

std::unique_ptr<IMessage> DecoratedMessageFactory::NewInstance(int32_t id) const
{
    if (decorator_)
    {
        if (auto message = decorator_(id))
        {
            return message;
        }
    }
    return base_ ? base_(id) : nullptr;
}

}  // namespace Quillmere::Protocol
