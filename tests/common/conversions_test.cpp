// Conversions and typed comparison, each case under both decimal separators.
#include "common/lstring_manager_unit.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

namespace {

class Conversions : public ::testing::TestWithParam<char> {
protected:
    // SetUp points the shared SM at the parameter's separator before each test. TearDown restores
    // '.' so that later suites using the same SM see the default again.
    void SetUp() override { SM.SetDecimalSeparator(GetParam()); }
    void TearDown() override { SM.SetDecimalSeparator('.'); }
    // Under ',' the points of s become commas, so expected alert texts and rounded results match
    // SM under either separator. For example, Mark("12.35") gives "12,35" in the ',' run and
    // "12.35" in the '.' run.
    std::string Mark(const std::string& s) const // s written with the system's mark
    {
        return GetParam() == ',' ? SM.TransformePointEnVirgule(s) : s;
    }
    // Collects the trace output that the assertions read through Alerts, Lines and Has.
    TraceCapture fTrace;
};

// Every TEST_P of the fixture runs twice, once with ',' and once with '.' as the system separator.
INSTANTIATE_TEST_SUITE_P(BothSeparators, Conversions, ::testing::Values(',', '.'));

TEST_P(Conversions, MyStrToFloatReadsEitherMark)
{
    EXPECT_DOUBLE_EQ(12.5, SM.MyStrToFloat("12.5"));
    EXPECT_DOUBLE_EQ(12.5, SM.MyStrToFloat("12,5"));
    EXPECT_DOUBLE_EQ(-0.25, SM.MyStrToFloat("-0,25"));
    EXPECT_DOUBLE_EQ(7.0, SM.MyStrToFloat("7"));
    EXPECT_TRUE(fTrace.Alerts().empty());

    // Text with two marks, and the empty string, each give 0.0 and one alert. The alert quotes the
    // text with the system mark, hence Mark. Empty text leaves two spaces before "is not a real".
    EXPECT_DOUBLE_EQ(0.0, SM.MyStrToFloat("12.5.1"));
    EXPECT_DOUBLE_EQ(0.0, SM.MyStrToFloat(""));
    ASSERT_EQ(2u, fTrace.Alerts().size());
    EXPECT_EQ("TStringManager.MyStrToFloat : " + Mark("12.5.1") + " is not a real", fTrace.Alerts()[0]);
    EXPECT_EQ("TStringManager.MyStrToFloat :  is not a real", fTrace.Alerts()[1]);
}

TEST_P(Conversions, MyStrToIntAcceptsOnlyIntegerTextsThatFit)
{
    EXPECT_EQ(-12, SM.MyStrToInt("-12"));
    EXPECT_EQ(2147483647, SM.MyStrToInt("2147483647"));
    // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in int,
    // so negating it would not give an int32_t.
    EXPECT_EQ(-2147483647 - 1, SM.MyStrToInt("-2147483648"));
    EXPECT_TRUE(fTrace.Lines().empty());
    // Leading zeros are refused with a trace line, so "007" gives 0.
    EXPECT_EQ(0, SM.MyStrToInt("007"));
    EXPECT_TRUE(fTrace.Has("TStringManager.MyStrToInt : 007 is not an integer"));
    EXPECT_EQ(0, SM.MyStrToInt("2147483648")); // beyond 32 bits: refused, never wrapped
    EXPECT_TRUE(fTrace.Has("TStringManager.MyStrToInt : 2147483648 is not an integer"));
    // This 18-digit text passes IsAInteger in the recognisers test, yet it is still refused here
    // because it does not fit in 32 bits.
    EXPECT_EQ(0, SM.MyStrToInt("123456789012345678"));
}

TEST_P(Conversions, MyStrToDateCalendarDates)
{
    // Both format strings give the same day count for the same date. On this scale 01/01/1900 is
    // day 2.
    EXPECT_DOUBLE_EQ(43890.0, SM.MyStrToDate("29/02/2020", "jj/mm/aaaa"));
    EXPECT_DOUBLE_EQ(2.0, SM.MyStrToDate("01/01/1900", "jj/mm/aaaa"));
    EXPECT_DOUBLE_EQ(43890.0, SM.MyStrToDate("2020-02-29", "aaaa-mm-jj"));
    EXPECT_TRUE(fTrace.Alerts().empty());
    EXPECT_DOUBLE_EQ(0.0, SM.MyStrToDate("29/02/2021", "jj/mm/aaaa"));
    EXPECT_EQ("erreur encodage date :  29/02/2021", fTrace.Alerts().back());
    // The bad inputs are day 00, month 13, one-digit fields, empty text, 31 April and year 0000.
    // Each gives 0.0 and exactly one alert. Clear runs per input so the count belongs to that
    // input alone.
    for (const char* bad : {"29/02/2021", "00/01/2020", "12/13/2020", "1/2/2020", "", "31/04/2020",
                            "01/01/0000"}) {
        fTrace.Clear();
        EXPECT_DOUBLE_EQ(0.0, SM.MyStrToDate(bad, "jj/mm/aaaa")) << bad;
        ASSERT_EQ(1u, fTrace.Alerts().size()) << bad;
        EXPECT_EQ(TMessenger::JoinValues({"erreur encodage date : ", bad}), fTrace.Alerts()[0]);
    }
}

TEST_P(Conversions, FormatRealStringRoundsHalfToEven)
{
    // Rounded results come back with the system mark (hence Mark) and without trailing zeros, so
    // "1.999" to 2 places gives "2". Text already short enough, or not a number, comes back
    // unchanged. Ties go to the even digit: 0.125 gives 0.12, 2.5 gives 2, 3.5 gives 4.
    const struct { const char* in; char sep; int32_t dec; std::string want; } cases[] = {
        {"12.3456", ',', 2, Mark("12.35")},
        {"12,5", ',', 2, "12,5"},
        {"0.125", ',', 2, Mark("0.12")},
        {"12.345", ',', 2, Mark("12.34")},
        {"abc", ',', 2, "abc"},
        {"12,3456", '.', 3, Mark("12.346")},
        {"12.30", '.', 2, "12.30"},       // never padded nor trimmed when short enough
        {"2.5", '.', 0, "2"},
        {"3.5", '.', 0, "4"},
        {"1.999", ',', 2, "2"},
        {"-1.005", '.', 1, Mark("-1")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, SM.FormatRealString(c.in, c.sep, c.dec)) << c.in << " " << c.sep << c.dec;
}

// The comparison is typed. Numbers compare by value ("9" < "10", "1,5" == "1.5"), dates by date,
// and document numbers by their number ("AV999" < "AV1000"). Other text compares byte-wise ("A10"
// < "A9"). A lead byte above 0x7F sorts after 'z', so bytes compare unsigned.
TEST_P(Conversions, TypedComparisonOrders)
{
    const struct { const char* a; const char* b; int sign; } cases[] = {
        {"9", "10", -1},           {"1,5", "1.5", 0},         {"2", "10.5", -1},
        {"31/01/2020", "01/02/2020", -1}, {"FA10000", "FA20000", -1}, {"AV999", "AV1000", -1},
        {"A10", "A9", -1},         {"", "ABC", -1},           {"abc", "abc", 0},
        {"-5", "3", -1},           {"DE01234", "DE1234", 0}, {"FA012345", "FA0123456", -1},
        {"999999999999", "1000000000000", -1}, {"B", "A", 1}, {"ab", "abc", -1},
        {"\xC3\xA9", "z", 1},
    };
    for (const auto& c : cases) {
        const int32_t r = SM.CompareStringsWithTypeDetection(c.a, c.b);
        // Only the sign is specified, so any magnitude is reduced to -1, 0 or 1. Each pair is also
        // checked reversed, so the order is antisymmetric.
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
        const int32_t back = SM.CompareStringsWithTypeDetection(c.b, c.a);
        EXPECT_EQ(-c.sign, (back > 0) - (back < 0)) << c.b << " vs " << c.a;
    }
    // The result is 0 when either text begins with the other, in either order. The empty string is
    // not treated as a prefix: it sorts below "X". "DUR" is above "DUPONT" because 'R' > 'P'.
    EXPECT_EQ(0, SM.CompareStrWithBeginsBy("DUP", "DUPONT"));
    EXPECT_EQ(0, SM.CompareStrWithBeginsBy("DUPONT", "DUP"));
    EXPECT_LT(SM.CompareStrWithBeginsBy("", "X"), 0);
    EXPECT_GT(SM.CompareStrWithBeginsBy("DUR", "DUPONT"), 0);
    EXPECT_TRUE(fTrace.Lines().empty());
}

// A plain TEST, since line typing does not depend on the separator.
TEST(IniLines, TypesSectionsKeysValues)
{
    // Spaces around a bracketed name are ignored, but an unclosed bracket is an error. Blank lines
    // and lines starting with ';' or an apostrophe are comments. Any '=' makes a key/value line,
    // even with an empty key. Text with neither brackets nor '=' is an error.
    const struct { const char* line; const char* type; } types[] = {
        {"  [Serveur]  ", "section"}, {"[Serveur", "error"}, {" ; note", "comment"}, {"", "comment"},
        {"' note", "comment"},        {"Port = 80", "keyvalue"}, {"=x", "keyvalue"}, {"abc", "error"},
        {"[]", "section"},
    };
    for (const auto& c : types)
        EXPECT_EQ(c.type, SM.IniLineGetType(c.line)) << c.line;
    // Spaces outside the brackets are dropped and those inside kept. The value is the text between
    // the first and second '=', and the key keeps its spaces.
    EXPECT_EQ("Serveur", SM.IniLineGetSection("  [Serveur]  "));
    EXPECT_EQ(" a b ", SM.IniLineGetSection("[ a b ]"));
    EXPECT_EQ("b", SM.IniLineGetValue("a=b=c"));
    EXPECT_EQ("", SM.IniLineGetValue("a="));
    EXPECT_EQ(" a ", SM.IniLineGetKey(" a =b"));
    EXPECT_EQ("", SM.IniLineGetKey("=x"));
}

} // namespace
