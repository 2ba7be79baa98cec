#include "protocol/runtime/MessageBytes.h"

#include <google/protobuf/io/coded_stream.h>

#include <limits>

namespace Quillmere::Protocol
{

std::optional<ParseFailure> MergeFromBytes(IMessage& message, std::span<const uint8_t> body)
{
    if (body.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        return ParseFailure{0, "body longer than 2 GiB"};
    }
    google::protobuf::io::CodedInputStream input(body.data(), static_cast<int>(body.size()));
    if (!message.MergeFrom(input))
    {
        return ParseFailure{input.CurrentPosition(), "malformed field"};
    }
    if (static_cast<size_t>(input.CurrentPosition()) != body.size())
    {
        return ParseFailure{input.CurrentPosition(), "trailing bytes"};
    }
    return std::nullopt;
}

std::vector<uint8_t> ToBytes(const IMessage& message)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(message.CalculateSize()));
    message.WriteToArray(bytes.data());
    return bytes;
}

size_t WriteToBuffer(const IMessage& message, std::span<uint8_t> out)
{
    const auto size = static_cast<size_t>(message.CalculateSize());
    if (size > out.size())
    {
        return 0;
    }
    message.WriteToArray(out.data());
    return size;
}

}  // namespace Quillmere::Protocol
