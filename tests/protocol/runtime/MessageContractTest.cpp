/*
 * Pins the generated message classes to exact wire bytes, sizes and JSON text. A row's fill
 * function builds a message, which is encoded, sized, rendered, parsed back and streamed, and the
 * results are checked against the row's hex and JSON. The merge tests go the other way: bytes go
 * in through MergeFromBytes, and the re-encoded form shows what was kept. The JSON input tests at
 * the end do the same with MergeFromJson and its error text. Table rows start from a fresh
 * message, so no row depends on another.
 */
#include "protocol/runtime/MessageBytes.h"

#include "tests/protocol/support/Hex.h"

#include "generated/protocol/contract.dm.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using dm::tests::protocol::EncodeHex;
using dm::tests::protocol::FromHex;
using dm::tests::protocol::JsonText;
using DmTest::Contract::AllKinds;
using DmTest::Contract::Leaf;
using DmTest::Contract::OutOfOrder;
using Quillmere::Protocol::MergeFromBytes;

// Hex and JSON are compared as text, so spacing, letter case and key order must match the helpers'
// output exactly.
struct KindCase
{
    const char* name;
    std::function<void(AllKinds&)> fill;
    // Serves three checks: the expected encoding, the expected size once decoded, and the input
    // for the round trip.
    const char* bytes;
    const char* json;
};

Leaf MakeLeaf(int32_t value)
{
    Leaf leaf;
    leaf.SetValue(value);
    return leaf;
}

const std::vector<KindCase>& KindCases()
{
    // Built once, on the first call. A tag is the field number times 8 plus the wire type, written
    // as a varint: 08 is field 1 as a varint, 25 is field 4 as four fixed bytes, 42 is field 8
    // with a length. Field 16 gives 128, which no longer fits in seven bits, so its tag becomes 80
    // 01. A negative int32 is widened to 64 bits first, hence ten bytes of value.
    static const std::vector<KindCase> cases = {
        {"empty message", [](AllKinds&) {}, "", "none"},
        {"int32", [](AllKinds& m) { m.SetI32(1); }, "08 01", R"({"i32":1})"},
        {"negative int32 takes ten bytes", [](AllKinds& m) { m.SetI32(-1); },
         "08 FF FF FF FF FF FF FF FF FF 01", R"({"i32":-1})"},
        {"int64 past 32 bits", [](AllKinds& m) { m.SetI64(5000000000); }, "10 80 E4 97 D0 12",
         R"({"i64":5000000000})"},
        {"int64 minimum", [](AllKinds& m) { m.SetI64(std::numeric_limits<int64_t>::min()); },
         "10 80 80 80 80 80 80 80 80 80 01", R"({"i64":-9223372036854775808})"},
        {"bool true", [](AllKinds& m) { m.SetFlag(true); }, "18 01", R"({"flag":true})"},
        {"bool false", [](AllKinds& m) { m.SetFlag(false); }, "", "none"},
        {"float", [](AllKinds& m) { m.SetF32(1.5f); }, "25 00 00 C0 3F", R"({"f32":1.5})"},
        {"float negative zero", [](AllKinds& m) { m.SetF32(-0.0f); }, "", "none"},
        {"float NaN", [](AllKinds& m) { m.SetF32(std::numeric_limits<float>::quiet_NaN()); },
         "25 00 00 C0 7F", R"({"f32":null})"},
        {"double", [](AllKinds& m) { m.SetF64(0.5); }, "29 00 00 00 00 00 00 E0 3F", R"({"f64":0.5})"},
        {"double negative zero", [](AllKinds& m) { m.SetF64(-0.0); }, "", "none"},
        {"string", [](AllKinds& m) { m.SetText("a"); }, "32 01 61", R"({"text":"a"})"},
        {"empty string", [](AllKinds& m) { m.SetText(""); }, "", "none"},
        {"bytes are written, never rendered", [](AllKinds& m) { m.SetBlob("ab"); }, "3A 02 61 62", "none"},
        {"present empty record", [](AllKinds& m) { m.MutableLeaf(); }, "42 00", "none"},
        {"record", [](AllKinds& m) { m.MutableLeaf().SetValue(3); }, "42 02 08 03",
         R"({"leaf":{"value":3}})"},
        {"nested record type", [](AllKinds& m) { m.MutableInner().SetX(1); }, "72 02 08 01",
         R"({"inner":{"x":1}})"},
        {"int32 list is packed, zeros kept",
         [](AllKinds& m) {
             // A lone zero is a default and is not written, but a zero in a list has to stay or
             // the list would shrink. Both values share one tag: 4A, length 02, then 00 05.
             m.Ints() = {0, 5};
         },
         "4A 02 00 05", R"({"ints":[0,5]})"},
        {"int64 list", [](AllKinds& m) { m.Longs() = {-1}; }, "52 0A FF FF FF FF FF FF FF FF FF 01",
         R"({"longs":[-1]})"},
        {"string list keeps empty strings",
         [](AllKinds& m) {
             m.Texts() = {"", "b"};
         },
         "5A 00 5A 01 62", R"({"texts":["","b"]})"},
        {"record list leaves empty elements out of JSON",
         [](AllKinds& m)
         {
             m.Leaves().emplace_back();
             m.Leaves().push_back(MakeLeaf(1));
         },
         "62 00 62 02 08 01", R"({"leaves":[{"value":1}]})"},
        {"record list of empty elements keeps its key", [](AllKinds& m) { m.Leaves().emplace_back(); },
         "62 00", R"({"leaves":[]})"},
        {"secret is redacted", [](AllKinds& m) { m.SetToken("hunter2"); }, "6A 07 68 75 6E 74 65 72 32",
         R"({"token":"***"})"},
        {"field 16 takes a two-byte tag", [](AllKinds& m) { m.SetHigh(1); }, "80 01 01", R"({"high":1})"},
        {"field 2047 takes a two-byte tag", [](AllKinds& m) { m.SetFar("a"); }, "FA 7F 01 61",
         R"({"far":"a"})"},
        {"fields go out in number order",
         [](AllKinds& m)
         {
             m.SetFar("a");
             m.SetHigh(2);
             m.SetI32(1);
         },
         "08 01 80 01 02 FA 7F 01 61", R"({"i32":1,"high":2,"far":"a"})"},
    };
    return cases;
}

