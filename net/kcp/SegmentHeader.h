#pragma once

#include <cstddef>
#include <cstdint>

namespace KcpProject
{

/// The 24-byte little-endian header that starts every segment on the wire.
struct SegmentHeader
{
    static constexpr std::size_t kSize = 24;

    std::uint32_t conv = 0;
    std::uint8_t cmd = 0;
    std::uint8_t frg = 0;
    std::uint16_t wnd = 0;
    std::uint32_t ts = 0;
    std::uint32_t sn = 0;
    std::uint32_t una = 0;
    std::uint32_t len = 0;

    /// Writes the header to `out`, which must hold kSize bytes.
    void Encode(std::uint8_t* out) const;
    /// Reads a header from `in`, which must hold kSize bytes.
    static SegmentHeader Decode(const std::uint8_t* in);
};

}  // namespace KcpProject
