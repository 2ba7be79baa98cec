#pragma once

#include "core/pools/IPoolObject.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::Core
{

/// The payload record of the string event bus, taken from its pool for each publish and given back when
/// the publish ends: neither publisher nor handler keeps it beyond the call.
class EventData : public Quillmere::Resource::IPoolObject
{
public:
    EventData() = default;
    explicit EventData(std::string type_) : type(std::move(type_)) {}

    /// Drops every reference and zeroes the numbers; the lists are dropped, not cleared in place.
    void Cleanup() override;

    /// The event key; empty ("none") once cleaned. Cleaning keeps the text's storage, so a publish from
    /// the pool allocates nothing for its key.
    std::string type;
    std::int32_t intdata = 0;
    std::vector<std::int32_t> intdatas;
    std::int64_t longdata = 0;
    std::vector<std::int64_t> longdatas;
    bool booldata = false;
    std::vector<bool> booldatas;
    std::any data;
    std::vector<std::any> datas;
};

}  // namespace Quillmere::Core
