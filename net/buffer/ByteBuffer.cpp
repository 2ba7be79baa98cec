/*
 * Implements a buffer in which bytes between the reader and the writer are readable and those from
 * the writer to the capacity are free. Sequential numbers pass through WriteRaw and ReadRaw, which
 * check room or readable bytes, call SetRaw or GetRaw, and then advance an index. Absolute access
 * calls the latter two directly and is bounded by the capacity, not by the writer. Growth runs
 * from EnsureWritable through CalculateNewCapacity to AdjustCapacity and may move the storage, so
 * a span from Readable should not be kept across a write. Slice reclaims the space in front of the
 * reader.
 */
#include "net/buffer/ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Drakmoor2::DM2System
{

namespace
{

[[noreturn]] void OutOfRange(const char* what, std::int64_t index, std::int64_t width, std::int64_t limit)
{
    throw std::out_of_range(std::string(what) + ": index " + std::to_string(index) + " width " +
                            std::to_string(width) + " limit " + std::to_string(limit));
}

}  // namespace

ByteBuffer::ByteBuffer(std::int32_t initialCapacity, std::int32_t maxCapacity) : maxCapacity_(maxCapacity)
{
    // Since the initial capacity may not be negative and the maximum may not be below it, a
    // negative maximum is refused here too.
    if (initialCapacity < 0 || maxCapacity < initialCapacity)
    {
        OutOfRange("ByteBuffer capacity", initialCapacity, 0, maxCapacity);
    }
    array_.resize(static_cast<std::size_t>(initialCapacity));
}

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> array, std::int32_t readerIndex, std::int32_t writerIndex,
                       std::int32_t maxCapacity)
    : array_(std::move(array)), maxCapacity_(maxCapacity)
{
    if (static_cast<std::int64_t>(array_.size()) > maxCapacity)
    {
        OutOfRange("ByteBuffer capacity", static_cast<std::int64_t>(array_.size()), 0, maxCapacity);
    }
    // Runs once array_ holds the bytes, because SetIndex measures the writer against Capacity().
    SetIndex(readerIndex, writerIndex);
}

ByteBuffer::ByteBuffer(std::vector<std::uint8_t> array, std::int32_t maxCapacity)
    : ByteBuffer(std::move(array), 0, 0, maxCapacity)
{
    // The writer starts at 0 in the delegated call and is set afterwards, when the size can be
    // read from the array already moved into place.
    writerIndex_ = Capacity();
}

ByteBuffer& ByteBuffer::SetIndex(std::int32_t reader, std::int32_t writer)
{
    // Both indexes are tested together before either is stored, so a refused pair changes nothing.
    // The single-index setters and the two resets come through here as well.
    if (reader < 0 || reader > writer || writer > Capacity())
    {
        OutOfRange("ByteBuffer::SetIndex", reader, writer, Capacity());
    }
    readerIndex_ = reader;
    writerIndex_ = writer;
    return *this;
}

ByteBuffer& ByteBuffer::SetReaderIndex(std::int32_t reader)
{
    return SetIndex(reader, writerIndex_);
}

ByteBuffer& ByteBuffer::SetWriterIndex(std::int32_t writer)
{
    return SetIndex(readerIndex_, writer);
}

// Empties the buffer by its indexes alone: the bytes, the capacity and both marks stay. A mark of
// 5 left from before makes ResetReaderIndex throw until the writer has reached 5 again.
ByteBuffer& ByteBuffer::Clear()
{
    readerIndex_ = 0;
    writerIndex_ = 0;
    return *this;
}

ByteBuffer& ByteBuffer::MarkReaderIndex()
{
    markedReaderIndex_ = readerIndex_;
    return *this;
}

ByteBuffer& ByteBuffer::ResetReaderIndex()
{
    // The mark is checked again now, not trusted from when it was set, because the writer may have
    // moved below it since.
    return SetReaderIndex(markedReaderIndex_);
}

ByteBuffer& ByteBuffer::MarkWriterIndex()
{
    markedWriterIndex_ = writerIndex_;
    return *this;
}

ByteBuffer& ByteBuffer::ResetWriterIndex()
{
    return SetWriterIndex(markedWriterIndex_);
}

