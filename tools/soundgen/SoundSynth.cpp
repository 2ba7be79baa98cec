/*
 * Builds short sounds from sine tones and filtered noise, and packs 16-bit samples into WAV or Ogg
 * Vorbis bytes. An audio row's type and key pick a recipe, the recipe mixes its parts into a float
 * buffer of fixed length, and the buffer is turned into integers once at the end. An encoder then
 * takes those samples as a separate step. Nothing is kept between calls: pitch and noise come from
 * the row's id alone.
 */
#include "tools/soundgen/SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dm::tools
{

namespace
{

// Low byte first whatever the host's byte order, and bits above the sixteenth are dropped: 0x1234
// goes out as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xffff);
    PutU16(out, v >> 16);
}

// The array type accepts only literals of exactly four characters; their closing null is not
// written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

// A small deterministic noise source (xorshift32), so the files do not depend on the library.
struct Noise
{
    // Must not start at 0: the shifts map 0 to itself, and the noise would be a constant -1.
    std::uint32_t state;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 brings the state to 0..2, and the subtraction centres it on 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

struct Buffer
{
    std::vector<float> samples;

    // The length is fixed here and cut to whole samples (0.25 s gives 5512); parts that run past
    // the end are cut off, not appended.
    explicit Buffer(double seconds) : samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}

    /// A tone from `start` seconds: the frequency glides from f0 to f1, the loudness falls off as the
    /// envelope's decay says; `square` mixes in a square wave of the same pitch.
    void Tone(double start, double length, double f0, double f1, double gain, double decay,
              double square = 0.0)
    {
        const auto first = static_cast<std::size_t>(start * kSampleRate);
        const auto count = static_cast<std::size_t>(length * kSampleRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate;
            const double f = f0 + (f1 - f0) * (t / length);
            // The phase is summed step by step because the frequency changes: taking it as
            // frequency times time would bend the glide away from f1.
            phase += 2.0 * std::numbers::pi * f / kSampleRate;
            // A 5 ms rise and a 10 ms fall bring both ends of the tone to silence, so it neither
            // starts nor stops with a click.
            const double attack = std::min(1.0, t / 0.005);
            const double release = std::min(1.0, (length - t) / 0.01);
            const double envelope = attack * release * std::exp(-decay * t);
            const double sine = std::sin(phase);
            // Taken from the sine's sign, the square wave stays in step with it. The two are
            // weighted to a sum of 1, so the tone never exceeds its gain.
            const double sq = sine >= 0.0 ? 1.0 : -1.0;
            samples[first + i] += static_cast<float>(gain * envelope * ((1.0 - square) * sine + square * sq));
        }
    }

    // Decaying noise through a one-pole low-pass. A `smooth` of 0 leaves the noise as it is,
    // values nearer 1 make it duller and quieter, and 1 would silence it.
    void Burst(double start, double length, float gain, double decay, std::uint32_t seed, float smooth)
    {
        // An id of 0 gives a seed of 0, which the generator cannot use.
        Noise noise{seed == 0 ? 1u : seed};
        const auto first = static_cast<std::size_t>(start * kSampleRate);
        const auto count = static_cast<std::size_t>(length * kSampleRate);
        float low = 0.0f;
        for (std::size_t i = 0; i < count && first + i < samples.size(); ++i)
        {
            const double t = static_cast<double>(i) / kSampleRate;
            // With smooth 0.6 the value moves 40% of the way to each new noise sample.
            low += (noise.Next() - low) * (1.0f - smooth);
            samples[first + i] += gain * static_cast<float>(std::exp(-decay * t)) * low;
        }
    }

    std::vector<std::int16_t> Pcm() const
    {
        std::vector<std::int16_t> out(samples.size());
        // Parts add up without a limit, so the sum is clamped before it is scaled: a peak of 1.3
        // becomes 32000 instead of overflowing the 16-bit range.
        std::transform(
            samples.begin(), samples.end(), out.begin(),
            [](float s)
            { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32000.0f)); });
        return out;
    }
};

bool Has(std::string_view key, std::string_view part)
{
    return key.find(part) != std::string_view::npos;
}

// Twelve semitones double the frequency: -12 gives 220 Hz, 0 gives 440 and 12 gives 880.
double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Eight seconds that loop: a bass note and an arpeggio over four chords.
std::vector<std::int16_t> Tune(int id)
{
    // Semitone offsets from the tune's root, one row for each two-second bar.
    static constexpr int kChords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    // Ids from 0 up give five roots, -12 to -8, so ids five apart share a tune.
    const int root = -12 + (id % 5);
    Buffer b(8.0);
    for (int bar = 0; bar < 4; ++bar)
    {
        const double t0 = bar * 2.0;
        const int* chord = kChords[bar];
        b.Tone(t0, 2.0, Note(root + chord[0] - 12), Note(root + chord[0] - 12), 0.22, 0.6, 0.3);
        for (int step = 0; step < 8; ++step)
        {
            // The steps walk the chord as 0, 1, 2, 0, 1, 2, 0, 1, and the bar's second half sounds
            // an octave higher.
            const double f = Note(root + chord[step % 3] + (step >= 4 ? 12 : 0));
            // The last note ends at 7.99 s and the last bass note fades out at 8 s, so the loop's
            // seam falls in silence.
            b.Tone(t0 + step * 0.25, 0.24, f, f, 0.12, 6.0, 0.15);
        }
    }
    return b.Pcm();
}

}  // namespace

