/*
 * Turns bytes and messages into plain text and back, so that a test can compare them as strings
 * and a mismatch can be read. EncodeHex serialises a message and passes the bytes to ToHex, while
 * FromHex goes the other way.
 */
#include "tests/protocol/support/Hex.h"

#include "protocol/runtime/MessageBytes.h"

#include <cxxabi.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

namespace dm::tests::protocol
{

std::vector<uint8_t> FromHex(std::string_view hex)
{
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex)
    {
        if (c != ' ')
        {
            digits += c;
        }
    }
    // Counted after the spaces are gone, so "0 8F F" passes and reads as 08 FF.
    if (digits.size() % 2 != 0)
    {
        throw std::invalid_argument("odd hex digit count");
    }
    for (size_t i = 0; i < digits.size(); i += 2)
    {
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(std::span<const uint8_t> bytes)
{
    std::string out;
    char buffer[4];
    for (uint8_t b : bytes)
    {
        // Two digits and the terminator fit the four-char buffer.
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        if (!out.empty())
        {
            out += ' ';
        }
        out += buffer;
    }
    return out;
}

std::string EncodeHex(const Quillmere::Protocol::IMessage& message)
{
    const auto bytes = Quillmere::Protocol::ToBytes(message);
    if (bytes.size() != static_cast<size_t>(message.CalculateSize()))
    {
        // This text can't equal a hex string, so a comparison with expected bytes fails and shows
        // the cause.
        return "size mismatch";
    }
    return ToHex(bytes);
}

std::string JsonText(const Quillmere::Protocol::IMessage& message)
{
    const auto json = message.GetJson();
    return json.is_null() ? "none" : json.dump();
}

std::string ClassNameOf(const Quillmere::Protocol::IMessage& message)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. On failure
    // it gives null, and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(message).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 ? name.get() : typeid(message).name();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace dm::tests::protocol