ByteBuffer& ByteBuffer::SkipBytes(std::int32_t length)
{
    if (length < 0)
    {
        OutOfRange("ByteBuffer::SkipBytes", readerIndex_, length, writerIndex_);
    }
    CheckReadable(length);
    readerIndex_ += length;
    return *this;
}

ByteBuffer& ByteBuffer::AdjustMarkers(std::int32_t decrement)
{
    // Slice passes the distance its bytes moved, so a mark follows its byte: 12 lowered by 10 is
    // 2. A mark on a dropped byte, such as 4, stops at 0.
    markedReaderIndex_ = std::max(0, markedReaderIndex_ - decrement);
    markedWriterIndex_ = std::max(0, markedWriterIndex_ - decrement);
    return *this;
}

std::span<const std::uint8_t> ByteBuffer::Readable() const
{
    return std::span<const std::uint8_t>(array_).subspan(static_cast<std::size_t>(readerIndex_),
                                                         static_cast<std::size_t>(ReadableBytes()));
}

ByteBuffer& ByteBuffer::SetArray(std::vector<std::uint8_t> array)
{
    array_ = std::move(array);
    // Both indexes are cut by the same bound, which keeps the reader at or before the writer.
    // Reader 6 and writer 9 over a new array of 8 bytes become 6 and 8.
    readerIndex_ = std::min(readerIndex_, Capacity());
    writerIndex_ = std::min(writerIndex_, Capacity());
    return *this;
}

ByteBuffer& ByteBuffer::EnsureWritable(std::int32_t minWritableBytes)
{
    if (minWritableBytes < 0)
    {
        throw std::invalid_argument("expected minWritableBytes to be greater than zero");
    }
    // A request for 0 bytes always ends here, since the writer is never past the capacity.
    if (minWritableBytes <= WritableBytes())
    {
        return *this;
    }
    // Besides enforcing the limit, this keeps the sum below from overflowing: the writer plus the
    // request can be no more than maxCapacity_.
    if (minWritableBytes > MaxWritableBytes())
    {
        OutOfRange("ByteBuffer::EnsureWritable", writerIndex_, minWritableBytes, maxCapacity_);
    }
    return AdjustCapacity(CalculateNewCapacity(writerIndex_ + minWritableBytes));
}

// Reports the outcome as a number, and with force set it does not throw for a request beyond the
// limit. Results 1 and 3 do not promise the room asked for: with a maximum of 100, the writer at
// 90 and 20 bytes wanted, the capacity goes to 100 and 3 is returned, yet just 10 bytes fit.
std::int32_t ByteBuffer::EnsureWritable(std::int32_t minWritableBytes, bool force)
{
    if (minWritableBytes < 0)
    {
        throw std::invalid_argument("expected minWritableBytes to be greater than zero");
    }
    if (minWritableBytes <= WritableBytes())
    {
        return 0;
    }
    if (minWritableBytes > MaxWritableBytes() && force)
    {
        if (Capacity() == maxCapacity_)
        {
            return 1;
        }
        AdjustCapacity(maxCapacity_);
        return 3;
    }
    // Reached with an oversized request only when force is false, and then it fails as the other
    // overload does.
    if (minWritableBytes > MaxWritableBytes())
    {
        OutOfRange("ByteBuffer::EnsureWritable", writerIndex_, minWritableBytes, maxCapacity_);
    }
    AdjustCapacity(CalculateNewCapacity(writerIndex_ + minWritableBytes));
    return 2;
}

// Picks a capacity without applying it. EnsureWritable has already made sure that the minimum is
// within maxCapacity_, so the cuts to that limit cannot drop below what is needed.
std::int32_t ByteBuffer::CalculateNewCapacity(std::int32_t minNewCapacity) const
{
    if (minNewCapacity == kCapacityThreshold)
    {
        return kCapacityThreshold;
    }
    if (minNewCapacity > kCapacityThreshold)
    {
        // Goes to the next multiple strictly above the minimum: 5 MiB gives 8 MiB, and exactly 8
        // MiB gives 12 MiB. The sum is 64-bit because a minimum near the 32-bit limit would step
        // past it before the cut to maxCapacity_.
        const std::int64_t stepped =
            (static_cast<std::int64_t>(minNewCapacity) / kCapacityThreshold) * kCapacityThreshold +
            kCapacityThreshold;
        return static_cast<std::int32_t>(std::min<std::int64_t>(maxCapacity_, stepped));
    }
    // A minimum of 100 goes 64, 128 and stops, then is cut to maxCapacity_ if that is smaller. The
    // minimum is below 4 MiB here, a power of two itself, so the shift cannot overflow.
    std::int32_t capacity = 64;
    while (capacity < minNewCapacity)
    {
        capacity <<= 1;
    }
    return std::min(capacity, maxCapacity_);
}

