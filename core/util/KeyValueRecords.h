#pragma once

#include "core/pools/IPoolObject.h"

#include <cstdint>
#include <string>

/// An item-and-count style pair of two integers, passed by value.
struct IntKeyValue
{
    IntKeyValue() = default;
    IntKeyValue(std::int32_t k, std::int32_t v) : key(k), value(v) {}
    std::int32_t key = 0;
    std::int32_t value = 0;
    friend bool operator==(const IntKeyValue&, const IntKeyValue&) = default;
};

/// A name-value pair of texts (analytics parameters).
struct StrintKeyValue
{
    StrintKeyValue() = default;
    StrintKeyValue(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    std::string key;
    std::string value;
    friend bool operator==(const StrintKeyValue&, const StrintKeyValue&) = default;
};

namespace Quillmere::Core
{

/// A pooled pair of integers (the lobby's reward lists).
class IntIntKeyValue : public Quillmere::Resource::IPoolObject
{
public:
    IntIntKeyValue() = default;
    IntIntKeyValue(std::int32_t k, std::int32_t v) : key(k), value(v) {}
    void Cleanup() override
    {
        key = 0;
        value = 0;
        IPoolObject::Cleanup();
    }
    std::int32_t key = 0;
    std::int32_t value = 0;
};

struct IntFloatKeyValue
{
    IntFloatKeyValue() = default;
    IntFloatKeyValue(std::int32_t k, float v) : key(k), value(v) {}
    std::int32_t key = 0;
    float value = 0.0f;
};

}  // namespace Quillmere::Core
