// Field lists and string primitives: their edges are the wire format.
#include "common/lstring_manager_unit.h"
#include "common/ltrace_unit.h"

#include <gtest/gtest.h>

namespace {

// FieldCount gives the number of separators plus one for any non-empty line, so a trailing or lone
// separator adds an empty field ("a;;b;" gives 4). The empty line counts as zero fields, not one
// empty field. Other punctuation such as '.' is plain text here.
TEST(FieldCount, CountsSeparatorsPlusOneAndNothingForEmpty)
{
    const struct { const char* line; int32_t n; } cases[] = {
        {"", 0}, {"a", 1}, {";", 2}, {"a;;b;", 4}, {"a.b", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.n, SM.FieldCount(c.line, ';')) << c.line;
}

// Positions start at 1, which is the text before the first separator. A position below 1 or past
// the last field gives "", so an out-of-range request looks the same as a truly empty field such
// as position 2 of "a;;c".
TEST(GetField, PositionsAndEmptyFields)
{
    const struct { const char* line; int32_t pos; const char* want; } cases[] = {
        {"a;b;c", 2, "b"}, {"a;b;c", 1, "a"}, {"a;b;c", 3, "c"},
        {"a;b;c", 0, ""},  {"a;b;c", 4, ""},  {"a;b;c", -1, ""},
        {"a;;c", 2, ""},   {"", 1, ""},       {"a;", 2, ""},
        {";x", 2, "x"},    {"ab;cd", 2, "cd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, SM.GetField(c.line, c.pos, ';')) << c.line << " @" << c.pos;
}

TEST(GetFieldWithEscapeChars, EscapedSeparatorStaysWithItsBackslash)
{
    // The line is a, backslash, dot, b, dot, c. In the escape-aware lookup, the dot after the
    // backslash belongs to field 1, and the backslash stays in the returned text.
    const std::string line = "a\\.b.c";
    EXPECT_EQ("a\\.b", SM.GetFieldWithEscapeChars(line, 1, '.'));
    EXPECT_EQ("c", SM.GetFieldWithEscapeChars(line, 2, '.'));
    EXPECT_EQ("", SM.GetFieldWithEscapeChars(line, 3, '.'));
    // FieldCount and GetField ignore escapes, so they see three fields: "a\", "b" and "c".
    EXPECT_EQ(3, SM.FieldCount(line, '.'));
    EXPECT_EQ("b", SM.GetField(line, 2, '.'));
    // A separator in first position has no preceding byte and always separates.
    EXPECT_EQ("x", SM.GetFieldWithEscapeChars(".x", 2, '.'));
    // Only the one preceding byte counts: a doubled backslash still escapes.
    EXPECT_EQ("a\\\\.b", SM.GetFieldWithEscapeChars("a\\\\.b.c", 1, '.'));
}

// A match is an exact equality with a whole field, and the result is the one-based index of the
// first such field, or 0. An empty pattern only matches a field that is really empty, so "a;b"
// gives 0 but "a;" gives 2. FieldPos takes pattern and line in the opposite order and must agree
// on every case.
TEST(GetFieldIndex, FirstEqualFieldOrZero)
{
    const struct { const char* line; const char* pattern; int32_t want; } cases[] = {
        {"a;b;c", "c", 3}, {"a;b;c", "x", 0}, {"a;;c", "", 2},
        {"a;b", "", 0},    {"", "", 0},       {"ab;a", "a", 2},
        {"a;b;a", "a", 1}, {"a;", "", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, SM.GetFieldIndex(c.line, c.pattern, ';')) << c.line << "/" << c.pattern;
        EXPECT_EQ(c.want, SM.FieldPos(c.pattern, c.line, ';'));
    }
}

TEST(FieldsToStringList, SplitsIntoLinesOfNFields)
{
    // The list starts with a stale entry to show that each call replaces the whole content instead
    // of appending to it.
    std::vector<std::string> out{"stale"};
    // Five fields grouped two per line give "a;b" and "c;d", then the shorter remainder "e".
    SM.FieldsToStringList("a;b;c;d;e", ';', &out, 2);
    EXPECT_EQ((std::vector<std::string>{"a;b", "c;d", "e"}), out);
    SM.FieldsToStringList("a;b;", ';', &out, 1);
    EXPECT_EQ((std::vector<std::string>{"a", "b", ""}), out);
    // A group size of 0 gives one field per line, the same as 1.
    SM.FieldsToStringList("a;b", ';', &out, 0);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), out);
    // An empty line yields no entry at all, which matches FieldCount returning 0.
    SM.FieldsToStringList("", ';', &out, 1);
    EXPECT_TRUE(out.empty());
}

TEST(FieldsToStringList, AbsentListIsReportedAsError)
{
    // With no list to fill, the call reports an error through the global messenger M. The same
    // line reaches both the alert handler and the sink. Both are cleared before any assertion, so
    // M never keeps pointers to these locals after the test returns, even if ASSERT_FALSE leaves
    // early.
    TMemoryTraceSink sink;
    std::string alerted;
    M.SetSink(&sink);
    M.SetAlertHandler([&](const std::string& l) { alerted = l; });
    SM.FieldsToStringList("a;b", ';', nullptr, 1);
    M.SetSink(nullptr);
    M.SetAlertHandler(nullptr);
    EXPECT_EQ("TStringManager.FieldsToStringList:CREE LE STRINGLIST ABRUTI !! ", alerted);
    ASSERT_FALSE(sink.fLines.empty());
    EXPECT_EQ(alerted, sink.fLines.back());
}

TEST(StringListToFields, JoinsInOrder)
{
    // Joining and splitting are not exact inverses at the empty end. {} and {""} both give "",
    // which FieldCount reads as zero fields, while two empty strings give a single separator.
    EXPECT_EQ("", SM.StringListToFields({}, ';'));
    EXPECT_EQ("", SM.StringListToFields({""}, ';'));
    EXPECT_EQ(";", SM.StringListToFields({"", ""}, ';'));
    EXPECT_EQ("a;b;c", SM.StringListToFields({"a", "b", "c"}, ';'));
}

TEST(FieldOperations, FilterDeduplicateDropEmpties)
{
    // Every call runs while the array is built, before any comparison. FilterFieldsAnd keeps the
    // fields of the first list that occur in the second, in their order and with duplicates, and
    // drops empty ones. FieldsSupprimerDoublons sorts the fields as text ("10" before "9", the
    // empty field first). It treats case variants as duplicates and keeps the spelling seen first.
    // FieldsSupprimerVides removes every empty field.
    const struct { const char* what; std::string got; const char* want; } cases[] = {
        {"and", SM.FilterFieldsAnd("3;1;2;1", "1;2", ';'), "1;2;1"},
        {"and none", SM.FilterFieldsAnd("3;4", "1;2", ';'), ""},
        {"and empty ends", SM.FilterFieldsAnd(";1;", "1;;2", ';'), "1"},
        {"dedup", SM.FieldsSupprimerDoublons("3;1;3;2", ';'), "1;2;3"},
        {"dedup case", SM.FieldsSupprimerDoublons("b;A;a", ';'), "A;b"},
        {"dedup textual", SM.FieldsSupprimerDoublons("10;9;10", ';'), "10;9"},
        {"dedup empty first", SM.FieldsSupprimerDoublons("b;;a", ';'), ";a;b"},
        {"dedup none", SM.FieldsSupprimerDoublons("", ';'), ""},
        {"dedup mail", SM.FieldsSupprimerDoublons("x@a.fr;X@A.FR;b@a.fr", ';'), "b@a.fr;x@a.fr"},
        {"vides", SM.FieldsSupprimerVides(";a;;b;", ';'), "a;b"},
        {"vides only", SM.FieldsSupprimerVides(";;", ';'), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, c.got) << c.what;
}

TEST(FindFirstMissingInteger, ComparesAsText)
{
    // The answer is the smallest n ≥ 1 whose decimal text is not a field of the list. "01" is not
    // the text "1", so "01;2" gives 1. Order and repeats do not matter: "3;2;1" gives 4 and
    // "1;1;1" gives 2.
    const struct { const char* list; int32_t want; } cases[] = {
        {"1;2;4", 3}, {"1;2;3", 4}, {"", 1}, {"2;3", 1}, {"1;1;1", 2}, {"01;2", 1}, {"3;2;1", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, SM.FindFirstMissingInteger(c.list)) << c.list;
}

TEST(StringPrimitives, PositionsCopiesAndReplacements)
{
    // MyStrPos takes the needle first and returns a one-based position: "bc" in "abcbc" is 2. It
    // returns 0 for no match, an empty needle or an empty text.
    EXPECT_EQ(2, SM.MyStrPos("bc", "abcbc"));
    EXPECT_EQ(0, SM.MyStrPos("", "abc"));
    EXPECT_EQ(0, SM.MyStrPos("a", ""));
    EXPECT_EQ(0, SM.MyStrPos("x", "abc"));

    // Bounds are one-based and inclusive, so 2..4 of "abcdef" is "bcd". A start of 0 acts as 1,
    // and an end past the length is cut back (5..99 gives "ef"). A reversed range, an all-negative
    // range or one starting past the end gives "".
    const struct { int32_t from, to; const char* want; } copies[] = {
        {2, 4, "bcd"}, {0, 2, "ab"}, {5, 99, "ef"}, {4, 2, ""}, {-5, -1, ""}, {7, 9, ""}, {3, 3, "c"},
    };
    for (const auto& c : copies)
        EXPECT_EQ(c.want, SM.MyStrCopy("abcdef", c.from, c.to)) << c.from << ".." << c.to;
    EXPECT_EQ("", SM.MyStrCopy("", 1, 3));

    // The scan goes left to right without overlap and never rescans inserted text. In "aaa", only
    // the first "aa" is replaced, giving "a" followed by the last "a". An empty search string
    // leaves the text unchanged.
    EXPECT_EQ("aa", SM.MyReplace("aaa", "aa", "a"));
    EXPECT_EQ("a-b-", SM.MyReplace("a--b--", "--", "-"));
    EXPECT_EQ("src", SM.MyReplace("src", "", "x"));
    EXPECT_EQ("xbxb", SM.MyReplace("abab", "a", "x"));
    EXPECT_EQ("aaaa", SM.MyReplace("aa", "a", "aa")); // replaced text is not searched again

    // Each run of spaces becomes one space, but neither end is trimmed.
    EXPECT_EQ("a b ", SM.RemoveMultiSpaces("a   b  "));
    EXPECT_EQ(" a", SM.RemoveMultiSpaces("   a"));
    // Each backslash-n pair becomes CR LF. A lone trailing backslash is kept.
    EXPECT_EQ("x\r\ny\\", SM.SlashNToCR("x\\ny\\"));
}

TEST(StringPrimitives, TrimBeginsEndsInvert)
{
    // Only the given character is stripped, and only at both ends; inner ones stay. A string made
    // only of that character becomes empty.
    EXPECT_EQ("a;b", SM.MonTrim(";;a;b;;", ';'));
    EXPECT_EQ("", SM.MonTrim(";;;", ';'));
    EXPECT_EQ("", SM.MonTrim("", ';'));
    EXPECT_EQ("a b", SM.MonTrim("  a b ", ' '));

    // An empty prefix or suffix never matches, not even on an empty string, and an affix longer
    // than the string never matches.
    EXPECT_FALSE(SM.BeginsBy("abc", ""));
    EXPECT_FALSE(SM.BeginsBy("", ""));
    EXPECT_FALSE(SM.BeginsBy("ab", "abc"));
    EXPECT_TRUE(SM.BeginsBy("abc", "ab"));
    EXPECT_TRUE(SM.BeginsBy("abc", "abc"));
    EXPECT_TRUE(SM.EndsBy("abc", "bc"));
    EXPECT_FALSE(SM.EndsBy("abc", "ab"));
    EXPECT_FALSE(SM.EndsBy("abc", ""));
    EXPECT_EQ("cba", SM.InvertString("abc"));
    // The reversal is byte by byte, so a two-byte sequence comes out with its two bytes swapped,
    // ahead of "a".
    EXPECT_EQ("\xA9\xC3" "a", SM.InvertString("a\xC3\xA9"));
}

TEST(StringPrimitives, EscapeTruncateRemove)
{
    // A backslash is inserted before each character of the given set. UnescapeChars with the same
    // set removes them again.
    EXPECT_EQ("a\\.b\\=c", SM.EscapeChars("a.b=c", ".-="));
    EXPECT_EQ("a.b=c", SM.UnescapeChars("a\\.b\\=c", ".-="));
    // Characters outside the set, including existing backslashes, are copied unchanged.
    EXPECT_EQ("ST\\-LOUIS\\\\", SM.EscapeChars("ST-LOUIS\\\\", ".-="));

    // At most max bytes are kept, and the suffix is added only when something was cut, so "abc" at
    // 3 is unchanged. A max of 0 on "abc", or any negative max, yields only the suffix; the empty
    // string stays empty only at max 0.
    const struct { const char* s; int32_t max; const char* want; } truncs[] = {
        {"abcdef", 3, "abc.."}, {"abc", 3, "abc"}, {"abc", 0, ".."},
        {"", 0, ""},            {"", -1, ".."},    {"abc", -2, ".."},
    };
    for (const auto& c : truncs)
        EXPECT_EQ(c.want, SM.TruncateString(c.s, c.max, "..")) << c.s << "/" << c.max;

    // The count is clamped: removing more than the length gives "", and a negative count removes
    // nothing.
    EXPECT_EQ("abcd", SM.RemoveCharsFromEnd("abcdef", 2));
    EXPECT_EQ("", SM.RemoveCharsFromEnd("abcdef", 10));
    EXPECT_EQ("", SM.RemoveCharsFromEnd("abcdef", 6));
    EXPECT_EQ("abcdef", SM.RemoveCharsFromEnd("abcdef", -3));
}

} // namespace