ByteBuffer& ByteBuffer::AdjustCapacity(std::int32_t newCapacity)
{
    if (newCapacity < 0 || newCapacity > maxCapacity_)
    {
        OutOfRange("ByteBuffer::AdjustCapacity", newCapacity, 0, maxCapacity_);
    }
    if (newCapacity >= Capacity())
    {
        // Existing bytes and both indexes stay valid; the added tail is zero.
        array_.resize(static_cast<std::size_t>(newCapacity));
        return *this;
    }
    // Shrinking keeps the readable bytes at their offsets, cut at the new end.
    std::vector<std::uint8_t> shrunk(static_cast<std::size_t>(newCapacity));
    // The writer is cut before the copy, which would otherwise run past the end of the smaller
    // array. With reader 2, writer 10 and a new capacity of 6, bytes 2 to 5 survive, and the space
    // before the reader becomes zero.
    writerIndex_ = std::min(writerIndex_, newCapacity);
    if (readerIndex_ < newCapacity)
    {
        std::copy(array_.begin() + readerIndex_, array_.begin() + writerIndex_,
                  shrunk.begin() + readerIndex_);
    }
    else
    {
        // The cut falls at or before the first unread byte, so nothing readable is left and both
        // indexes meet at the new end.
        readerIndex_ = newCapacity;
        writerIndex_ = newCapacity;
    }
    array_ = std::move(shrunk);
    return *this;
}

void ByteBuffer::CheckIndex(std::int32_t index, std::int32_t width) const
{
    // The sum is taken in 64 bits so that a large index plus a width cannot wrap to a negative
    // number and pass. A width of 0 is accepted even at index Capacity().
    if (index < 0 || width < 0 || static_cast<std::int64_t>(index) + width > Capacity())
    {
        OutOfRange("ByteBuffer index", index, width, Capacity());
    }
}

void ByteBuffer::CheckReadable(std::int32_t width) const
{
    // Measures against the writer, where CheckIndex measures against the capacity.
    if (width < 0 || width > ReadableBytes())
    {
        OutOfRange("ByteBuffer read", readerIndex_, width, writerIndex_);
    }
}

// Builds the number from its highest byte down, so the result does not depend on the machine's
// byte order. Bytes 34 12 (hex) give 0x12, then 0x1234. Bits above the width stay zero; callers
// get a sign by casting to the signed type of that width.
std::uint64_t ByteBuffer::GetRaw(std::int32_t index, std::int32_t width) const
{
    CheckIndex(index, width);
    std::uint64_t value = 0;
    for (std::int32_t i = width - 1; i >= 0; --i)
    {
        value = (value << 8) | array_[static_cast<std::size_t>(index + i)];
    }
    return value;
}