TEST(MessageContract, EachFieldKindGivesItsBytesSizeAndJson)
{
    for (const auto& c : KindCases())
    {
        SCOPED_TRACE(c.name);
        AllKinds message;
        c.fill(message);
        EXPECT_EQ(EncodeHex(message), c.bytes);
        EXPECT_EQ(message.CalculateSize(), static_cast<int32_t>(FromHex(c.bytes).size()));
        EXPECT_EQ(JsonText(message), c.json);

        AllKinds parsed;
        // MergeFromBytes returns a value on failure, so an empty result means the input was read.
        // The assertion ends the test, so later rows do not run after a parse failure.
        ASSERT_FALSE(MergeFromBytes(parsed, FromHex(c.bytes)).has_value());
        // Comparing bytes rather than fields also works for the NaN row, as NaN is unequal to
        // itself.
        EXPECT_EQ(EncodeHex(parsed), c.bytes) << "round trip";

        // WriteTo gives the same bytes whether the stream has the room in one piece or in one-byte pieces.
        for (const int block : {1, 4096})
        {
            std::vector<uint8_t> out(4096);
            int written = 0;
            {
                google::protobuf::io::ArrayOutputStream array(out.data(), static_cast<int>(out.size()),
                                                              block);
                google::protobuf::io::CodedOutputStream stream(&array);
                message.WriteTo(stream);
                // Moves bytes still buffered in the coded stream into the array, so the count and
                // the array agree before either is read.
                stream.Trim();
                written = static_cast<int>(stream.ByteCount());
            }
            out.resize(static_cast<size_t>(written));
            EXPECT_EQ(dm::tests::protocol::ToHex(out), c.bytes) << "blocks of " << block;
        }
    }
}

