#pragma once

#include "protocol/runtime/IMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Quillmere::Protocol
{

/// Turns a message id into a new empty instance, or null for an id it does not make.
using MessageCreator = std::function<std::unique_ptr<IMessage>(int32_t id)>;

/// Where a factory reports an id it does not know.
using FactoryErrorSink = void (*)(std::string_view line);

/// The default sink: one line on standard error.
void WriteFactoryErrorToStderr(std::string_view line);

/// A factory with a decorator in front: the decorator is asked first, and the base answers whatever
/// the decorator gives none for. Installing a decorator again replaces the earlier one.
class DecoratedMessageFactory
{
public:
    explicit DecoratedMessageFactory(MessageCreator base);

    void SetDecorator(MessageCreator decorator);

    std::unique_ptr<IMessage> NewInstance(int32_t id) const;

private:
    MessageCreator base_;
    MessageCreator decorator_;
};

}  // namespace Quillmere::Protocol
