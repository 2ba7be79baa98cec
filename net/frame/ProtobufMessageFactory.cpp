#include "net/frame/ProtobufMessageFactory.h"

#include "core/log/BDebug.h"

#include "generated/protocol/MessageFactory.h"

namespace Drakmoor2::Network
{

namespace
{

void LogUnknownId(std::string_view line)
{
    BDebug::LogError(line);
}

}  // namespace

ProtobufMessageFactory::ProtobufMessageFactory() = default;

ProtobufMessageFactory& ProtobufMessageFactory::Instance()
{
    static ProtobufMessageFactory instance;
    return instance;
}

void ProtobufMessageFactory::DecoratorFactory(Quillmere::Protocol::MessageCreator decorator)
{
    std::lock_guard guard(lock_);
    decorator_ = std::move(decorator);
}

std::unique_ptr<Quillmere::Protocol::IMessage> ProtobufMessageFactory::NewInstance(std::int32_t id) const
{
    Quillmere::Protocol::MessageCreator decorator;
    {
        std::lock_guard guard(lock_);
        decorator = decorator_;
    }
    if (decorator)
    {
        if (auto message = decorator(id))
        {
            return message;
        }
    }
    return Quillmere::Protocol::MessageFactory::CreateMessage(id, &LogUnknownId);
}

}  // namespace Drakmoor2::Network
