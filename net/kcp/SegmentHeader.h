#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace KcpProject
{

/// The 24-byte little-endian header that starts every segment on the wire. Coded inline: every
/// segment sent or received passes through it.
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
    void Encode(std::uint8_t* out) const
    {
        std::memcpy(out, &conv, 4);
        out[4] = cmd;
        out[5] = frg;
        std::memcpy(out + 6, &wnd, 2);
        std::memcpy(out + 8, &ts, 4);
        std::memcpy(out + 12, &sn, 4);
        std::memcpy(out + 16, &una, 4);
        std::memcpy(out + 20, &len, 4);
    }

    /// Reads a header from `in`, which must hold kSize bytes.
    static SegmentHeader Decode(const std::uint8_t* in)
    {
        SegmentHeader h;
        std::memcpy(&h.conv, in, 4);
        h.cmd = in[4];
        h.frg = in[5];
        std::memcpy(&h.wnd, in + 6, 2);
        std::memcpy(&h.ts, in + 8, 4);
        std::memcpy(&h.sn, in + 12, 4);
        std::memcpy(&h.una, in + 16, 4);
        std::memcpy(&h.len, in + 20, 4);
        return h;
    }

    /// A raw command segment (handshake, ping, pong, disconnect): the bare header of `cmd` on `conv`,
    /// then `payload`; nothing else is set.
    static std::vector<std::uint8_t> Raw(std::uint8_t cmd, std::uint32_t conv,
                                         std::span<const std::uint8_t> payload = {})
    {
        SegmentHeader h;
        h.conv = conv;
        h.cmd = cmd;
        h.len = static_cast<std::uint32_t>(payload.size());
        std::vector<std::uint8_t> out(kSize + payload.size());
        h.Encode(out.data());
        std::copy(payload.begin(), payload.end(), out.begin() + kSize);
        return out;
    }

    /// A conversation id as the connect response carries it.
    static std::vector<std::uint8_t> ConvBytes(std::uint32_t conv)
    {
        std::vector<std::uint8_t> out(4);
        std::memcpy(out.data(), &conv, 4);
        return out;
    }
};

static_assert(std::endian::native == std::endian::little, "segment headers are copied as they lie in memory");

}  // namespace KcpProject
