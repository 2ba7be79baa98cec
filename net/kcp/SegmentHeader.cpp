/*
 * Turns a segment header into its 24 wire bytes and back. Both directions handle wider numbers
 * byte by byte with shifts, so the layout does not depend on the machine's byte order; Encode and
 * Decode have to keep the same offsets.
 */
#include "net/kcp/SegmentHeader.h"

namespace KcpProject
{
namespace
{

void Put32(std::uint8_t* out, std::uint32_t v)
{
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t Get32(const std::uint8_t* in)
{
    // Each byte is widened before its shift, as a plain int shifted by 24 could reach the sign
    // bit.
    return static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
           (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
}

}  // namespace

void SegmentHeader::Encode(std::uint8_t* out) const
{
    Put32(out, conv);
    out[4] = cmd;
    out[5] = frg;
    out[6] = static_cast<std::uint8_t>(wnd);
    out[7] = static_cast<std::uint8_t>(wnd >> 8);
    Put32(out + 8, ts);
    Put32(out + 12, sn);
    Put32(out + 16, una);
    Put32(out + 20, len);
}

SegmentHeader SegmentHeader::Decode(const std::uint8_t* in)
{
    SegmentHeader h;
    h.conv = Get32(in);
    h.cmd = in[4];
    h.frg = in[5];
    h.wnd = static_cast<std::uint16_t>(in[6] | (in[7] << 8));
    h.ts = Get32(in + 8);
    h.sn = Get32(in + 12);
    h.una = Get32(in + 16);
    h.len = Get32(in + 20);
    return h;
}

}  // namespace KcpProject
