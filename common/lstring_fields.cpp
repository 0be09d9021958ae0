// Text toolkit: field lists and byte-string primitives. These define the wire format,
// so each follows its documented edge behaviour to the byte.
#include "common/lstring_manager_unit.h"

#include "common/ltrace_unit.h"

#include <algorithm>

namespace {
// ASCII case folding to upper case, byte-wise, for the case-blind sort.
int CompareTextNoCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only ASCII a to z are folded; every other byte, including each byte of a UTF-8 sequence,
        // compares by its unsigned value, so bytes 0x80 and above sort after all ASCII letters.
        if (x >= 'a' && x <= 'z')
            x -= 32;
        if (y >= 'a' && y <= 'z')
            y -= 32;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter sorts first: "ab" before "ABC".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Splits into fields; '' has none.
std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    // An empty text yields no fields, while ";" yields two empty ones and "a;" yields "a" and "".
    if (s.empty())
        return out;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        if (p == std::string::npos) {
            out.emplace_back(s, start);
            return out;
        }
        out.emplace_back(s, start, p - start);
        start = p + 1;
    }
}
} // namespace

int32_t TStringManager::FieldCount(const std::string& Line, char Sep) const
{
    // Agrees with Split: ";" counts 2 and "a" counts 1.
    if (Line.empty())
        return 0;
    return 1 + static_cast<int32_t>(std::count(Line.begin(), Line.end(), Sep));
}

