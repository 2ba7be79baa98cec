#pragma once

#include "protocol/runtime/IMessage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Protocol
{

/// Where a body stopped making sense.
struct ParseFailure
{
    int offset = 0;  ///< bytes read before the fault was noticed
    std::string what;
};

/// Merges one whole body into `message`. Returns the failure, or nothing when every byte was read.
std::optional<ParseFailure> MergeFromBytes(IMessage& message, std::span<const uint8_t> body);

/// The message's encoding, exactly CalculateSize() bytes.
std::vector<uint8_t> ToBytes(const IMessage& message);

/// Writes the message's encoding at the start of `out`; the bytes written, or 0 when it does not fit
/// (nothing is written then).
size_t WriteToBuffer(const IMessage& message, std::span<uint8_t> out);

}  // namespace Quillmere::Protocol
