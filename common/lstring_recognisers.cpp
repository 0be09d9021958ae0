// Text toolkit: value recognisers. Each pattern is compiled on first use and kept for
// the life of the process.
#include "common/lstring_manager_unit.h"

#include "common/lregex.h"

#include <memory>

namespace {
// One lazily compiled pattern slot.
bool MatchSlot(std::unique_ptr<TRegex>& slot, const char* pattern, const std::string& s)
{
    // The pattern is compiled on the first call for a slot and reused after; later calls do not
    // look at their pattern argument.
    if (!slot)
        slot = std::make_unique<TRegex>(pattern);
    return slot->Search(s);
}

// These slots live at namespace scope, so every TStringManager object shares them.
std::unique_ptr<TRegex> DateRegExp, RealRegExp, IntegerRegExp, IntegerSerieRegExp,
    EmailAddressRegExp, TelephoneRegExp, BooleanRegExp, FactureRegExp, FactureFARegExp,
    FactureScissionRegExp, AvoirRegExp, DevisRegExp, DevisDERegExp, SocieteRegExp, ContactRegExp,
    IDCEERegExp;

// Any byte up to space counts as white, control bytes included; the unsigned cast keeps bytes 0x80
// and above out.
bool IsWhite(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Digits of a CIP code of n digits, surrounding white space removed, or false.
bool CipCheck(const std::string& St, size_t n)
{
    size_t b = 0, e = St.size();
    while (b < e && IsWhite(St[b]))
        ++b;
    while (e > b && IsWhite(St[e - 1]))
        --e;
    // The length is checked after trimming, before any digit is read.
    if (e - b != n)
        return false;
    int sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = St[b + i];
        if (c < '0' || c > '9')
            return false;
        // Every digit but the last is weighted by its 0-based index plus 2: "1234562" sums
        // 2+6+12+20+30+42 = 112, and 112 % 11 = 2 matches the last digit, while "1234567" fails.
        if (i + 1 < n)
            sum += static_cast<int>(i + 2) * (c - '0');
    }
    return (sum % 11) % 10 == St[b + n - 1] - '0';
}
} // namespace

bool TStringManager::IsADate(const std::string& s) const
{
    // Checks shape only: "39/19/1000" passes.
    return MatchSlot(DateRegExp, "^[0-3][0-9]/[0-1][0-9]/[1-2][0-9]{3}$", s);
}
bool TStringManager::IsAReal(const std::string& s) const
{
    // Either "." or "," is the mark; "01", "-0", "1." and ".5" are rejected, "-0,5" is accepted.
    return MatchSlot(RealRegExp, "^-?0[\\.\\,][0-9]+$|^0$|^-?[1-9][0-9]*([\\.\\,][0-9]+)?$", s);
}
bool TStringManager::IsAInteger(const std::string& s) const
{
    // The length test runs first and caps the text at 18 bytes, sign included.
    return s.size() <= 18 && MatchSlot(IntegerRegExp, "^0$|^-?[1-9][0-9]*$", s);
}
bool TStringManager::IsAIntegerSerie(const std::string& s) const
{
    return MatchSlot(IntegerSerieRegExp, "^[0-9]+$", s);
}
bool TStringManager::IsAnEmailAddress(const std::string& s) const
{
    // Only lower-case letters are allowed, so an address with capitals is rejected.
    return MatchSlot(EmailAddressRegExp, "^[a-z0-9._-]+@[a-z0-9._-]{2,}\\.[a-z]{2,4}$", s);
}
bool TStringManager::IsATelephoneNumber(const std::string& s) const
{
    // Six bytes of space, dot or digit must follow the optional "+", so six spaces alone also
    // pass.
    return MatchSlot(TelephoneRegExp, "^\\+?[ \\.0-9]{6}[ \\.0-9]*$", s);
}
bool TStringManager::IsAFactureNumber(const std::string& s) const
{
    return MatchSlot(FactureRegExp, "^FA[1-9][0-9]{4}$", s);
}
bool TStringManager::IsAFactureFANumber(const std::string& s) const
{
    return MatchSlot(FactureFARegExp, "^FA0[0-9]{5}$", s);
}
bool TStringManager::IsAFactureScissionNumber(const std::string& s) const
{
    // Accepts "FA" plus six digits, or "FA0" plus six digits.
    return MatchSlot(FactureScissionRegExp, "^FA0?[0-9]{6}$", s);
}
bool TStringManager::IsAAvoirNumber(const std::string& s) const
{
    return MatchSlot(AvoirRegExp, "^AV[0-9]{3}[0-9]?$", s);
}
bool TStringManager::IsADevisNumber(const std::string& s) const
{
    return MatchSlot(DevisRegExp, "^DE[0-9]{4}[0-9]?$", s);
}
bool TStringManager::IsADevisDENumber(const std::string& s) const
{
    return MatchSlot(DevisDERegExp, "^DE0[0-9]{5}$", s);
}
bool TStringManager::IsABoolean(const std::string& s) const
{
    return MatchSlot(BooleanRegExp, "^true$|^false$", s);
}
bool TStringManager::IsACorrectSocieteName(const std::string& s) const
{
    return MatchSlot(SocieteRegExp, "^[ A-Z0-9\\-\\.']{4}[ A-Z0-9\\-\\.']*$", s);
}
bool TStringManager::IsACorrectContactName(const std::string& s) const
{
    // Unlike company names, the first four bytes may not be digits.
    return MatchSlot(ContactRegExp, "^[ A-Z\\-\\.']{4}[ A-Z0-9\\-\\.']*$", s);
}
bool TStringManager::IsACorrectIDCEE(const std::string& s) const
{
    return MatchSlot(IDCEERegExp, "^[A-Z]{2}[0-9]{11}$", s);
}
bool TStringManager::IsACIP7(const std::string& St) const { return CipCheck(St, 7); }
bool TStringManager::IsACIP13(const std::string& St) const { return CipCheck(St, 13); }
bool TStringManager::IsACIP(const std::string& St) const { return IsACIP7(St) || IsACIP13(St); }

bool TStringManager::IsAClientNumber(const std::string& s) const
{
    // Only spaces are trimmed here, not the other white bytes that CIP codes ignore.
    const std::string t = MonTrim(s, ' ');
    return t.size() == 4 && IsAIntegerSerie(t);
}

bool TStringManager::IsAEcheance(const std::string& s) const
{
    return s == "comptant" || s == "30jours";
}

bool TStringManager::RegexMatch(const std::string& Regex, const std::string& Subject) const
{
    // Compiled on every call, unlike the cached recognisers above.
    const TRegex re(Regex);
    return re.Search(Subject);
}
