#include "engine/fixmath/Fixed.h"

#include "core/util/UtilText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using dm::engine::fixmath::Fixed;

TEST(UtilText, ShortNumberTexts)
{
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"},
        {999, "999"},
        {99999, "99,999"},
        {100000, "100K"},
        {123456, "123.4K"},
        {999999, "999.9K"},
        {1000000, "1M"},
        {1050000, "1M"},
        {1150000, "1.1M"},
        {999999999, "999.9M"},
        {1000000000, "1B"},
        {1234500000000, "1,234.5B"},
        {-5000000, "-5,000,000"},
        {-99999, "-99,999"},
        {INT64_MIN, "-9,223,372,036,854,775,808"},
        {INT64_MAX, "9,223,372,036.8B"},
    };
    for (const auto& [value, expected] : cases)
    {
        EXPECT_EQ(Util::GetTextNumberLongKMBT(value), expected) << value;
    }
}

TEST(UtilText, FourDecimalValuesAndRoundingRules)
{
    EXPECT_DOUBLE_EQ(Util::RoundClip4(12345), 1.2345);
    EXPECT_DOUBLE_EQ(Util::RoundClip4(5), 0.0005);
    EXPECT_DOUBLE_EQ(Util::RoundClip4(-15), -0.0015);
    EXPECT_EQ(Util::RevertRoundClip4(0.57), 5699);  // truncated, as the tables expect
    EXPECT_EQ(Util::RevertRoundClip4(-1.5), -15000);
    EXPECT_EQ(Util::RevertRoundClip4(Fixed::FromRatio(1, 2)), 5000);
    EXPECT_EQ(Util::RevertRoundClip4(Fixed::FromRaw(-1)), -1);  // floored
    EXPECT_EQ(Util::RevertRoundClip4(Fixed::FromInt(3)), 30000);

    // Halves away from zero against halves to even.
    EXPECT_DOUBLE_EQ(Util::RoundClip(0.00005), 0.0001);
    EXPECT_EQ(Util::Round(2.5), 3.0);
    EXPECT_EQ(Util::Round(-2.5), -3.0);
    EXPECT_EQ(Util::RoundDoubleDigits(2.5, 0), 2.0);
    EXPECT_EQ(Util::RoundDoubleDigits(3.5, 0), 4.0);
    EXPECT_EQ(Util::RoundDoubleDigits(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(Util::RoundDouble(1.23449), 1.234);
    EXPECT_FLOAT_EQ(Util::RoundFloat(2.71828f), 2.718f);
    EXPECT_FLOAT_EQ(Util::RoundFloat(2.71828f, 1), 2.7f);
    EXPECT_DOUBLE_EQ(Util::RoundUpDoubleDigits(1.231, 2), 1.24);
    EXPECT_DOUBLE_EQ(Util::RoundUpDoubleDigits(-1.239, 2), -1.23);
}

TEST(UtilText, SmallArithmeticAndWordSplits)
{
    EXPECT_EQ(Util::CombineInt2ULong(-1, 0), 4294967295u);
    std::int32_t low = 9, high = 9;
    Util::GetLong2int(4294967296u, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(Util::Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Util::Abs(-3), 3);
    EXPECT_EQ(Util::Lerp(1.0, 3.0, 2.0), 5.0);
    EXPECT_EQ(Util::Concat("a", std::string("b"), "c"), "abc");
    EXPECT_EQ(Util::GetPrime(0), 3);
    EXPECT_EQ(Util::GetPrime(3), 3);
    EXPECT_EQ(Util::GetPrime(4), 7);
    EXPECT_EQ(Util::GetPrime(7199369), 7199369);
    EXPECT_EQ(Util::GetPrime(7199370), 7199370);
    std::map<int, int> dest = {{1, 1}};
    EXPECT_THROW(Util::DictionaryAddRange(std::map<int, int>{{1, 2}}, dest), std::invalid_argument);
}

TEST(UtilText, LocalisedTextsWithNamedParameters)
{
    Util::SetTermLookup(
        [](std::string_view term) -> std::optional<std::string>
        {
            if (term == "match_end")
                return "{[0]}秒后比赛结束";
            if (term == "greet")
                return "{[name]} has {[count]} {[item]}";
            if (term == "gold")
                return "Gold";
            if (term == "blank")
                return "";
            return std::nullopt;
        });
    EXPECT_EQ(Util::FormatLocalizationWord("missing_term"), "missing_term");
    EXPECT_EQ(Util::FormatLocalizationWord("blank"), "blank");
    EXPECT_EQ(Util::FormatLocalizationWord(""), "");
    EXPECT_EQ(Util::FormatLocalizationWord("match_end", "5"), "5秒后比赛结束");
    EXPECT_EQ(Util::FormatLocalizationWord(
                  "greet", std::map<std::string, std::string>{{"name", "Ana"}, {"item", "gold"}}),
              "Ana has {[count]} Gold");
    EXPECT_EQ(Util::FormatLocalizationWord("{[a]} and {[b", "x"), "x and {[b");
    Util::SetTermLookup({});
    EXPECT_EQ(Util::FormatLocalizationWord("match_end"), "match_end");
}

TEST(UtilText, ACountOfOneTakesTheSingularFormOnlyWhereTheLanguageHasOne)
{
    std::map<std::string, std::string, std::less<>> terms = {{"DAYS_LEFT", "{[0]} days left"},
                                                             {"DAYS_LEFT_ONE", "{[0]} day left"}};
    Util::SetTermLookup(
        [&terms](std::string_view term) -> std::optional<std::string>
        {
            const auto it = terms.find(term);
            return it == terms.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
    const struct
    {
        std::int64_t count;
        const char* text;
    } english[] = {{0, "0 days left"},
                   {1, "1 day left"},
                   {2, "2 days left"},
                   {11, "11 days left"},
                   {-1, "-1 days left"}};
    for (const auto& c : english)
    {
        EXPECT_EQ(Util::FormatCountWord("DAYS_LEFT", c.count), c.text) << c.count;
    }
    terms = {{"DAYS_LEFT", "剩余{[0]}天"}};
    EXPECT_EQ(Util::FormatCountWord("DAYS_LEFT", 1), "剩余1天") << "no singular form: the one term serves";
    terms = {{"DAYS_LEFT", "{[0]} days left"}, {"DAYS_LEFT_ONE", ""}};
    EXPECT_EQ(Util::FormatCountWord("DAYS_LEFT", 1), "1 days left") << "an empty form is no form";
    Util::SetTermLookup({});
}

TEST(UtilText, EmojiFilterAndBinaryTexts)
{
    EXPECT_EQ(Util::FilterEmoji("\xF0\x9F\x98\x80\xF0\x9F\x8E\x89"), "");  // outside the BMP
    EXPECT_EQ(Util::FilterEmoji("a\xE2\x9C\x85"
                                "b"),
              "ab");  // U+2705
    EXPECT_EQ(Util::FilterEmoji("\xE2\x9C\x81\xE2\x9E\xB1"),
              "\xE2\x9C\x81\xE2\x9E\xB1");                 // U+2701, U+27B1 stay
    EXPECT_EQ(Util::FilterEmoji("x\xEE\x80\x80y"), "xy");  // private use U+E000
    EXPECT_EQ(Util::FilterEmoji("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(Util::FilterEmoji("bad\xFF"), "bad\xEF\xBF\xBD");
    EXPECT_EQ(Util::VerifySpaceCNWord("a b"),
              "a\xC2\xA0"
              "b");

    EXPECT_EQ(Util::EncodeBinary("A"), "0100000100000000");
    EXPECT_EQ(Util::DecodeBinary("0100000100000000"), "A");
    EXPECT_EQ(Util::DecodeBinary("xx0100000100000000yy"), "A");
    EXPECT_EQ(Util::DecodeBinary(Util::EncodeBinary("h\xC3\xA9\xF0\x9F\x98\x80")),
              "h\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Util::DecodeBinary("no groups 0101"), "");
    EXPECT_EQ(Util::DecodeBinary("01000001"), "\xEF\xBF\xBD");  // half a code unit
    EXPECT_EQ(Util::Sha256("abc"), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
}
