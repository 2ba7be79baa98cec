#pragma once

#include <cstdint>

namespace dm::engine::fixmath
{

/// A tiny repeatable source of raw bit patterns for the sweeps (xorshift64).
struct XorShift
{
    std::uint64_t state = 88172645463325252u;

    std::uint64_t Next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

}  // namespace dm::engine::fixmath
