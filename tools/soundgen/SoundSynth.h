#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dm::tools
{

/// Mono 16-bit samples at this rate: small files, and enough for the sample content's sounds.
inline constexpr int kSampleRate = 22050;

/// A RIFF/WAVE file of 16-bit PCM samples.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate, int channels = 1);
/// An Ogg Vorbis file of mono samples (the packaged sounds' form); the stream's serial number is
/// `serial`, so the same samples give the same bytes. Empty when the encoder refuses the rate.
std::vector<std::uint8_t> EncodeOgg(std::span<const std::int16_t> samples, int sampleRate,
                                    std::uint32_t serial);

/// The sample content's sound for an audio row: a looping tune for music (type 1), a short effect for
/// the rest, shaped by the row's key ("..._CLICK", "..._HIT", "..._DASH", "LEVEL_UP", ...) and varied
/// by its id. The same row gives the same samples on every machine.
std::vector<std::int16_t> SynthesiseSound(std::string_view key, int id, int audioType);

}  // namespace dm::tools