TEST(MessageContract, RecordLengthsFollowChangesMadeAfterAnEarlierWrite)
{
    // Lengths of nested records are kept from the sizing before each write; a change in between
    // writes must never leave a stale length behind.
    AllKinds message;
    message.MutableLeaf().SetText("a");
    message.Leaves().push_back(MakeLeaf(1));
    message.Ints() = {1};
    EXPECT_EQ(EncodeHex(message), "42 03 12 01 61 4A 01 01 62 02 08 01");
    // The leaf grows from 3 to 203 bytes: one for the tag, two for the length C8 01 and 200 of
    // text. At 203 the leaf's own length also needs two bytes, so a stale value would shift what
    // follows as well.
    message.MutableLeaf().SetText(std::string(200, 'x'));
    message.Leaves().front().SetText("bc");
    message.Ints() = {1, 300};
    const auto bytes = Quillmere::Protocol::ToBytes(message);
    AllKinds back;
    ASSERT_FALSE(MergeFromBytes(back, bytes).has_value());
    EXPECT_EQ(back.Leaf()->Text(), std::string(200, 'x'));
    EXPECT_EQ(back.Leaves().front().Text(), "bc");
    EXPECT_EQ(back.Ints(), (std::vector<int32_t>{1, 300}));
    EXPECT_EQ(Quillmere::Protocol::ToBytes(back), bytes);
    // Through a stream whose buffer comes in one-byte pieces: the write goes through a scratch copy.
    std::vector<uint8_t> streamed(bytes.size());
    {
        google::protobuf::io::ArrayOutputStream pieces(streamed.data(), static_cast<int>(streamed.size()), 1);
        google::protobuf::io::CodedOutputStream stream(&pieces);
        message.WriteTo(stream);
        stream.Trim();
        EXPECT_EQ(stream.ByteCount(), static_cast<int64_t>(bytes.size()));
    }
    EXPECT_EQ(streamed, bytes);
    // One byte short is the closest size that cannot hold the message; the result to expect is a
    // count of 0, not a partial count.
    std::vector<uint8_t> small(bytes.size() - 1);
    EXPECT_EQ(Quillmere::Protocol::WriteToBuffer(message, small), 0u) << "refused, nothing written";
}

TEST(MessageContract, JsonFollowsDeclarationOrderAndWireFollowsNumbers)
{
    // The two orders differ because the class declares Second before First, while First has number
    // 1 and Second number 2.
    OutOfOrder message;
    message.SetFirst(1);
    message.SetSecond(2);
    EXPECT_EQ(EncodeHex(message), "08 01 10 02");
    EXPECT_EQ(JsonText(message), R"({"second":2,"first":1})");
}

// A message written in one expression from its Fields holds what the setters would have set: the same
// bytes, the records and lists moved in, and the fields left out at their defaults (so not written).
TEST(MessageContract, AMessageMadeFromItsFieldsIsTheOneItsSettersMake)
{
    AllKinds set;
    set.SetI32(-1);
    set.SetI64(5000000000);
    set.SetFlag(true);
    set.SetF32(1.5f);
    set.SetF64(0.5);
    set.SetText("a");
    set.SetBlob("ab");
    set.MutableLeaf().SetValue(3);
    set.Ints() = {0, 5};
    set.Longs() = {-1};
    set.Texts() = {"", "b"};
    set.Leaves().push_back(MakeLeaf(1));
    set.SetToken("hunter2");
    set.MutableInner().SetX(1);
    set.SetHigh(16);
    set.SetFar("z");

    std::vector<Leaf> leaves;
    leaves.push_back(Leaf({.Value = 1}));
    // Designated initializers must follow the order in which Fields declares its members, so a
    // change of that order breaks the build here. Records come in as unique_ptr, and the message
    // then holds them.
    const AllKinds made({.I32 = -1,
                         .I64 = 5000000000,
                         .Flag = true,
                         .F32 = 1.5f,
                         .F64 = 0.5,
                         .Text = "a",
                         .Blob = "ab",
                         .Leaf = std::make_unique<Leaf>(Leaf({.Value = 3})),
                         .Ints = {0, 5},
                         .Longs = {-1},
                         .Texts = {"", "b"},
                         .Leaves = std::move(leaves),
                         .Token = "hunter2",
                         .Inner = std::make_unique<AllKinds::Types::Inner>(AllKinds::Types::Inner({.X = 1})),
                         .High = 16,
                         .Far = "z"});
    EXPECT_EQ(EncodeHex(made), EncodeHex(set));
    ASSERT_NE(made.Leaf(), nullptr);
    EXPECT_EQ(made.Leaf()->Value(), 3);

    const AllKinds some({.I32 = 1, .Leaf = std::make_unique<Leaf>(), .Far = "a"});
    EXPECT_EQ(EncodeHex(some), "08 01 42 00 FA 7F 01 61") << "a present empty record is written";
    EXPECT_EQ(EncodeHex(AllKinds(AllKinds::Fields{})), "");
    EXPECT_EQ(EncodeHex(OutOfOrder({.Second = 2, .First = 1})), "08 01 10 02") << "declaration order";
}

