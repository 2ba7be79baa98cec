#pragma once

#include "protocol/runtime/IMessage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests::protocol
{

/// "08 FF 01" -> bytes; spaces are ignored.
std::vector<uint8_t> FromHex(std::string_view hex);

/// Bytes -> "08 FF 01".
std::string ToHex(std::span<const uint8_t> bytes);

/// The message's WriteTo output as hex, after checking it has CalculateSize() bytes.
std::string EncodeHex(const Quillmere::Protocol::IMessage& message);

/// GetJson as compact text, or "none".
std::string JsonText(const Quillmere::Protocol::IMessage& message);

/// The dynamic class of a message, demangled without its namespace.
std::string ClassNameOf(const Quillmere::Protocol::IMessage& message);

}  // namespace dm::tests::protocol
