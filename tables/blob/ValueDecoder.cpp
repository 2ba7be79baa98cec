/*
 * Turns the bytes of a blob into typed cells, checking lengths before it touches the data. The
 * public reads sit on a few private helpers: Need guards fixed sizes, Count guards array counts,
 * and the array templates combine Count with a reader for one element. Helpers move the position
 * as they go, so a read made of several steps runs inside Committed, which publishes the new
 * position only on success. Nested arrays are built by passing one array reader as the element
 * reader of the next level. No state is kept between calls; the caller holds the bytes and the
 * position.
 */
#include "tables/blob/ValueDecoder.h"

#include "core/storage/Utf8.h"

#include "tables/blob/TableError.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace dm::tables
{

namespace
{

using Bytes = ValueDecoder::Bytes;

[[noreturn]] void Fail(TableErrorKind kind, std::int64_t offset, std::string detail)
{
    TableError error;
    error.kind = kind;
    error.offset = offset;
    error.detail = std::move(detail);
    throw TableException(std::move(error));
}

std::int64_t Length(const Bytes& a)
{
    // Missing bytes count as length 0, so Need throws before Raw can follow a null pointer.
    return a.bytes ? static_cast<std::int64_t>(a.bytes->size()) : 0;
}

[[noreturn]] void FailNeed(const Bytes& a, std::int32_t pos, std::int64_t size)
{
    Fail(TableErrorKind::OutOfRange, pos,
         "needs " + std::to_string(size) + " bytes, the blob holds " + std::to_string(Length(a)));
}

// Refuses a read of `size` bytes at `pos` that would leave the blob.
inline void Need(const Bytes& a, std::int32_t pos, std::int64_t size)
{
    // size is 64-bit, so the sum cannot wrap even for a pos near the int32 limit. The separate
    // test for a negative pos is needed because, say, -2 + 4 = 2 could pass the length test.
    if (pos < 0 || pos + size > Length(a)) [[unlikely]]
    {
        FailNeed(a, pos, size);
    }
}

// The `size` bytes at `pos`, which Need or Count has checked.
const std::uint8_t* Raw(const Bytes& a, std::int32_t pos)
{
    return a.bytes->data() + pos;
}

// Checks first and moves pos last, so a failed read leaves pos unchanged without the help of
// Committed.
std::int32_t Int(const Bytes& a, std::int32_t& pos)
{
    Need(a, pos, 4);
    const std::int32_t v = a.ReadInt(pos);
    pos += 4;
    return v;
}

float Float(const Bytes& a, std::int32_t& pos)
{
    Need(a, pos, 4);
    const float v = a.ReadFloat(pos);
    pos += 4;
    return v;
}

// Into `out`, reusing its room: a record's text member is filled without a temporary.
void TextInto(const Bytes& a, std::int32_t& pos, std::string& out)
{
    Need(a, pos, 2);
    const std::uint8_t* count = Raw(a, pos);
    // The count is a big-endian int16: 00 05 gives 5, while FF FE gives -2, which max turns into
    // 0, an empty text.
    const std::int32_t n = std::max<std::int32_t>(static_cast<std::int16_t>((count[0] << 8) | count[1]), 0);
    if (n == 0)
    {
        out.clear();
        pos += 2;
        return;
    }
    // pos still points at the count here, so the check covers its 2 bytes plus the body. out is
    // not written until this has passed.
    Need(a, pos, 2 + static_cast<std::int64_t>(n));
    const std::uint8_t* body = count + 2;
    if (dm::core::Utf8::IsWellFormed(body, static_cast<std::size_t>(n)))
    {
        out.assign(reinterpret_cast<const char*>(body), static_cast<std::size_t>(n));
    }
    else
    {
        // The repaired text need not have n bytes, which is why the step below uses n and not
        // out.size().
        out = dm::core::Utf8::Sanitize(body, static_cast<std::size_t>(n));
    }
    pos += 2 + n;
}

std::string Text(const Bytes& a, std::int32_t& pos)
{
    std::string v;
    TextInto(a, pos, v);
    return v;
}

// The int16 count of an array. Each element takes at least `least` bytes, so a count the remaining bytes
// cannot hold is refused before anything is allocated.
std::int32_t Count(const Bytes& a, std::int32_t& pos, std::int32_t least)
{
    Need(a, pos, 2);
    const std::int32_t at = pos;
    const std::int32_t count = a.ReadShort(pos);
    pos += 2;
    if (count < 0)
    {
        Fail(TableErrorKind::BadCount, at, "negative array count " + std::to_string(count));
    }
    const std::int64_t remaining = static_cast<std::int64_t>(a.BytesAvailable()) - pos;
    // With least 4, a count of 3 needs 12 bytes, so 10 remaining bytes are refused. For elements
    // of variable size this is only a lower bound, and each element read checks its own bytes.
    if (static_cast<std::int64_t>(count) * least > remaining)
    {
        Fail(TableErrorKind::BadCount, at,
             "array count " + std::to_string(count) + " needs more than the " + std::to_string(remaining) +
                 " bytes left");
    }
    return count;
}

// Reads count elements in order, each starting where the last one ended. A read that throws leaves
// pos partway, which Committed hides from the caller.
template <class T, class Read>
std::vector<T> Elements(const Bytes& a, std::int32_t& pos, std::int32_t count, Read read)
{
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
    {
        out.push_back(read(a, pos));
    }
    return out;
}

// Ints and floats are exactly as long as Count's least size, so Count has checked all of them: they are
// loaded in one run, without a check each.
template <>
std::vector<std::int32_t> Elements<std::int32_t>(const Bytes& a, std::int32_t& pos, std::int32_t count,
                                                 std::int32_t (*)(const Bytes&, std::int32_t&))
{
    std::vector<std::int32_t> out(static_cast<std::size_t>(count));
    // Count has already read 2 bytes through Need, so the bytes exist even when count is 0.
    const std::uint8_t* p = Raw(a, pos);
    for (std::int32_t& v : out)
    {
        std::uint32_t word;
        // memcpy allows p to be unaligned, which a load through a 32-bit pointer would not; the
        // swap then turns the big-endian word into the order of a little-endian host.
        std::memcpy(&word, p, sizeof word);
        v = static_cast<std::int32_t>(__builtin_bswap32(word));
        p += sizeof word;
    }
    pos += 4 * count;
    return out;
}

// Unlike the int version, this copies the words without swapping bytes, so floats are taken in the
// host's own byte order.
template <>
std::vector<float> Elements<float>(const Bytes& a, std::int32_t& pos, std::int32_t count,
                                   float (*)(const Bytes&, std::int32_t&))
{
    std::vector<float> out(static_cast<std::size_t>(count));
    // memcpy must not get a null pointer even for 0 bytes, and data() of an empty vector may be
    // null.
    if (count > 0)
    {
        std::memcpy(out.data(), Raw(a, pos), out.size() * sizeof(float));
    }
    pos += 4 * count;
    return out;
}

// One level of array: none when the count is 0.
template <class T, class Read>
Array<T> NullableArray(const Bytes& a, std::int32_t& pos, std::int32_t least, Read read)
{
    const std::int32_t count = Count(a, pos, least);
    if (count == 0)
    {
        return std::nullopt;
    }
    return Elements<T>(a, pos, count, read);
}

// One level of array that is empty, never none, when the count is 0 (the inner levels of the nested types).
template <class T, class Read>
std::vector<T> PlainArray(const Bytes& a, std::int32_t& pos, std::int32_t least, Read read)
{
    const std::int32_t count = Count(a, pos, least);
    return Elements<T>(a, pos, count, read);
}

// The outer two levels use a least size of 2, since each nested array takes at least its own
// count. For ints, {{{1, 2}}, {}} takes 2 + 2 + 2 + 8 + 2 = 16 bytes. Only the outermost level can
// be none; the inner ones become empty vectors.
template <class T, class Read>
Array<std::vector<std::vector<T>>> ThreeLevels(const Bytes& a, std::int32_t& pos, std::int32_t least,
                                               Read read)
{
    auto inner = [&](const Bytes& b, std::int32_t& p) { return PlainArray<T>(b, p, least, read); };
    auto middle = [&](const Bytes& b, std::int32_t& p) { return PlainArray<std::vector<T>>(b, p, 2, inner); };
    return NullableArray<std::vector<std::vector<T>>>(a, pos, 2, middle);
}

// Decodes into a copy of the position and commits it only when the whole value was read.
template <class Decode>
auto Committed(const Bytes& a, std::int32_t& pos, Decode decode)
{
    // If decode throws, the assignment below is skipped and the caller's pos keeps the start of
    // the cell.
    std::int32_t p = pos;
    auto value = decode(a, p);
    pos = p;
    return value;
}

// A 2-byte marker comes first: 0 means a zero vector with no floats stored, and other values mean
// that N floats follow. A Vector3f thus takes 2 or 2 + 12 = 14 bytes.
template <class V, int N>
V Vector(const Bytes& a, std::int32_t& pos)
{
    Need(a, pos, 2);
    const std::int16_t marker = a.ReadShort(pos);
    pos += 2;
    V v{};
    if (marker == 0)
    {
        return v;
    }
    // The slots left null are never used, because the loop stops at N. if constexpr drops the
    // lines for z and w where V has no such member.
    float* parts[4] = {&v.x, &v.y, nullptr, nullptr};
    if constexpr (N >= 3)
    {
        parts[2] = &v.z;
    }
    if constexpr (N >= 4)
    {
        parts[3] = &v.w;
    }
    for (int i = 0; i < N; ++i)
    {
        *parts[i] = Float(a, pos);
    }
    return v;
}

// An array element has no marker, unlike a single vector cell, so it takes exactly the 8 bytes
// that ReadVector2Array passes to Count.
Vector2f Pair(const Bytes& a, std::int32_t& pos)
{
    Vector2f v;
    v.x = Float(a, pos);
    v.y = Float(a, pos);
    return v;
}

Vector3f Triple(const Bytes& a, std::int32_t& pos)
{
    Vector3f v;
    v.x = Float(a, pos);
    v.y = Float(a, pos);
    v.z = Float(a, pos);
    return v;
}

}  // namespace

// {5, 6} is stored as the count 2 and two ints, so pos moves by 2 + 8 = 10.
IntArray ValueDecoder::ReadIntArray(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     { return NullableArray<std::int32_t>(a, p, 4, Int); });
}