// The input may be in a form the encoder would not choose; reencoded is the encoder's own form of
// what was kept, with fields by number and number lists packed.
struct MergeCase
{
    const char* name;
    const char* input;
    const char* reencoded;
};

TEST(MessageContract, MergeFollowsTheContractRules)
{
    // The tags 98 06, 9A 06, 9B 06 and 9C 06 belong to field 99, which the class lacks: 98 06 is
    // 24 + 6 * 128 = 792, or 99 * 8 with wire type 0. In the last row the varint 80 01 is 128; its
    // low seven bits are zero, so the bool must be taken from the full value to be true, and it is
    // written back as 01.
    const std::vector<MergeCase> cases = {
        {"unknown field dropped, neighbours read", "08 01 98 06 05 10 02", "08 01 10 02"},
        {"unknown length-delimited field dropped", "9A 06 02 61 62 08 07", "08 07"},
        {"unknown group dropped", "9B 06 08 01 9C 06 08 03", "08 03"},
        {"known field with another wire type skipped", "0A 01 07 32 01 61", "32 01 61"},
        {"record field with wire type 0 skipped", "40 05", ""},
        {"scalar met twice keeps the last", "08 01 08 02", "08 02"},
        {"record met twice merges", "42 02 08 03 42 03 12 01 61", "42 05 08 03 12 01 61"},
        {"packed and unpacked values both append", "48 01 4A 02 02 03 48 04", "4A 04 01 02 03 04"},
        {"int64 list unpacked", "50 01 50 02", "52 02 01 02"},
        {"any bytes accepted as text", "32 02 FF FE", "32 02 FF FE"},
        {"lists met twice append", "5A 01 61 5A 01 62", "5A 01 61 5A 01 62"},
        {"negative int32 read back", "08 FF FF FF FF FF FF FF FF FF 01", "08 FF FF FF FF FF FF FF FF FF 01"},
        {"bool from a wide varint", "18 80 01", "18 01"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AllKinds message;
        const auto failure = MergeFromBytes(message, FromHex(c.input));
        // The text after the assertion is evaluated only when it fails, so failure holds a value
        // whenever it is dereferenced.
        ASSERT_FALSE(failure.has_value()) << failure->what << " at " << failure->offset;
        EXPECT_EQ(EncodeHex(message), c.reencoded);
    }
}

TEST(MessageContract, MergeIntoAFilledMessageKeepsWhatTheInputLacks)
{
    AllKinds message;
    message.SetText("kept");
    message.Ints() = {1};
    message.MutableLeaf().SetText("kept");
    // 08 05 sets i32, 48 02 is an unpacked 2 for ints, and 42 02 08 09 gives the leaf a value but
    // no text. The leaf is merged in place, so its earlier text has to survive.
    ASSERT_FALSE(MergeFromBytes(message, FromHex("08 05 48 02 42 02 08 09")).has_value());
    EXPECT_EQ(JsonText(message), R"({"i32":5,"text":"kept","leaf":{"value":9,"text":"kept"},"ints":[1,2]})");
}

TEST(MessageContract, ClearKeepsAPresentRecordAndEmptiesItInPlace)
{
    AllKinds message;
    message.SetI32(4);
    message.SetText("x");
    message.SetBlob("y");
    message.MutableLeaf().SetValue(3);
    message.Ints() = {1, 2};
    message.Leaves().emplace_back();
    // Both addresses are taken before Clear: equal addresses afterwards show that the record and
    // the list object were emptied and not replaced, so a pointer to either stays usable.
    const Leaf* leaf = message.Leaf();
    const auto* ints = &message.Ints();

    message.Clear();

    EXPECT_EQ(message.Leaf(), leaf);
    EXPECT_EQ(&message.Ints(), ints);
    EXPECT_EQ(EncodeHex(message), "42 00");
    EXPECT_EQ(JsonText(message), "none");

    AllKinds fresh;
    fresh.Clear();
    EXPECT_EQ(fresh.Leaf(), nullptr) << "an absent record stays absent";
    EXPECT_EQ(EncodeHex(fresh), "");
}

TEST(MessageContract, RecordsAreHeldAsSetAndNullMakesThemAbsent)
{
    AllKinds message;
    auto leaf = std::make_unique<Leaf>();
    Leaf* raw = leaf.get();
    message.SetLeaf(std::move(leaf));
    EXPECT_EQ(message.Leaf(), raw);
    message.SetLeaf(nullptr);
    EXPECT_EQ(message.Leaf(), nullptr);
    EXPECT_EQ(EncodeHex(message), "");
}

TEST(MessageContract, ParserMakesEmptyAndParsedInstances)
{
    auto empty = AllKinds::Parser.New();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->CalculateSize(), 0);

    auto parsed = AllKinds::Parser.ParseFrom(FromHex("08 02"));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->I32(), 2);
    // 08 announces a varint that is not there; a failed parse gives null instead of a half-filled
    // message.
    EXPECT_EQ(AllKinds::Parser.ParseFrom(FromHex("08")), nullptr);
}

}  // namespace

