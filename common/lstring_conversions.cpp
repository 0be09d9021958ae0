// Text toolkit: numbers and dates read whatever their decimal mark, typed comparison
// for sorted indexes, and the INI line grammar. Parsing and formatting use
// from_chars/to_chars, never the process locale; the decimal mark is one setting.
#include "common/lstring_manager_unit.h"

#include "common/ltrace_unit.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {
// Value of an integer text of at most 18 bytes (fits in 64 bits), or false.
bool ParseInt64(const std::string& s, int64_t& v)
{
    const char* b = s.data();
    const char* e = b + s.size();
    const auto r = std::from_chars(b, e, v);
    // The whole text must be consumed, so "12a" and an empty text both fail.
    return r.ec == std::errc() && r.ptr == e;
}

// Value of a real whose decimal mark is `sep`.
double ParseReal(std::string s, char sep)
{
    // Only sep is rewritten to '.'. A text that from_chars cannot read leaves v at 0.0.
    for (char& c : s)
        if (c == sep)
            c = '.';
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

int Sign(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

// Days since 30 December 1899 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    // Years are counted from March so that the leap day ends the year. Example: 1970-01-01 gives y
    // = 1969, era 4, yoe 369, doy 306 and doe 135080, which is 0 Unix days and 25569 after the
    // offset.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569; // 1970-01-01 is day 25569 counted from 1899-12-30
}

int DaysInMonth(int64_t y, int64_t m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // This is the Gregorian rule: February 1900 has 28 days and February 2000 has 29. m must be
    // 1..12, and the callers check that before calling.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}
} // namespace

double TStringManager::MyStrToFloat(const std::string& TheStr) const
{
    // The text goes through the transform chosen by fDecimalSeparator. ParseReal then maps that
    // separator back to '.' for from_chars.
    const std::string text = fDecimalSeparator == ',' ? TransformePointEnVirgule(TheStr)
                                                      : TransformeVirguleEnPoint(TheStr);
    if (!IsAReal(text)) {
        M.Error("TStringManager.MyStrToFloat : " + text + " is not a real");
        return 0.0;
    }
    return ParseReal(text, fDecimalSeparator);
}

int32_t TStringManager::MyStrToInt(const std::string& TheStr) const
{
    int64_t v = 0;
    // Values outside the 32-bit range, such as "3000000000", also give 0 with the warning.
    if (IsAInteger(TheStr) && ParseInt64(TheStr, v) && v >= INT32_MIN && v <= INT32_MAX)
        return static_cast<int32_t>(v);
    M.Warning("TStringManager.MyStrToInt : " + TheStr + " is not an integer");
    return 0;
}

double TStringManager::MyStrToDate(const std::string& TheDate, const std::string& TheFormat) const
{
    auto part = [&](const char* marker, int32_t width) {
        const int32_t p = MyStrPos(marker, TheFormat);
        // A marker missing from TheFormat yields an empty part, which ParseInt64 rejects, so the
        // date is invalid.
        return p > 0 ? MyStrCopy(TheDate, p, p + width - 1) : std::string();
    };
    const std::string year = part("aaaa", 4), month = part("mm", 2), day = part("jj", 2);
    int64_t y = 0, m = 0, d = 0;
    const bool valid = IsAIntegerSerie(year) && IsAIntegerSerie(month) && IsAIntegerSerie(day) &&
                       ParseInt64(year, y) && ParseInt64(month, m) && ParseInt64(day, d) &&
                       y != 0 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
    if (!valid) {
        M.Error("erreur encodage date : ", TheDate);
        return 0.0;
    }
    // The result is a day count; year 1970, month 1, day 1 gives 25569.0.
    return static_cast<double>(DaysFromCivil(y, m, d));
}

std::string TStringManager::FormatRealString(const std::string& TheString, char Sep,
                                             int32_t NbDec) const
{
    std::string text = TheString;
    if (Sep == ',')
        text = TransformePointEnVirgule(text);
    else if (Sep == '.')
        text = TransformeVirguleEnPoint(text);
    // When the text is not a real, has no Sep, or already has NbDec or fewer decimals, it is
    // returned as transformed, without rounding. For example, "3.1" with NbDec 2 comes back
    // unchanged.
    if (!IsAReal(text) || text.find(Sep) == std::string::npos ||
        static_cast<int64_t>(GetField(text, 2, Sep).size()) <= NbDec)
        return text;
    const double scale = std::pow(10.0, NbDec);
    const double rounded = std::nearbyint(MyStrToFloat(text) * scale) / scale; // ties to even
    char buf[64];
    // Example: "3.14159" with Sep '.' and NbDec 2 scales to 314.159, rounds to 314 and prints
    // "3.14", with at most 15 significant digits. Very large or very small values may print with
    // an exponent.
    const auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::general, 15);
    std::string out(buf, r.ptr);
    // The printed '.' becomes fDecimalSeparator, whatever Sep was.
    for (char& c : out)
        if (c == '.')
            c = fDecimalSeparator;
    return out;
}

