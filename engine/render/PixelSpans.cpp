/*
 * Blends and scales rows of RGBA bytes using integer arithmetic alone. With SSE2 the rows go four
 * pixels at a time through 16-bit lanes, otherwise through the portable loops; both paths must
 * round alike, so a change to one formula has to be made in the other too.
 */
#include "engine/render/PixelSpans.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dm::engine::render
{

// Every value stays within 16 bits (s·a + d·(255 − a) + 128 ≤ 65153).
void BlendRowPortable(std::uint8_t* __restrict target, const std::uint8_t* __restrict source, int count)
{
    for (int i = 0; i < count * 4; i += 4)
    {
        const std::uint16_t a = source[i + 3];
        const auto na = static_cast<std::uint16_t>(255 - a);
        for (int c = 0; c < 3; ++c)
        {
            // The 128 rounds to nearest, and adding v >> 8 turns the division by 256 into one by
            // 255. For s = 200, a = 128, d = 100: v = 38428, plus 150, shifted gives 150.
            const auto v = static_cast<std::uint16_t>(source[i + c] * a + target[i + c] * na + 128);
            target[i + c] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
        }
        // x / 255 for x ≤ 255²: (x + 1 + x / 256) / 256.
        const auto x = static_cast<std::uint16_t>(target[i + 3] * na);
        // The 1 makes exact multiples of 255 come out whole: a = 128 over an alpha of 255 gives x
        // = 32385, then 32512 >> 8 = 127, and 128 + 127 = 255. Without it the sum would be 254,
        // and an opaque target would slowly lose its alpha.
        target[i + 3] = static_cast<std::uint8_t>(a + ((x + 1 + (x >> 8)) >> 8));
    }
}

// A factor of 256 keeps a channel and 128 halves it (255 becomes 127); above 256 the result could
// outgrow a byte.
void ModulateRowPortable(std::uint8_t* __restrict pixels, int count, const std::array<std::uint16_t, 4>& m)
{
    for (int i = 0; i < count * 4; i += 4)
    {
        for (int c = 0; c < 4; ++c)
        {
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * m[static_cast<std::size_t>(c)]) >> 8);
        }
    }
}

#if defined(__SSE2__)

namespace
{

// Two pixels in 16-bit lanes blended as BlendRowPortable does.
inline __m128i Blend2(__m128i s, __m128i d, __m128i alphaLanes)
{
    // 0xFF picks word 3 four times, which spreads each pixel's alpha over its own four lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i dn = _mm_mullo_epi16(d, na);
    // The sums can pass 32767, so the lanes are to be read as unsigned: the shifts are logical
    // ones, and the largest value, 65153 + 254, still fits.
    __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), dn), _mm_set1_epi16(128));
    v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    __m128i w = _mm_add_epi16(_mm_add_epi16(dn, _mm_set1_epi16(1)), _mm_srli_epi16(dn, 8));
    w = _mm_add_epi16(a, _mm_srli_epi16(w, 8));
    // Colour and alpha round differently, so both results are worked out in every lane and the
    // mask takes w for alpha and v for the rest.
    return _mm_or_si128(_mm_and_si128(alphaLanes, w), _mm_andnot_si128(alphaLanes, v));
}

}  // namespace

// Four pixels at a time; four opaque source pixels are copied and four clear ones skipped, which
// gives the same bytes as blending them.
void BlendRow(std::uint8_t* target, const std::uint8_t* source, int count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // Arguments run from the highest lane down, so the set lanes are 3 and 7, the alphas of the
    // two pixels.
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        // Masking leaves the colour bytes 0 on both sides, so they compare equal and only the four
        // alphas decide whether all 16 bits are set.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, alphaBytes), alphaBytes));
        if (opaque == 0xFFFF)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), s);
            continue;
        }
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, alphaBytes), zero));
        if (clear == 0xFFFF)
        {
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i * 4));
        const __m128i lo = Blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alphaLanes);
        const __m128i hi = Blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alphaLanes);
        // Blended lanes are at most 255, so packing back to bytes clips nothing.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), _mm_packus_epi16(lo, hi));
    }
    // A full 16-byte load or store here would run past the row's end. With count = 7, three pixels
    // (12 bytes) pass through the buffers, and just those bytes are written back.
    if (i < count)
    {
        // The last one to three pixels through the same lanes, padded with clear ones.
        alignas(16) std::uint8_t s[16] = {};
        alignas(16) std::uint8_t d[16] = {};
        const int bytes = (count - i) * 4;
        for (int k = 0; k < bytes; ++k)
        {
            s[k] = source[i * 4 + k];
            d[k] = target[i * 4 + k];
        }
        const __m128i sv = _mm_load_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i dv = _mm_load_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i lo = Blend2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), alphaLanes);
        const __m128i hi = Blend2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), alphaLanes);
        _mm_store_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
        for (int k = 0; k < bytes; ++k)
        {
            target[i * 4 + k] = d[k];
        }
    }
}

void ModulateRow(std::uint8_t* pixels, int count, const std::array<std::uint16_t, 4>& m)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i factors =
        _mm_set_epi16(static_cast<short>(m[3]), static_cast<short>(m[2]), static_cast<short>(m[1]),
                      static_cast<short>(m[0]), static_cast<short>(m[3]), static_cast<short>(m[2]),
                      static_cast<short>(m[1]), static_cast<short>(m[0]));
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i * 4));
        // 255 · 256 = 65280 fits an unsigned lane, so the low half of the product is the whole
        // product.
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), factors), 8);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), factors), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i * 4), _mm_packus_epi16(lo, hi));
    }
    // Takes the zero to three pixels left over; the factors are per channel, so starting at a
    // later pixel changes nothing.
    ModulateRowPortable(pixels + i * 4, count - i, m);
}

#else

void BlendRow(std::uint8_t* target, const std::uint8_t* source, int count)
{
    BlendRowPortable(target, source, count);
}

void ModulateRow(std::uint8_t* pixels, int count, const std::array<std::uint16_t, 4>& m)
{
    ModulateRowPortable(pixels, count, m);
}

#endif

}  // namespace dm::engine::render