// An inner count of 0 gives a null element: the counts 2, 0 and 1 with one int v take 2 + 2 + 2 +
// 4 = 10 bytes and give {none, {v}}.
Int2Array ValueDecoder::ReadInt2Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     {
                         auto inner = [](const Bytes& b, std::int32_t& q)
                         { return NullableArray<std::int32_t>(b, q, 4, Int); };
                         return NullableArray<IntArray>(a, p, 2, inner);
                     });
}

Int3Array ValueDecoder::ReadInt3Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p) { return ThreeLevels<std::int32_t>(a, p, 4, Int); });
}

// The least size is 2 because an empty text still stores its count: {"ab", ""} takes 2 + 4 + 2 = 8
// bytes.
StringArray ValueDecoder::ReadStringArray(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     { return NullableArray<std::string>(a, p, 2, Text); });
}

String2Array ValueDecoder::ReadString2Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     {
                         auto inner = [](const Bytes& b, std::int32_t& q)
                         { return PlainArray<std::string>(b, q, 2, Text); };
                         return NullableArray<std::vector<std::string>>(a, p, 2, inner);
                     });
}

String3Array ValueDecoder::ReadString3Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p) { return ThreeLevels<std::string>(a, p, 2, Text); });
}

FloatArray ValueDecoder::ReadFloatArray(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p) { return NullableArray<float>(a, p, 4, Float); });
}