void ByteBuffer::SetRaw(std::int32_t index, std::int32_t width, std::uint64_t value)
{
    CheckIndex(index, width);
    for (std::int32_t i = 0; i < width; ++i)
    {
        // Stores the lowest byte first and drops bits above the width: 0x1234 with width 2 is
        // stored as 34 12.
        array_[static_cast<std::size_t>(index + i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void ByteBuffer::WriteRaw(std::int32_t width, std::uint64_t value)
{
    // Must come before SetRaw, which refuses an index past the capacity but never grows the
    // storage. If growth throws, the writer has not moved.
    EnsureWritable(width);
    SetRaw(writerIndex_, width, value);
    writerIndex_ += width;
}

std::uint64_t ByteBuffer::ReadRaw(std::int32_t width)
{
    // GetRaw alone would accept bytes between the writer and the capacity, which have not been
    // written as readable data.
    CheckReadable(width);
    const std::uint64_t value = GetRaw(readerIndex_, width);
    readerIndex_ += width;
    return value;
}

std::uint8_t ByteBuffer::GetByte(std::int32_t index) const
{
    return static_cast<std::uint8_t>(GetRaw(index, 1));
}

std::int16_t ByteBuffer::GetShort(std::int32_t index) const
{
    return static_cast<std::int16_t>(GetRaw(index, 2));
}

char16_t ByteBuffer::GetChar(std::int32_t index) const
{
    const auto unit = GetShort(index);
    // The unit is read as a signed short, so 0x8000 and above are refused here, while ReadChar
    // returns all 16-bit units.
    if (unit < 0)
    {
        OutOfRange("ByteBuffer::GetChar", index, unit, 0);
    }
    return static_cast<char16_t>(unit);
}

std::int32_t ByteBuffer::GetInt(std::int32_t index) const
{
    return static_cast<std::int32_t>(GetRaw(index, 4));
}

std::int64_t ByteBuffer::GetLong(std::int32_t index) const
{
    return static_cast<std::int64_t>(GetRaw(index, 8));
}

double ByteBuffer::GetDouble(std::int32_t index) const
{
    // Takes the 64 stored bits as the double's own pattern; no numeric conversion happens, so
    // WriteDouble followed by ReadDouble gives back the same bits.
    return std::bit_cast<double>(GetRaw(index, 8));
}

void ByteBuffer::GetBytes(std::int32_t index, std::span<std::uint8_t> destination) const
{
    CheckIndex(index, static_cast<std::int32_t>(destination.size()));
    std::copy_n(array_.begin() + index, destination.size(), destination.begin());
}

ByteBuffer& ByteBuffer::SetByte(std::int32_t index, std::uint8_t value)
{
    // The setters overwrite storage that already exists: they neither grow it nor move the writer,
    // so a byte set past the writer is not readable until the writer passes it.
    SetRaw(index, 1, value);
    return *this;
}

ByteBuffer& ByteBuffer::SetShort(std::int32_t index, std::int16_t value)
{
    SetRaw(index, 2, static_cast<std::uint16_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::SetInt(std::int32_t index, std::int32_t value)
{
    SetRaw(index, 4, static_cast<std::uint32_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::SetLong(std::int32_t index, std::int64_t value)
{
    SetRaw(index, 8, static_cast<std::uint64_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::SetBytes(std::int32_t index, std::span<const std::uint8_t> source)
{
    CheckIndex(index, static_cast<std::int32_t>(source.size()));
    std::copy(source.begin(), source.end(), array_.begin() + index);
    return *this;
}

bool ByteBuffer::ReadBoolean()
{
    // Any nonzero byte counts as true, though WriteBoolean stores only 0 or 1.
    return ReadRaw(1) != 0;
}

std::uint8_t ByteBuffer::ReadByte()
{
    return static_cast<std::uint8_t>(ReadRaw(1));
}

std::int16_t ByteBuffer::ReadShort()
{
    return static_cast<std::int16_t>(ReadRaw(2));
}

std::uint16_t ByteBuffer::ReadUnsignedShort()
{
    // Differs from ReadShort only in the cast: bytes FF FF are 65535 here and -1 there.
    return static_cast<std::uint16_t>(ReadRaw(2));
}

char16_t ByteBuffer::ReadChar()
{
    return static_cast<char16_t>(ReadRaw(2));
}

std::int32_t ByteBuffer::ReadInt()
{
    return static_cast<std::int32_t>(ReadRaw(4));
}

std::uint32_t ByteBuffer::ReadUnsignedInt()
{
    return static_cast<std::uint32_t>(ReadRaw(4));
}

std::int64_t ByteBuffer::ReadLong()
{
    return static_cast<std::int64_t>(ReadRaw(8));
}

double ByteBuffer::ReadDouble()
{
    return std::bit_cast<double>(ReadRaw(8));
}

ByteBuffer ByteBuffer::ReadBytes(std::int32_t length)
{
    // The capacity may hold stale bytes past the writer: only readable ones may be taken.
    CheckReadable(length);
    // The result owns its bytes and starts with its reader at 0. The reader here advances only
    // after the copy exists, so a failed allocation consumes nothing.
    ByteBuffer copy = Copy(readerIndex_, length);
    readerIndex_ += length;
    return copy;
}

ByteBuffer& ByteBuffer::ReadBytes(std::span<std::uint8_t> destination)
{
    CheckReadable(static_cast<std::int32_t>(destination.size()));
    GetBytes(readerIndex_, destination);
    readerIndex_ += static_cast<std::int32_t>(destination.size());
    return *this;
}

ByteBuffer& ByteBuffer::WriteBoolean(bool value)
{
    WriteRaw(1, value ? 1U : 0U);
    return *this;
}

ByteBuffer& ByteBuffer::WriteByte(std::uint8_t value)
{
    WriteRaw(1, value);
    return *this;
}

ByteBuffer& ByteBuffer::WriteShort(std::int16_t value)
{
    WriteRaw(2, static_cast<std::uint16_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::WriteUnsignedShort(std::uint16_t value)
{
    WriteRaw(2, value);
    return *this;
}

ByteBuffer& ByteBuffer::WriteChar(char16_t value)
{
    WriteRaw(2, value);
    return *this;
}

ByteBuffer& ByteBuffer::WriteInt(std::int32_t value)
{
    WriteRaw(4, static_cast<std::uint32_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::WriteUnsignedInt(std::uint32_t value)
{
    WriteRaw(4, value);
    return *this;
}

ByteBuffer& ByteBuffer::WriteLong(std::int64_t value)
{
    WriteRaw(8, static_cast<std::uint64_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::WriteDouble(double value)
{
    WriteRaw(8, std::bit_cast<std::uint64_t>(value));
    return *this;
}

ByteBuffer& ByteBuffer::WriteBytes(ByteBuffer& source)
{
    WriteBytes(source.Readable());
    // Done after the append, so if that throws the source still holds its unread bytes.
    source.readerIndex_ = source.writerIndex_;
    return *this;
}

ByteBuffer& ByteBuffer::WriteBytes(std::span<const std::uint8_t> source)
{
    // Tested while the size is still unsigned and wide; the cast to 32 bits below could otherwise
    // turn a huge size into a small or negative length.
    if (source.size() > static_cast<std::size_t>(kDefaultMaxCapacity))
    {
        OutOfRange("ByteBuffer::WriteBytes", writerIndex_, kDefaultMaxCapacity, maxCapacity_);
    }
    const auto length = static_cast<std::int32_t>(source.size());
    EnsureWritable(length);
    std::copy(source.begin(), source.end(), array_.begin() + writerIndex_);
    writerIndex_ += length;
    return *this;
}

ByteBuffer& ByteBuffer::WriteBytes(std::span<const std::uint8_t> source, std::int32_t offset,
                                   std::int32_t length)
{
    if (offset < 0 || length < 0 ||
        static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > source.size())
    {
        OutOfRange("ByteBuffer::WriteBytes", offset, length, static_cast<std::int64_t>(source.size()));
    }
    return WriteBytes(source.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
}

std::vector<std::uint8_t> ByteBuffer::ToArray() const
{
    const auto readable = Readable();
    return {readable.begin(), readable.end()};
}

std::vector<std::uint8_t> ByteBuffer::CopyToBytes(std::int32_t length) const
{
    // Unlike ReadBytes, this leaves the reader where it is, so the same bytes can be read again.
    CheckReadable(length);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    GetBytes(readerIndex_, out);
    return out;
}

ByteBuffer ByteBuffer::Copy() const
{
    return Copy(readerIndex_, ReadableBytes());
}

ByteBuffer ByteBuffer::Copy(std::int32_t index, std::int32_t length) const
{
    // Checks the storage range only, so bytes already read or past the writer can be copied too.
    CheckIndex(index, length);
    std::vector<std::uint8_t> bytes(array_.begin() + index, array_.begin() + index + length);
    // The copy's limit is never below its length, as the constructor requires. Its marks start at
    // 0 and are not taken from here.
    return ByteBuffer(std::move(bytes), 0, length, std::max(maxCapacity_, length));
}

ByteBuffer& ByteBuffer::Slice()
{
    return Slice(readerIndex_, ReadableBytes());
}

ByteBuffer& ByteBuffer::Slice(std::int32_t index, std::int32_t length)
{
    CheckIndex(index, length);
    if (index > 0 && length > 0)
    {
        // The ranges may overlap, hence memmove: index 4 with length 8 moves bytes 4 to 11 onto 0
        // to 7. The storage is not shrunk, and the old bytes after the moved ones remain past the
        // writer.
        std::memmove(array_.data(), array_.data() + index, static_cast<std::size_t>(length));
    }
    readerIndex_ = 0;
    writerIndex_ = length;
    AdjustMarkers(index);
    return *this;
}

}  // namespace Drakmoor2::DM2System