// `samples` counts the values of all channels together, already interleaved.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate, int channels)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8, plus the
    // data.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<std::uint32_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t s : samples)
    {
        PutU16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

std::vector<std::uint8_t> EncodeOgg(std::span<const std::int16_t> samples, int sampleRate,
                                    std::uint32_t serial)
{
    // A middling quality: the sample sounds are plain tones and noise, a few kilobytes each.
    constexpr float kQuality = 0.4f;
    constexpr std::size_t kChunk = 1024;
    vorbis_info info;
    vorbis_info_init(&info);
    // On refusal only `info` has been set up, so it is all there is to clear.
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, kQuality) != 0)
    {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "dm-soundgen");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial a non-negative int.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffffu));

    std::vector<std::uint8_t> out;
    ogg_page page;
    const auto put = [&out](const ogg_page& p)
    {
        // The page points into memory the stream reuses, so its bytes are copied at once.
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet head;
    ogg_packet commentHead;
    ogg_packet codeHead;
    vorbis_analysis_headerout(&dsp, &comment, &head, &commentHead, &codeHead);
    ogg_stream_packetin(&stream, &head);
    ogg_stream_packetin(&stream, &commentHead);
    ogg_stream_packetin(&stream, &codeHead);
    // The headers stand on pages of their own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        put(page);
    }
    bool ended = false;
    for (std::size_t at = 0; !ended;)
    {
        // `at` never passes the size, so the difference cannot wrap. 2500 samples go in as 1024,
        // 1024, 452 and then 0; empty input starts with the 0.
        const std::size_t count = std::min(kChunk, samples.size() - at);
        if (count == 0)
        {
            // A count of zero tells the encoder that the stream ends, which lets it release its
            // last blocks and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i)
            {
                buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        // Blocks overlap and vary in size, so one chunk may yield none or several; all that are
        // ready must be drained before more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    put(page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // Past the last sample the encoder has been told the end; what it still held is out now.
        ended = ended || count == 0;
    }
    // Writes out whatever is still waiting for a full page.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        put(page);
    }
    // Torn down in reverse: the block refers to the encoder state, and that state to `info`, which
    // therefore goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The key tests are case-sensitive substring searches and the first match wins, so their order
// matters: a key with both CLICK and HIT makes a click.
std::vector<std::int16_t> SynthesiseSound(std::string_view key, int id, int audioType)
{
    if (audioType == 1)
    {
        return Tune(id);
    }
    // The product wraps at 32 bits, which puts neighbouring ids on distant seeds.
    const auto seed = static_cast<std::uint32_t>(id) * 2654435761u;
    if (Has(key, "CLICK"))
    {
        Buffer b(0.06);
        b.Tone(0.0, 0.06, 1800.0, 1200.0, 0.5, 60.0);
        return b.Pcm();
    }
    if (Has(key, "HIT") || Has(key, "STRIKE") || Has(key, "SUICIDE"))
    {
        Buffer b(0.25);
        b.Burst(0.0, 0.25, 0.8f, 18.0, seed, 0.6f);
        b.Tone(0.0, 0.2, 180.0, 70.0, 0.5, 14.0);
        return b.Pcm();
    }
    if (Has(key, "DASH") || Has(key, "THROW"))
    {
        Buffer b(0.3);
        b.Burst(0.0, 0.3, 0.6f, 9.0, seed, 0.85f);
        b.Tone(0.0, 0.3, Has(key, "DASH") ? 300.0 : 500.0, Has(key, "DASH") ? 900.0 : 1400.0, 0.25, 8.0);
        return b.Pcm();
    }
    if (Has(key, "LEVEL") || Has(key, "PICKUP") || Has(key, "START") || Has(key, "OPEN"))
    {
        Buffer b(0.45);
        const int steps[3] = {0, 4, 7};
        for (int i = 0; i < 3; ++i)
        {
            // Three rising notes, 440, 554 and 659 Hz for id 0; the remainder lifts them by up to
            // six semitones.
            const double f = Note(steps[i] + (id % 7));
            // Each note starts 0.12 s after the last and lasts 0.2 s, so they overlap, and the
            // third ends at 0.44 s, inside the buffer.
            b.Tone(i * 0.12, 0.2, f, f, 0.4, 10.0, 0.2);
        }
        return b.Pcm();
    }
    if (Has(key, "COUNT"))
    {
        Buffer b(0.18);
        b.Tone(0.0, 0.18, 880.0, 880.0, 0.45, 12.0, 0.4);
        return b.Pcm();
    }
    // Anything else: a blip whose pitch the id chooses.
    Buffer b(0.15);
    // Ids from 0 up give -5 to 18 semitones. Id 5 gives 0, so its blip falls from 660 to 440 Hz.
    const double f = Note(id % 24 - 5);
    b.Tone(0.0, 0.15, f * 1.5, f, 0.45, 20.0);
    return b.Pcm();
}

}  // namespace dm::tools
