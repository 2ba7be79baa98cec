#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace Resvault
{

/// CRC-32 as zlib and PNG define it (reflected polynomial 0xEDB88320, register starts at 0xFFFFFFFF,
/// result inverted). The standard polynomial is zlib's own; another one runs byte by byte through a table
/// built once per polynomial.
class CRC32
{
    static_assert(std::endian::native == std::endian::little, "Not supported on Big Endian processors");

public:
    static constexpr std::uint32_t DefaultPolynomial = 0xEDB88320u;
    static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFFu;

    explicit CRC32(std::uint32_t polynomial = DefaultPolynomial, std::uint32_t seed = DefaultSeed);

    /// Starts over at the seed.
    void Initialize() { hash_ = seed_; }
    /// Adds a block.
    void Update(std::span<const std::uint8_t> block);
    /// The result of the blocks so far (the running value inverted).
    std::uint32_t Value() const { return ~hash_; }
    /// The result as four bytes, most significant first.
    std::array<std::uint8_t, 4> Final() const;

    static std::uint32_t Compute(std::span<const std::uint8_t> bytes);
    static std::uint32_t Compute(std::uint32_t seed, std::span<const std::uint8_t> bytes);
    static std::uint32_t Compute(std::uint32_t polynomial, std::uint32_t seed,
                                 std::span<const std::uint8_t> bytes);

private:
    static const std::array<std::uint32_t, 256>& Table(std::uint32_t polynomial);
    static std::uint32_t Run(const std::array<std::uint32_t, 256>& table, std::uint32_t hash,
                             std::span<const std::uint8_t> bytes);

    const std::array<std::uint32_t, 256>& table_;
    std::uint32_t seed_;
    std::uint32_t hash_;
};

}  // namespace Resvault