Float2Array ValueDecoder::ReadFloat2Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     {
                         auto inner = [](const Bytes& b, std::int32_t& q)
                         { return NullableArray<float>(b, q, 4, Float); };
                         return NullableArray<FloatArray>(a, p, 2, inner);
                     });
}

Float3Array ValueDecoder::ReadFloat3Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p) { return ThreeLevels<float>(a, p, 4, Float); });
}

Vector2Array ValueDecoder::ReadVector2Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p) { return NullableArray<Vector2f>(a, p, 8, Pair); });
}

Vector3Array ValueDecoder::ReadVector3Array(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos,
                     [](const Bytes& a, std::int32_t& p)
                     { return NullableArray<Vector3f>(a, p, 12, Triple); });
}

// ReadUTF has moved pos past the text before Parse runs. The temporary string lives until the end
// of the statement, so the view is valid throughout Parse.
Table::Timestamp ValueDecoder::ReadTimestamp(const Bytes& farray, std::int32_t& pos)
{
    return Table::Timestamp::Parse(std::string_view(ReadUTF(farray, pos)));
}

// Committed is needed because Vector steps over the marker before it checks the floats; a cell cut
// off there must leave pos on the marker.
Vector2f ValueDecoder::ReadVector2(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos, Vector<Vector2f, 2>);
}

Vector3f ValueDecoder::ReadVector3(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos, Vector<Vector3f, 3>);
}

Vector4f ValueDecoder::ReadVector4(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos, Vector<Vector4f, 4>);
}

std::int32_t ValueDecoder::ReadInt(const Bytes& farray, std::int32_t& pos)
{
    return Int(farray, pos);
}

std::uint8_t ValueDecoder::ReadByte(const Bytes& farray, std::int32_t& pos)
{
    Need(farray, pos, 1);
    return farray.ReadByte(pos++);
}

std::string ValueDecoder::ReadUTF(const Bytes& farray, std::int32_t& pos)
{
    return Committed(farray, pos, Text);
}

