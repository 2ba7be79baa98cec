/*
 * Checks the row routines for blending and modulating pixels against the same sums done one pixel
 * or one byte at a time. Each test fills source and target rows, builds the wanted bytes
 * separately and then compares whole buffers, so a wrong byte anywhere in them counts. The plain
 * and the portable variants are held to the same results, which must match to the bit. The
 * routines write into their target, so the buffers are filled or copied anew before each call.
 */
#include "engine/render/PixelSpans.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{

using namespace dm::engine::render;

using RowBlend = std::function<void(std::uint8_t*, const std::uint8_t*, int)>;

// Every source colour and alpha over every target value, in rows of 256 target pixels, against one
// BlendPixel a pixel.
void ExpectEveryValueBlendsAsOnePixel(const RowBlend& blend)
{
    std::vector<std::uint8_t> source(256 * 4);
    std::vector<std::uint8_t> target(256 * 4);
    std::vector<std::uint8_t> want(256 * 4);
    int wrong = 0;
    // Stops after the first alpha with a mismatch; together with the break below, this reports one
    // failure instead of thousands.
    for (int a = 0; a < 256 && wrong == 0; ++a)
    {
        for (int s = 0; s < 256; ++s)
        {
            for (int d = 0; d < 256; ++d)
            {
                // Each colour channel is a one-to-one shuffle of s, and below of d, so for each
                // alpha every channel meets all 65,536 pairs. The channels mostly differ from one
                // another, so swapping two of them would show.
                const std::array<int, 4> src = {s, 255 - s, s ^ 0x5A, a};
                const std::array<int, 4> dst = {d, 255 - d, d ^ 0xA5, d};
                for (int c = 0; c < 4; ++c)
                {
                    source[static_cast<std::size_t>(d * 4 + c)] =
                        static_cast<std::uint8_t>(src[static_cast<std::size_t>(c)]);
                    target[static_cast<std::size_t>(d * 4 + c)] =
                        static_cast<std::uint8_t>(dst[static_cast<std::size_t>(c)]);
                    want[static_cast<std::size_t>(d * 4 + c)] =
                        static_cast<std::uint8_t>(dst[static_cast<std::size_t>(c)]);
                }
                // BlendPixel serves as the reference and changes its own copy of the target in
                // place.
                BlendPixel(&want[static_cast<std::size_t>(d * 4)], src[0], src[1], src[2], src[3]);
            }
            blend(target.data(), source.data(), 256);
            if (target != want)
            {
                ++wrong;
                ADD_FAILURE() << "source " << s << " alpha " << a
                              << " blends otherwise than one pixel at a time";
                break;
            }
        }
    }
}

TEST(PixelSpans, BlendRowGivesBlendPixelsBytesForEveryValue)
{
    ExpectEveryValueBlendsAsOnePixel(BlendRow);
    ExpectEveryValueBlendsAsOnePixel(BlendRowPortable);
}

// Rows of every length from 0 to 11 at every start within four pixels: the vector loop, the padded
// tail and the pixels on either side (which must not be touched).
TEST(PixelSpans, BlendRowTouchesOnlyItsPixelsAtAnyLengthAndStart)
{
    for (int start = 0; start < 4; ++start)
    {
        for (int count = 0; count < 12; ++count)
        {
            // The furthest row starts at 3 and has 11 pixels, ending before pixel 14, so untouched
            // pixels always remain behind it.
            std::vector<std::uint8_t> source(20 * 4);
            std::vector<std::uint8_t> target(20 * 4);
            for (std::size_t i = 0; i < source.size(); ++i)
            {
                source[i] = static_cast<std::uint8_t>(i * 37 + 11);
                target[i] = static_cast<std::uint8_t>(i * 91 + 5);
            }
            // Opaque, clear and half pixels mixed, so every path of the vector loop is taken.
            for (int p = 0; p < 20; ++p)
            {
                source[static_cast<std::size_t>(p * 4 + 3)] =
                    static_cast<std::uint8_t>(p % 3 == 0   ? 255
                                              : p % 3 == 1 ? 0
                                                           : 100 + p);
            }
            std::vector<std::uint8_t> want = target;
            // Only the pixels in the range are blended; the rest of the wanted row keeps its old
            // bytes, so a write outside the range makes the comparison fail.
            for (int p = start; p < start + count; ++p)
            {
                const std::uint8_t* s = &source[static_cast<std::size_t>(p * 4)];
                BlendPixel(&want[static_cast<std::size_t>(p * 4)], s[0], s[1], s[2], s[3]);
            }
            BlendRow(target.data() + start * 4, source.data() + start * 4, count);
            EXPECT_EQ(target, want) << "start " << start << ", " << count << " pixels";
        }
    }
}

TEST(PixelSpans, ModulateRowScalesEveryChannelByItsOwnFactor)
{
    // A factor counts in 256ths: 256 leaves a byte as it is, 0 clears it, and 255 turns 255 into
    // 65025 >> 8 = 254. The factors differ within a row of the table, so a channel scaled by its
    // neighbour's factor is noticed.
    const std::array<std::array<std::uint16_t, 4>, 4> factors = {
        {{256, 256, 256, 256}, {0, 1, 128, 255}, {255, 0, 256, 129}, {7, 200, 64, 256}}};
    for (const auto& m : factors)
    {
        for (const int count : {1, 3, 4, 7, 64})
        {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(count) * 4);
            for (std::size_t i = 0; i < pixels.size(); ++i)
            {
                pixels[i] = static_cast<std::uint8_t>(255 - i * 13);
            }
            std::vector<std::uint8_t> want = pixels;
            for (std::size_t i = 0; i < want.size(); ++i)
            {
                want[i] = static_cast<std::uint8_t>((want[i] * m[i % 4]) >> 8);
            }
            // Copied before ModulateRow overwrites the pixels, so both variants start from the
            // same bytes.
            std::vector<std::uint8_t> portable = pixels;
            ModulateRow(pixels.data(), count, m);
            ModulateRowPortable(portable.data(), count, m);
            EXPECT_EQ(pixels, want) << count << " pixels, factors " << m[0] << " " << m[1] << " " << m[2]
                                    << " " << m[3];
            EXPECT_EQ(portable, want);
        }
    }
}

}  // namespace
