#include "core/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using dm::core::JsonRecord;

// Reads `text` as the value of a field of type T; true when the reader took it.
template <typename T>
bool Takes(const std::string& text)
{
    const JsonRecord::Json object = JsonRecord::Json::parse("{\"f\": " + text + "}");
    T field{};
    try
    {
        JsonRecord::Read(object, "f", field);
        return true;
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_NE(std::string(e.what()).find("\"f\""), std::string::npos) << "the field is not named";
        return false;
    }
}

// A number the field's type cannot hold is refused, not cast: the cast is undefined past the range.
TEST(JsonRecordRead, ANumberPastTheFieldsRangeIsRefusedAndOneInsideItIsRead)
{
    using Json = dm::core::JsonRecord::Json;
    const auto read = [](const char* text, auto& field)
    { dm::core::JsonRecord::Read(Json::parse(text), "v", field); };
    std::int32_t i32 = 7;
    std::uint32_t u32 = 7;
    std::vector<int> list;
    float f = 1.0F;
    for (const char* text :
         {R"({"v": 4.4e47})", R"({"v": -1e30})", R"({"v": 2147483648})", R"({"v": -2147483649})"})
    {
        SCOPED_TRACE(text);
        EXPECT_THROW(read(text, i32), std::invalid_argument);
    }
    EXPECT_EQ(i32, 7);
    EXPECT_THROW(read(R"({"v": -1})", u32), std::invalid_argument);
    EXPECT_THROW(read(R"({"v": 4294967296})", u32), std::invalid_argument);
    EXPECT_THROW(read(R"({"v": [1, 444444444444444444444444444444444, 2]})", list), std::invalid_argument);
    EXPECT_TRUE(list.empty());
    EXPECT_THROW(read(R"({"v": 1e300})", f), std::invalid_argument);

    read(R"({"v": 2147483647})", i32);
    EXPECT_EQ(i32, 2147483647);
    read(R"({"v": -2147483648})", i32);
    EXPECT_EQ(i32, -2147483648LL);
    read(R"({"v": 3.0})", i32);
    EXPECT_EQ(i32, 3);
    read(R"({"v": 4294967295})", u32);
    EXPECT_EQ(u32, 4294967295U);
    read(R"({"v": [1, 2]})", list);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    read(R"({"v": 2.5})", f);
    EXPECT_EQ(f, 2.5F);
}

struct EdgeCase
{
    const char* field;
    std::function<bool(const std::string&)> takes;
    // The largest (or smallest) value the field holds, and the nearest one past it, as JSON text.
    const char* fits;
    const char* past;
};

// At each end of each kind's range the last value in is taken and the first one out is refused,
// whether the file writes it as an integer or as a float.
TEST(JsonRecord, TakesTheLastValueOfAFieldsRangeAndRefusesTheFirstPastIt)
{
    const EdgeCase cases[] = {
        {"int32 top", Takes<std::int32_t>, "2147483647", "2147483648"},
        {"int32 top as a float", Takes<std::int32_t>, "2147483647.0", "2147483648.0"},
        {"int32 bottom", Takes<std::int32_t>, "-2147483648", "-2147483649"},
        {"int32 bottom as a float", Takes<std::int32_t>, "-2147483648.0", "-2147483649.0"},
        {"int16 top", Takes<std::int16_t>, "32767", "32768"},
        {"int16 top as a float", Takes<std::int16_t>, "32767.0", "32768.0"},
        {"uint8 top", Takes<std::uint8_t>, "255", "256"},
        {"uint32 top as a float", Takes<std::uint32_t>, "4294967295.0", "4294967296.0"},
        {"uint32 bottom", Takes<std::uint32_t>, "0", "-1"},
        {"uint32 bottom as a float", Takes<std::uint32_t>, "-0.5", "-1.0"},
        {"int64 top", Takes<std::int64_t>, "9223372036854775807", "9223372036854775808"},
        {"int64 top as a float", Takes<std::int64_t>, "9223372036854774784.0", "9223372036854775808.0"},
        {"uint64 top", Takes<std::uint64_t>, "18446744073709551615", "-1"},
        {"float top", Takes<float>, "3.4028234663852886e38", "3.4028236e38"},
        {"an int list's element", Takes<std::vector<std::int32_t>>, "[0, 2147483647]", "[0, 2147483648.0]"},
    };
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.field);
        EXPECT_TRUE(c.takes(c.fits)) << c.fits;
        EXPECT_FALSE(c.takes(c.past)) << c.past;
    }
}

}  // namespace
