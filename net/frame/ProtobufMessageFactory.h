#pragma once

#include "protocol/runtime/MessageCreator.h"

#include "net/frame/IMessageFactory.h"

#include <memory>
#include <mutex>

namespace Drakmoor2::Network
{

/// The factory chain of the network client: the lobby module's factory (once installed) first, then
/// the core's. Any thread; the decorator is installed once at start-up.
class ProtobufMessageFactory final : public IMessageFactory
{
public:
    static ProtobufMessageFactory& Instance();

    void DecoratorFactory(Quillmere::Protocol::MessageCreator decorator);
    void Initialize() override {}
    std::unique_ptr<Quillmere::Protocol::IMessage> NewInstance(std::int32_t id) const override;

private:
    ProtobufMessageFactory();

    mutable std::mutex lock_;
    // Replaced whole when a decorator is installed, so a parse in flight keeps the chain it began with.
    std::shared_ptr<const Quillmere::Protocol::DecoratedMessageFactory> chain_;
};

}  // namespace Drakmoor2::Network
