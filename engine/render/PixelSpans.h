#pragma once

#include <array>
#include <cstdint>

namespace dm::engine::render
{

/// One pixel of straight-alpha source colour (0..255 each) over an RGBA target: each colour channel
/// (s·a + d·(255 − a)) / 255 rounded, alpha a + d·(255 − a) / 255 truncated. Alpha 255 writes the source,
/// 0 keeps the target, exactly.
inline void BlendPixel(std::uint8_t* d, int r, int g, int b, int a)
{
    if (a >= 255)
    {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    if (a <= 0)
    {
        return;
    }
    const auto mix = [a](int s, int t)
    {
        const int v = s * a + t * (255 - a) + 128;
        return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    };
    d[0] = mix(r, d[0]);
    d[1] = mix(g, d[1]);
    d[2] = mix(b, d[2]);
    d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
}

/// `count` RGBA source pixels over as many target pixels, each exactly as BlendPixel; the two may not
/// overlap. Vector instructions where the machine has them (SSE2), else BlendRowPortable.
void BlendRow(std::uint8_t* target, const std::uint8_t* source, int count);
/// BlendRow one pixel at a time, in plain C++.
void BlendRowPortable(std::uint8_t* target, const std::uint8_t* source, int count);

/// Each of `count` RGBA pixels' channels scaled as (t · m) >> 8, m of 0..256 per channel.
void ModulateRow(std::uint8_t* pixels, int count, const std::array<std::uint16_t, 4>& m);
/// ModulateRow one pixel at a time, in plain C++.
void ModulateRowPortable(std::uint8_t* pixels, int count, const std::array<std::uint16_t, 4>& m);

}  // namespace dm::engine::render