std::string TStringManager::GetField(const std::string& Line, int32_t Pos, char Sep) const
{
    // Skips Pos-1 separators; if the line runs out of separators first, the field does not exist.
    if (Pos <= 0)
        return "";
    size_t start = 0;
    for (int32_t k = 1; k < Pos; ++k) {
        const size_t p = Line.find(Sep, start);
        if (p == std::string::npos)
            return "";
        start = p + 1;
    }
    // A start at the end means the field follows a trailing Sep, e.g. Pos 2 of "a;"; that field is
    // empty, as is one between two adjacent Sep bytes.
    if (start >= Line.size())
        return "";
    const size_t end = Line.find(Sep, start);
    // e.g. "a;bc;d" with Pos 2: start 2, end 4, so "bc".
    return Line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TStringManager::GetFieldWithEscapeChars(const std::string& Line, int32_t Pos,
                                                    char Sep) const
{
    if (Pos <= 0)
        return "";
    std::string result;
    int32_t field = 1;
    for (size_t i = 0; i < Line.size(); ++i) {
        const char c = Line[i];
        // Only the one preceding byte is looked at, so "a\;b;c" with Sep ';' has field 1 "a\;b"
        // and field 2 "c"; an escaped Sep stays in the result with its backslash.
        const bool separates = c == Sep && !(i > 0 && Line[i - 1] == '\\');
        if (separates) {
            ++field;
            // Stops at the separator that ends field Pos; bytes before field Pos belong to earlier
            // fields and are skipped.
            if (field > Pos)
                break;
        } else if (field == Pos) {
            result.push_back(c);
        }
    }
    return result;
}

int32_t TStringManager::GetFieldIndex(const std::string& Line, const std::string& Pattern,
                                      char Sep) const
{
    // An empty line has no fields, so even an empty Pattern gives 0 here; on a non-empty line an
    // empty Pattern matches the first empty field, e.g. 2 for "a;;b".
    if (Line.empty())
        return 0;
    int32_t index = 1;
    size_t start = 0;
    for (;;) {
        const size_t p = Line.find(Sep, start);
        const size_t len = (p == std::string::npos ? Line.size() : p) - start;
        // Comparing the length first makes the match exact, so "ab" does not match the field
        // "abc".
        if (len == Pattern.size() && Line.compare(start, len, Pattern) == 0)
            return index;
        if (p == std::string::npos)
            return 0;
        start = p + 1;
        ++index;
    }
}

int32_t TStringManager::FieldPos(const std::string& aPattern, const std::string& aStr,
                                 char Sep) const
{
    return GetFieldIndex(aStr, aPattern, Sep);
}

void TStringManager::FieldsToStringList(const std::string& aStr, char aSep,
                                        std::vector<std::string>* TheResult,
                                        int32_t NbFieldsParLigne) const
{
    // A null output gets an error call and nothing is filled.
    if (!TheResult) {
        M.Error("TStringManager.FieldsToStringList:CREE LE STRINGLIST ABRUTI !! ");
        return;
    }
    // Previous contents are dropped even when aStr is empty.
    TheResult->clear();
    if (aStr.empty())
        return;
    std::string line;
    int32_t count = 0;
    for (const char c : aStr) {
        if (c == aSep) {
            ++count;
            // The first NbFieldsParLigne-1 separators of a line stay inside it; the next one ends
            // the line and is dropped. With 2, "a;b;c;d;e" gives "a;b", "c;d", "e"; a value of 1
            // or less puts each field on its own line.
            if (count < NbFieldsParLigne) {
                line.push_back(c);
            } else {
                TheResult->push_back(std::move(line));
                line.clear();
                count = 0;
            }
        } else {
            line.push_back(c);
        }
    }
    // The last line, empty when aStr ends with aSep, is always appended, so a non-empty aStr gives
    // at least one line.
    TheResult->push_back(std::move(line));
}

std::string TStringManager::StringListToFields(const std::vector<std::string>& TheStrLst,
                                               char aSep) const
{
    std::string out;
    // Separators go only between items, so a list holding one empty string also gives ''.
    for (size_t i = 0; i < TheStrLst.size(); ++i) {
        if (i)
            out.push_back(aSep);
        out += TheStrLst[i];
    }
    return out;
}

std::string TStringManager::FilterFieldsAnd(const std::string& aStr1, const std::string& aStr2,
                                            char Sep) const
{
    std::string out;
    // Each field of aStr1 is looked up as a whole field of aStr2, and duplicates in aStr1 are all
    // kept: "a;b;c" against "c;a" builds "a;c;", which trimming turns into "a;c".
    for (const auto& f : Split(aStr1, Sep)) {
        if (FieldPos(f, aStr2, Sep) > 0)
            out.append(f).push_back(Sep);
    }
    // Trimming removes the Sep added after each kept field, and also any kept empty fields at
    // either end.
    return MonTrim(out, Sep);
}

std::string TStringManager::FieldsSupprimerDoublons(const std::string& aStr, char Sep) const
{
    std::vector<std::string> fields;
    // A count of 1 puts every field, empty ones included, in its own entry.
    FieldsToStringList(aStr, Sep, &fields, 1);
    std::vector<std::string> sorted;
    for (auto& f : fields) {
        // sorted stays ordered case-blind, so lower_bound gives both the insertion point and any
        // equal entry; "b;A;a" gives "A;b", the later "a" being dropped as equal to "A".
        auto it = std::lower_bound(sorted.begin(), sorted.end(), f,
                                   [](const std::string& a, const std::string& b) {
                                       return CompareTextNoCase(a, b) < 0;
                                   });
        if (it != sorted.end() && CompareTextNoCase(*it, f) == 0)
            continue;
        sorted.insert(it, std::move(f));
    }
    return StringListToFields(sorted, Sep);
}

std::string TStringManager::FieldsSupprimerVides(const std::string& aStr, char Sep) const
{
    std::vector<std::string> kept;
    // "a;;b;" gives "a;b"; '' has no fields and gives ''.
    for (auto& f : Split(aStr, Sep))
        if (!f.empty())
            kept.push_back(std::move(f));
    return StringListToFields(kept, Sep);
}

int32_t TStringManager::FindFirstMissingInteger(const std::string& aIntList) const
{
    // Only 1..count need checking, since count fields hold at most count of them, so the answer is
    // at most count + 1: "1;3" gives 2, "1;2" gives 3, '' gives 1.
    const int32_t count = FieldCount(aIntList, ';');
    int32_t i = 1;
    // Texts are matched exactly, so the field "01" does not count as 1.
    while (i <= count && GetFieldIndex(aIntList, std::to_string(i), ';') > 0)
        ++i;
    return i;
}

int32_t TStringManager::MyStrPos(const std::string& SSch, const std::string& Ch) const
{
    if (SSch.empty() || Ch.empty())
        return 0;
    const size_t p = Ch.find(SSch);
    // The 0-based find offset becomes a 1-based position: "b" in "abc" gives 2.
    return p == std::string::npos ? 0 : static_cast<int32_t>(p) + 1;
}

std::string TStringManager::MyStrCopy(const std::string& Source, int32_t FromPos,
                                      int32_t ToPos) const
{
    const int64_t len = static_cast<int64_t>(Source.size());
    // 64-bit bounds keep the clamping from overflowing. "abcdef" with 0..3 gives "abc", with 5..10
    // gives "ef"; from after to gives ''.
    const int64_t from = std::max<int64_t>(FromPos, 1);
    const int64_t to = std::min<int64_t>(ToPos, len);
    if (Source.empty() || from > to)
        return "";
    return Source.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

std::string TStringManager::MyReplace(const std::string& TheSource,
                                      const std::string& ReplaceWhat,
                                      const std::string& ReplaceWith) const
{
    if (ReplaceWhat.empty())
        return TheSource;
    std::string out;
    size_t start = 0;
    for (;;) {
        // Search resumes after the previous match, so matches never overlap and inserted text is
        // never searched: "aaa" with "aa" to "b" gives "ba".
        const size_t p = TheSource.find(ReplaceWhat, start);
        if (p == std::string::npos)
            break;
        out.append(TheSource, start, p - start).append(ReplaceWith);
        start = p + ReplaceWhat.size();
    }
    out.append(TheSource, start, std::string::npos);
    return out;
}

std::string TStringManager::RemoveMultiSpaces(const std::string& aPattern) const
{
    std::string out;
    out.reserve(aPattern.size());
    // A space is dropped only when the last kept byte is a space, so leading and trailing runs
    // shrink to one space rather than vanishing.
    for (const char c : aPattern)
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out.push_back(c);
    return out;
}

std::string TStringManager::SlashNToCR(const std::string& aString) const
{
    return MyReplace(aString, "\\n", "\r\n");
}

std::string TStringManager::MonTrim(const std::string& Line, char Sep) const
{
    // A line that is empty or made only of Sep bytes gives ''; ";a;b;;" gives "a;b".
    const size_t first = Line.find_first_not_of(Sep);
    if (first == std::string::npos)
        return "";
    const size_t last = Line.find_last_not_of(Sep);
    return Line.substr(first, last - first + 1);
}

bool TStringManager::BeginsBy(const std::string& Line, const std::string& Pattern) const
{
    // An empty Pattern counts as no prefix, so BeginsBy and EndsBy are false for it.
    return !Line.empty() && !Pattern.empty() && Line.size() >= Pattern.size() &&
           Line.compare(0, Pattern.size(), Pattern) == 0;
}

bool TStringManager::EndsBy(const std::string& Line, const std::string& Pattern) const
{
    // Reversing both texts turns the suffix test into the prefix test, with the same rules for
    // empty texts.
    return BeginsBy(InvertString(Line), InvertString(Pattern));
}

std::string TStringManager::InvertString(const std::string& aStr) const
{
    return std::string(aStr.rbegin(), aStr.rend());
}

std::string TStringManager::EscapeChars(const std::string& aStr,
                                        const std::string& TheChars) const
{
    std::string out = aStr;
    // Each byte of TheChars works on the result of the previous one, so a backslash listed after
    // other bytes also doubles the backslashes already inserted.
    for (const char c : TheChars)
        out = MyReplace(out, std::string(1, c), std::string("\\") + c);
    return out;
}

std::string TStringManager::UnescapeChars(const std::string& aStr,
                                          const std::string& TheChars) const
{
    std::string out = aStr;
    // Each backslash-plus-byte pair becomes the byte, one byte of TheChars at a time over the
    // previous result.
    for (const char c : TheChars)
        out = MyReplace(out, std::string("\\") + c, std::string(1, c));
    return out;
}

std::string TStringManager::TruncateString(const std::string& aStr, int32_t MaxSize,
                                           const std::string& Complement) const
{
    // Compared in 64 bits, so a negative MaxSize makes every text too long and the result is
    // Complement alone. "abcdef", 3, "..." gives "abc...", longer than MaxSize by Complement's
    // size.
    if (static_cast<int64_t>(aStr.size()) <= MaxSize)
        return aStr;
    return aStr.substr(0, static_cast<size_t>(std::max<int32_t>(MaxSize, 0))) + Complement;
}

std::string TStringManager::RemoveCharsFromEnd(const std::string& aStr,
                                               int32_t HowMuchCharToRemove) const
{
    // Clamping makes a negative count remove nothing and a count beyond the length give ''.
    const size_t n = static_cast<size_t>(
        std::clamp<int64_t>(HowMuchCharToRemove, 0, static_cast<int64_t>(aStr.size())));
    return aStr.substr(0, aStr.size() - n);
}
