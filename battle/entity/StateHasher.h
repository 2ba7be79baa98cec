#pragma once

#include "engine/fixmath/Fixed.h"
#include "engine/fixmath/FixedVector2.h"

#include <cstdint>
#include <string_view>

namespace GamePlay
{

/// Folds battle state into 64 bits: each number, widened to 64 bits, is xored in and multiplied by the
/// FNV prime, then the high half is folded down so every bit reaches the low bits of later folds; text
/// folds its length, then FNV-1a over its bytes. The same values in the same order give the same
/// digest in every build. Fixed-point values fold their raw bits.
class StateHasher
{
public:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;

    void Fold(std::uint64_t v)
    {
        h_ ^= v;
        h_ *= kPrime;
        h_ ^= h_ >> 32;
    }
    void Fold(std::int64_t v) { Fold(static_cast<std::uint64_t>(v)); }
    void Fold(std::int32_t v) { Fold(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void Fold(std::uint32_t v) { Fold(static_cast<std::uint64_t>(v)); }
    void Fold(bool v) { Fold(static_cast<std::uint64_t>(v ? 1 : 0)); }
    void Fold(dm::engine::fixmath::Fixed v) { Fold(v.Raw()); }
    void Fold(dm::engine::fixmath::FixedVector2 v)
    {
        Fold(v.x);
        Fold(v.y);
    }
    /// The length, then the bytes.
    void Fold(std::string_view text)
    {
        Fold(static_cast<std::uint64_t>(text.size()));
        for (const char c : text)
        {
            h_ ^= static_cast<unsigned char>(c);
            h_ *= kPrime;
        }
    }

    std::uint64_t Value() const { return h_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h_ = kOffset;
};

}  // namespace GamePlay
