/*
 * Creates message objects by id through a factory chain that starts with the generated factory and
 * is swapped for an extended copy when a decorator is installed.
 */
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

ProtobufMessageFactory::ProtobufMessageFactory()
    : chain_(std::make_shared<Quillmere::Protocol::DecoratedMessageFactory>(
          [](std::int32_t id)
          { return Quillmere::Protocol::MessageFactory::CreateMessage(id, &LogUnknownId); }))
{
}

ProtobufMessageFactory& ProtobufMessageFactory::Instance()
{
    static ProtobufMessageFactory instance;
    return instance;
}

void ProtobufMessageFactory::DecoratorFactory(Quillmere::Protocol::MessageCreator decorator)
{
    std::lock_guard guard(lock_);
    auto next = std::make_shared<Quillmere::Protocol::DecoratedMessageFactory>(*chain_);
    next->SetDecorator(std::move(decorator));
    chain_ = std::move(next);
}

std::unique_ptr<Quillmere::Protocol::IMessage> ProtobufMessageFactory::NewInstance(std::int32_t id) const
{
    // The lock covers only the pointer copy. Creation runs outside it, so parsing threads do not
    // block one another, and this reference keeps the chain alive if DecoratorFactory replaces it
    // meanwhile.
    std::shared_ptr<const Quillmere::Protocol::DecoratedMessageFactory> chain;
    {
        std::lock_guard guard(lock_);
        chain = chain_;
    }
    return chain->NewInstance(id);
}

}  // namespace Drakmoor2::Network