TTypedText TStringManager::MakeTypedText(const std::string& s) const
{
    TTypedText t;
    t.text = s;
    // The flags are set independently, so one text can be integer, real and date at once.
    // CompareTypedTexts tries them in that order.
    t.isInteger = IsAInteger(s) && ParseInt64(s, t.integer);
    t.isReal = IsAReal(s);
    if (t.isReal)
        t.real = ParseReal(TransformeVirguleEnPoint(s), '.');
    t.isDate = IsADate(s);
    if (t.isDate) {
        int64_t d = 0, m = 0, y = 0;
        // Day, month and year are read at the fixed offsets of a dd/mm/yyyy layout. dateValid
        // records whether they form a real calendar date.
        ParseInt64(s.substr(0, 2), d);
        ParseInt64(s.substr(3, 2), m);
        ParseInt64(s.substr(6, 4), y);
        t.dateValid = y != 0 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
        if (t.dateValid)
            t.date = static_cast<double>(DaysFromCivil(y, m, d));
    }
    using Recogniser = bool (TStringManager::*)(const std::string&) const;
    static const Recogniser documents[] = {
        &TStringManager::IsAAvoirNumber, &TStringManager::IsADevisNumber,
        &TStringManager::IsAFactureNumber, &TStringManager::IsAFactureFANumber,
        &TStringManager::IsAFactureScissionNumber,
    };
    for (size_t k = 0; k < std::size(documents); ++k)
        if ((this->*documents[k])(s))
            t.documents |= static_cast<uint8_t>(1u << k);
    if (t.documents)
        ParseInt64(s.substr(2), t.documentNumber);
    return t;
}

int32_t TStringManager::CompareTypedTexts(const TTypedText& a, const TTypedText& b) const
{
    if (a.text == b.text)
        return 0;
    // Example: "9" and "10" are both integers, so "9" sorts first, where byte order would put "10"
    // first.
    if (a.isInteger && b.isInteger)
        return a.integer > b.integer ? 1 : (a.integer < b.integer ? -1 : 0);
    if (a.isReal && b.isReal)
        return Sign(a.real, b.real);
    if (a.isDate && b.isDate) {
        // An impossible date reads as 0.0 and is reported at each comparison.
        const double x = a.dateValid ? a.date : MyStrToDate(a.text, "jj/mm/aaaa");
        const double y = b.dateValid ? b.date : MyStrToDate(b.text, "jj/mm/aaaa");
        return Sign(x, y);
    }
    for (unsigned k = 0; k < 5; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        // Two texts of the same document kind compare by number, and the lowest shared bit
        // decides.
        if ((a.documents & bit) && (b.documents & bit))
            return a.documentNumber > b.documentNumber ? 1 : (a.documentNumber < b.documentNumber ? -1 : 0);
    }
    // Otherwise bytes compare as unsigned, and the returned value is their difference, not just
    // its sign. When one text is a proper prefix of the other, the shorter sorts first through the
    // length difference.
    const size_t n = std::min(a.text.size(), b.text.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = static_cast<unsigned char>(a.text[i]);
        const int y = static_cast<unsigned char>(b.text[i]);
        if (x != y)
            return x - y;
    }
    return static_cast<int32_t>(a.text.size()) - static_cast<int32_t>(b.text.size());
}

int32_t TStringManager::CompareStringsWithTypeDetection(const std::string& St1,
                                                        const std::string& St2) const
{
    if (St1 == St2)
        return 0;
    return CompareTypedTexts(MakeTypedText(St1), MakeTypedText(St2));
}

int32_t TStringManager::CompareStrWithBeginsBy(const std::string& St1, const std::string& St2) const
{
    // Either text being a prefix of the other counts as equal, e.g. "ab" and "abc". DichotomicFind
    // bisects with this equality.
    if (BeginsBy(St1, St2) || BeginsBy(St2, St1))
        return 0;
    return CompareStringsWithTypeDetection(St1, St2);
}

std::string TStringManager::IniLineGetType(const std::string& St) const
{
    const std::string t = MonTrim(St, ' ');
    // The section test comes before the comment test, and both run on the space-trimmed line. An
    // empty line counts as a comment.
    if (BeginsBy(t, "[") && EndsBy(t, "]"))
        return "section";
    if (t.empty() || t[0] == '\'' || t[0] == ';')
        return "comment";
    // '=' is searched in the untrimmed line. A line such as "; a=1" has already been taken as a
    // comment above.
    if (St.find('=') != std::string::npos)
        return "keyvalue";
    return "error";
}

std::string TStringManager::IniLineGetSection(const std::string& St) const
{
    return MyStrCopy(St, MyStrPos("[", St) + 1, MyStrPos("]", St) - 1);
}

std::string TStringManager::IniLineGetKey(const std::string& St) const
{
    const size_t p = St.find('=');
    // Returns everything before the first '=', untrimmed; AnalyseStrings trims it.
    return p == std::string::npos ? std::string() : St.substr(0, p);
}

std::string TStringManager::IniLineGetValue(const std::string& St) const
{
    return GetField(St, 2, '=');
}
