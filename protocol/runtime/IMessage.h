#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace google::protobuf::io
{
class CodedInputStream;
class CodedOutputStream;
}  // namespace google::protobuf::io

namespace Quillmere::Protocol
{

/// The contract of every generated message class: proto3 wire form in and out, and a JSON view for logs.
class IMessage
{
public:
    virtual ~IMessage() = default;

    /// Reads fields up to the end of the input (or of the enclosing length) into this message: scalars
    /// are overwritten, present records merged into, lists appended to; unknown fields are dropped.
    /// Returns false on malformed input; the fields read before the fault stay.
    virtual bool MergeFrom(google::protobuf::io::CodedInputStream& input) = 0;

    /// Writes the fields that differ from their defaults, in field-number order.
    virtual void WriteTo(google::protobuf::io::CodedOutputStream& output) const = 0;

    /// The exact number of bytes WriteTo writes now; computed afresh on every call, and kept (with the
    /// sizes of nested records) for a WriteToArray that follows.
    virtual int32_t CalculateSize() const = 0;

    /// Writes what WriteTo writes at `target`, which has room for what the CalculateSize() called just
    /// before returned, with no change to the message in between; the end of what was written.
    virtual uint8_t* WriteToArray(uint8_t* target) const = 0;

    /// The non-default fields in declaration order keyed by their schema names, or a null value when
    /// every field is at its default. Byte strings never appear and secrets render as "***".
    virtual nlohmann::ordered_json GetJson() const = 0;
};

}  // namespace Quillmere::Protocol
