#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Drakmoor2::DM2System
{

/// Growable byte buffer with separate read and write positions, little-endian throughout. Each
/// connection appends what it receives here, the frame reader takes whole frames from the front and
/// `Slice` moves the unread rest back to offset 0 of the same storage. One thread at a time.
///
/// Every position or read that would break 0 <= ReaderIndex <= WriterIndex <= Capacity, and every growth
/// past MaxCapacity, throws std::out_of_range and leaves the buffer unchanged.
class ByteBuffer
{
public:
    static constexpr std::int32_t kDefaultMaxCapacity = std::numeric_limits<std::int32_t>::max();
    /// Below it capacities are powers of two (64 at least); above it they grow in steps of it.
    static constexpr std::int32_t kCapacityThreshold = 4 * 1024 * 1024;

    ByteBuffer() = default;
    ByteBuffer(std::int32_t initialCapacity, std::int32_t maxCapacity);
    ByteBuffer(std::vector<std::uint8_t> array, std::int32_t readerIndex, std::int32_t writerIndex,
               std::int32_t maxCapacity);
    /// Takes the array as fully written.
    ByteBuffer(std::vector<std::uint8_t> array, std::int32_t maxCapacity);

    // Positions.
    ByteBuffer& SetIndex(std::int32_t reader, std::int32_t writer);
    ByteBuffer& SetReaderIndex(std::int32_t reader);
    ByteBuffer& SetWriterIndex(std::int32_t writer);
    ByteBuffer& Clear();
    ByteBuffer& MarkReaderIndex();
    ByteBuffer& ResetReaderIndex();
    ByteBuffer& MarkWriterIndex();
    ByteBuffer& ResetWriterIndex();
    ByteBuffer& SkipBytes(std::int32_t length);
    /// Lowers both marks by `decrement`, not below 0.
    ByteBuffer& AdjustMarkers(std::int32_t decrement);

    // Queries.
    std::int32_t ReaderIndex() const { return readerIndex_; }
    std::int32_t WriterIndex() const { return writerIndex_; }
    std::int32_t MaxCapacity() const { return maxCapacity_; }
    std::int32_t Capacity() const { return static_cast<std::int32_t>(array_.size()); }
    std::int32_t ReadableBytes() const { return writerIndex_ - readerIndex_; }
    std::int32_t WritableBytes() const { return Capacity() - writerIndex_; }
    std::int32_t MaxWritableBytes() const { return maxCapacity_ - writerIndex_; }
    bool IsReadable(std::int32_t size = 1) const { return ReadableBytes() >= size; }
    bool IsWritable(std::int32_t size = 1) const { return WritableBytes() >= size; }
    /// The storage itself (its size is the capacity).
    const std::vector<std::uint8_t>& GetBuffer() const { return array_; }
    /// The readable bytes, without copying.
    std::span<const std::uint8_t> Readable() const;
    ByteBuffer& SetArray(std::vector<std::uint8_t> array);

    // Growth.
    ByteBuffer& EnsureWritable(std::int32_t minWritableBytes);
    /// 0: room existed; 1: at MaxCapacity already, nothing done; 2: grown; 3: grown to MaxCapacity.
    std::int32_t EnsureWritable(std::int32_t minWritableBytes, bool force);
    std::int32_t CalculateNewCapacity(std::int32_t minNewCapacity) const;
    ByteBuffer& AdjustCapacity(std::int32_t newCapacity);

    // Absolute access; positions unchanged.
    std::uint8_t GetByte(std::int32_t index) const;
    std::int16_t GetShort(std::int32_t index) const;
    /// Throws std::out_of_range for a negative code unit.
    char16_t GetChar(std::int32_t index) const;
    std::int32_t GetInt(std::int32_t index) const;
    std::int64_t GetLong(std::int32_t index) const;
    double GetDouble(std::int32_t index) const;
    void GetBytes(std::int32_t index, std::span<std::uint8_t> destination) const;
    ByteBuffer& SetByte(std::int32_t index, std::uint8_t value);
    ByteBuffer& SetShort(std::int32_t index, std::int16_t value);
    ByteBuffer& SetInt(std::int32_t index, std::int32_t value);
    ByteBuffer& SetLong(std::int32_t index, std::int64_t value);
    ByteBuffer& SetBytes(std::int32_t index, std::span<const std::uint8_t> source);

    // Sequential reads.
    bool ReadBoolean();
    std::uint8_t ReadByte();
    std::int16_t ReadShort();
    std::uint16_t ReadUnsignedShort();
    char16_t ReadChar();
    std::int32_t ReadInt();
    std::uint32_t ReadUnsignedInt();
    std::int64_t ReadLong();
    double ReadDouble();
    ByteBuffer ReadBytes(std::int32_t length);
    ByteBuffer& ReadBytes(std::span<std::uint8_t> destination);

    // Sequential writes.
    ByteBuffer& WriteBoolean(bool value);
    ByteBuffer& WriteByte(std::uint8_t value);
    ByteBuffer& WriteShort(std::int16_t value);
    ByteBuffer& WriteUnsignedShort(std::uint16_t value);
    ByteBuffer& WriteChar(char16_t value);
    ByteBuffer& WriteInt(std::int32_t value);
    ByteBuffer& WriteUnsignedInt(std::uint32_t value);
    ByteBuffer& WriteLong(std::int64_t value);
    ByteBuffer& WriteDouble(double value);
    /// Appends the source buffer's readable bytes and advances its reader.
    ByteBuffer& WriteBytes(ByteBuffer& source);
    ByteBuffer& WriteBytes(std::span<const std::uint8_t> source);
    ByteBuffer& WriteBytes(std::span<const std::uint8_t> source, std::int32_t offset, std::int32_t length);

    // Copies.
    std::vector<std::uint8_t> ToArray() const;
    std::vector<std::uint8_t> CopyToBytes(std::int32_t length) const;
    ByteBuffer Copy() const;
    ByteBuffer Copy(std::int32_t index, std::int32_t length) const;
    /// Moves the readable bytes to offset 0 of the same storage: reader 0, writer = their count.
    ByteBuffer& Slice();
    /// Keeps only [index, index + length) of the storage, moved to offset 0 (reader 0, writer = length).
    ByteBuffer& Slice(std::int32_t index, std::int32_t length);

private:
    void CheckIndex(std::int32_t index, std::int32_t width) const;
    void CheckReadable(std::int32_t width) const;
    std::uint64_t GetRaw(std::int32_t index, std::int32_t width) const;
    void SetRaw(std::int32_t index, std::int32_t width, std::uint64_t value);
    void WriteRaw(std::int32_t width, std::uint64_t value);
    std::uint64_t ReadRaw(std::int32_t width);

    std::vector<std::uint8_t> array_;
    std::int32_t markedReaderIndex_ = 0;
    std::int32_t markedWriterIndex_ = 0;
    std::int32_t maxCapacity_ = kDefaultMaxCapacity;
    std::int32_t readerIndex_ = 0;
    std::int32_t writerIndex_ = 0;
};

}  // namespace Drakmoor2::DM2System