void ValueDecoder::ReadUTFInto(const Bytes& farray, std::int32_t& pos, std::string& into)
{
    // TextInto moves `pos` only after its last check, so a failure leaves it where it was.
    TextInto(farray, pos, into);
}

bool ValueDecoder::ReadUTFView(const Bytes& farray, std::int32_t& pos, std::string_view& into)
{
    Need(farray, pos, 2);
    const std::uint8_t* count = Raw(farray, pos);
    // Must decode the count as TextInto does, or the two reads would advance differently over the
    // same cell.
    const std::int32_t n = std::max<std::int32_t>(static_cast<std::int16_t>((count[0] << 8) | count[1]), 0);
    if (n == 0)
    {
        into = {};
        pos += 2;
        return true;
    }
    Need(farray, pos, 2 + static_cast<std::int64_t>(n));
    const std::uint8_t* body = count + 2;
    if (!dm::core::Utf8::IsWellFormed(body, static_cast<std::size_t>(n)))
    {
        // pos still points at the count, so the caller can go on with ReadUTF at the same place.
        return false;
    }
    into = std::string_view(reinterpret_cast<const char*>(body), static_cast<std::size_t>(n));
    pos += 2 + n;
    return true;
}

bool ValueDecoder::ReadBoolean(const Bytes& farray, std::int32_t& pos)
{
    Need(farray, pos, 1);
    return farray.ReadBoolean(pos++);
}

float ValueDecoder::ReadFloat(const Bytes& farray, std::int32_t& pos)
{
    return Float(farray, pos);
}

std::int64_t ValueDecoder::ReadLong(const Bytes& farray, std::int32_t& pos)
{
    Need(farray, pos, 8);
    const std::int64_t v = farray.ReadLong(pos);
    pos += 8;
    return v;
}

double ValueDecoder::ReadDouble(const Bytes& farray, std::int32_t& pos)
{
    Need(farray, pos, 8);
    const double v = farray.ReadDouble(pos);
    pos += 8;
    return v;
}

// Turns a run-time code into the template argument of Read. Read returns the exact type of the
// alternative numbered by its code, and the alternatives all differ, so the variant's index equals
// that code.
TableValue ValueDecoder::ReadValue(const Bytes& farray, std::int32_t& pos, int code)
{
    switch (static_cast<TypeCode>(code))
    {
        case TypeCode::Int:
            return Read<TypeCode::Int>(farray, pos);
        case TypeCode::Byte:
            return Read<TypeCode::Byte>(farray, pos);
        case TypeCode::String:
            return Read<TypeCode::String>(farray, pos);
        case TypeCode::Bool:
            return Read<TypeCode::Bool>(farray, pos);
        case TypeCode::Float:
            return Read<TypeCode::Float>(farray, pos);
        case TypeCode::Long:
            return Read<TypeCode::Long>(farray, pos);
        case TypeCode::IntArray:
            return Read<TypeCode::IntArray>(farray, pos);
        case TypeCode::Int2Array:
            return Read<TypeCode::Int2Array>(farray, pos);
        case TypeCode::Int3Array:
            return Read<TypeCode::Int3Array>(farray, pos);
        case TypeCode::StringArray:
            return Read<TypeCode::StringArray>(farray, pos);
        case TypeCode::String2Array:
            return Read<TypeCode::String2Array>(farray, pos);
        case TypeCode::String3Array:
            return Read<TypeCode::String3Array>(farray, pos);
        case TypeCode::FloatArray:
            return Read<TypeCode::FloatArray>(farray, pos);
        case TypeCode::Float2Array:
            return Read<TypeCode::Float2Array>(farray, pos);
        case TypeCode::Float3Array:
            return Read<TypeCode::Float3Array>(farray, pos);
        case TypeCode::Timestamp:
            return Read<TypeCode::Timestamp>(farray, pos);
        case TypeCode::Double:
            return Read<TypeCode::Double>(farray, pos);
        case TypeCode::Vector2:
            return Read<TypeCode::Vector2>(farray, pos);
        case TypeCode::Vector3:
            return Read<TypeCode::Vector3>(farray, pos);
        case TypeCode::Vector4:
            return Read<TypeCode::Vector4>(farray, pos);
        case TypeCode::Vector2Array:
            return Read<TypeCode::Vector2Array>(farray, pos);
        case TypeCode::Vector3Array:
            return Read<TypeCode::Vector3Array>(farray, pos);
    }
    // A code without a case, such as 0 or 23, ends up here; pos has not moved.
    Fail(TableErrorKind::UnknownType, pos, "type code " + std::to_string(code));
}

}  // namespace dm::tables
