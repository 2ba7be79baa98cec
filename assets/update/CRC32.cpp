/*
 * Computes CRC-32 checksums, either in one call or block by block through an object. Both ways
 * meet in Run, which advances the raw, uninverted register; inversion happens once at the end, in
 * Value or Compute. Table hands out shared tables that last until static destruction, so an object
 * can hold a mere reference to one.
 */
#include "assets/update/CRC32.h"

#include "core/crypto/Digest.h"

#include <map>
#include <memory>
#include <mutex>

namespace Resvault
{

namespace
{

std::array<std::uint32_t, 256> MakeTable(std::uint32_t polynomial)
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t entry = i;
        for (int bit = 0; bit < 8; ++bit)
        {
            // One step per bit, lowest first. With the standard polynomial, i = 128 shifts down to
            // 1 in seven steps, and the eighth shifts that out and leaves 0xEDB88320 itself.
            entry = (entry & 1u) != 0 ? (entry >> 1) ^ polynomial : entry >> 1;
        }
        table[i] = entry;
    }
    return table;
}

}  // namespace

const std::array<std::uint32_t, 256>& CRC32::Table(std::uint32_t polynomial)
{
    static const std::array<std::uint32_t, 256> standard = MakeTable(DefaultPolynomial);
    if (polynomial == DefaultPolynomial)
    {
        return standard;
    }
    // Other polynomials are rare: each table is made once and kept.
    static std::mutex mutex;
    static std::map<std::uint32_t, std::unique_ptr<std::array<std::uint32_t, 256>>> others;
    std::lock_guard lock(mutex);
    // Entries are never erased and each array has its own allocation, so the returned reference
    // stays valid after the lock is released.
    auto& slot = others[polynomial];
    if (!slot)
    {
        slot = std::make_unique<std::array<std::uint32_t, 256>>(MakeTable(polynomial));
    }
    return *slot;
}

std::uint32_t CRC32::Run(const std::array<std::uint32_t, 256>& table, std::uint32_t hash,
                         std::span<const std::uint8_t> bytes)
{
    // The standard polynomial goes through zlib, several times faster than a byte-wise table; zlib takes
    // and gives the inverted register.
    if (&table == &Table(DefaultPolynomial))
    {
        return ~dm::core::Digest::Crc32(bytes, ~hash);
    }
    for (const std::uint8_t b : bytes)
    {
        hash = (hash >> 8) ^ table[(b ^ hash) & 0xFFu];
    }
    return hash;
}

CRC32::CRC32(std::uint32_t polynomial, std::uint32_t seed)
    : table_(Table(polynomial)), seed_(seed), hash_(seed)
{
}

void CRC32::Update(std::span<const std::uint8_t> block)
{
    hash_ = Run(table_, hash_, block);
}

std::array<std::uint8_t, 4> CRC32::Final() const
{
    const std::uint32_t v = Value();
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

std::uint32_t CRC32::Compute(std::span<const std::uint8_t> bytes)
{
    return Compute(DefaultPolynomial, DefaultSeed, bytes);
}

std::uint32_t CRC32::Compute(std::uint32_t seed, std::span<const std::uint8_t> bytes)
{
    return Compute(DefaultPolynomial, seed, bytes);
}

std::uint32_t CRC32::Compute(std::uint32_t polynomial, std::uint32_t seed,
                             std::span<const std::uint8_t> bytes)
{
    // The seed is a raw register value, not an earlier result. To continue from a finished
    // checksum c, pass ~c.
    return ~Run(Table(polynomial), seed, bytes);
}

}  // namespace Resvault