namespace
{

TEST(MessageJsonInput, TheJsonFormReadsBackToTheSameMessage)
{
    // Blob and token stay unset because their values do not appear in the rendered JSON: blob is
    // left out and token shows as ***. The one list record has a value, as an empty one would be
    // dropped from the array.
    AllKinds source;
    source.SetI32(-5);
    // A double cannot hold this value exactly, so it comes back equal only if it travels as an
    // integer throughout.
    source.SetI64(std::numeric_limits<int64_t>::max());
    source.SetFlag(true);
    source.SetF32(1.5f);
    source.SetF64(-0.25);
    source.SetText("t");
    source.MutableLeaf().SetValue(3);
    source.Ints() = {0, 7};
    source.Longs() = {-1};
    source.Texts() = {"", "x"};
    source.Leaves().push_back(MakeLeaf(2));
    source.MutableInner().SetX(9);
    source.SetHigh(16);
    source.SetFar("far");

    AllKinds back;
    std::string error;
    ASSERT_TRUE(back.MergeFromJson(source.GetJson(), error)) << error;
    EXPECT_EQ(EncodeHex(back), EncodeHex(source));
}

TEST(MessageJsonInput, RefusesWhatTheClassCannotHoldAndNamesTheKey)
{
    // Numbers must fit the field and are not converted between kinds: 2147483648 is one more than
    // int32 can hold, 18446744073709551615 is above the int64 maximum, and 1 is not taken as a
    // bool. The error text is compared whole, including the key path where there is one.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"nope":1})", "nope: no such field"},
        {R"({"i32":"1"})", "i32: wrong kind of value"},
        {R"({"i32":2147483648})", "i32: wrong kind of value"},
        {R"({"i64":18446744073709551615})", "i64: wrong kind of value"},
        {R"({"flag":1})", "flag: wrong kind of value"},
        {R"({"blob":"ab"})", "blob: byte strings have no JSON form"},
        {R"({"leaf":{"value":true}})", "leaf.value: wrong kind of value"},
        {R"({"leaves":[{"text":1}]})", "leaves[]text: wrong kind of value"},
        {R"({"ints":[1,"2"]})", "ints: expected an array of its element kind"},
        {R"({"leaf":[]})", "leaf.expected an object"},
        {R"([1])", "expected an object"},
    };
    for (const auto& [json, message] : cases)
    {
        SCOPED_TRACE(json);
        AllKinds target;
        std::string error;
        EXPECT_FALSE(target.MergeFromJson(nlohmann::ordered_json::parse(json), error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
