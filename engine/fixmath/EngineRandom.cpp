#include "engine/fixmath/EngineRandom.h"

#include <cassert>
#include <utility>

namespace dm::engine::fixmath
{

EngineRandom::EngineRandom(std::uint32_t seed) : twister_(seed) {}

EngineRandom::EngineRandom(std::function<std::uint32_t()> bits) : bits_(std::move(bits))
{
    assert(bits_ && "an injected random stream must be callable");
}

void EngineRandom::Seed(std::uint32_t seed)
{
    twister_.Seed(seed);
    bits_ = nullptr;
    injectedDraws_ = 0;
}

std::uint32_t EngineRandom::NextUInt32()
{
    if (bits_)
    {
        ++injectedDraws_;
        return bits_();
    }
    return twister_.NextUInt32();
}

std::uint64_t EngineRandom::StateHash() const
{
    return bits_ ? injectedDraws_ : twister_.StateHash();
}

std::int32_t EngineRandom::Range(std::int32_t a, std::int32_t b)
{
    return Mt19937::MapToRange(NextUInt32(), a, b);
}

float EngineRandom::Value()
{
    // The quotient is formed in double and rounded once, so 0 and UINT32_MAX map to exactly 0 and 1.
    return static_cast<float>(static_cast<double>(NextUInt32()) / 4294967295.0);
}

float EngineRandom::Range(float a, float b)
{
    const float t = Value();
    if (t >= 1.0f)
    {
        return b;
    }
    return a + (b - a) * t;
}

bool EngineRandom::ChancePercent(float percent)
{
    return static_cast<float>(Range(0, 100)) <= percent;
}

FloatVector2 EngineRandom::InsideUnitCircle()
{
    for (int i = 0; i < kMaxRejections; ++i)
    {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f)
        {
            return {x, y};
        }
    }
    return {};
}

FloatVector3 EngineRandom::InsideUnitSphere()
{
    for (int i = 0; i < kMaxRejections; ++i)
    {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f)
        {
            return {x, y, z};
        }
    }
    return {};
}

}  // namespace dm::engine::fixmath
