// Text toolkit: CheckType over the 83 kinds, and the reference tables it looks values up
// in, loaded on first use from ./Data and kept.
#include "common/lstring_manager_unit.h"

#include "common/ldatabase_unit.h"
#include "common/ltrace_unit.h"

#include <charconv>

namespace {
// s upper-cased (ASCII letters only) with every expression character escaped, so that
// it matches itself literally.
std::string LiteralUpperPattern(const std::string& s)
{
    // The pattern is anchored at both ends, so only a whole stored value can match and not one
    // that merely contains the text. For example "a.b" gives "^A\.B$".
    std::string out = "^";
    for (char c : s) {
        // Only ASCII a to z are shifted by 32 to upper case; accented and other bytes pass through
        // unchanged.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos)
            out.push_back('\\');
        out.push_back(c);
    }
    return out + "$";
}

// Sign of an integer text (at most 18 bytes, so it fits in 64 bits): the exact value
// decides, whatever its size.
int64_t IntegerValue(const std::string& s)
{
    // v starts at 0 because from_chars leaves it untouched when it cannot read a number at the
    // start of the text.
    int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
} // namespace

// The table is opened on first use and stored in the caller's slot, so later calls reuse it. The
// text is upper-cased and matched literally as a regular expression. Any number of matching
// records counts as found, including duplicates.
bool TStringManager::LookUp(std::unique_ptr<TMyDatabase>& slot, const char* file, const char* field,
                            const std::string& s)
{
    if (!slot)
        slot = std::make_unique<TMyDatabase>(file);
    slot->Query(field, LiteralUpperPattern(s), qmRegExp);
    return slot->QueryGetResultCount() >= 1;
}

std::string TStringManager::CodePaysChronopostToPays(const std::string& aCodePays)
{
    // The table is opened on first use and kept for every later call.
    if (!GlobDBCodesPaysChrono)
        GlobDBCodesPaysChrono = std::make_unique<TMyDatabase>("./Data/CodesPaysChronopost.db");
    GlobDBCodesPaysChrono->Query("Code", aCodePays, qmExact);
    // Exactly one record must match. Both zero matches and several matches trace an error and
    // return an empty string.
    if (GlobDBCodesPaysChrono->QueryGetResultCount() == 1)
        return GlobDBCodesPaysChrono->QueryGetResultString("Pays", 0);
    M.Error("Mauvais code Pays : ", aCodePays);
    return "";
}

bool TStringManager::CheckType(const std::string& aStr, TTypesSimples aType)
{
    // Every kind is tested on the text with surrounding spaces trimmed, so " 12 " counts as an
    // integer.
    const std::string s = MonTrim(aStr, ' ');
    const bool empty = s.empty();
    // Composite kinds re-enter CheckType on the trimmed text, so they follow exactly the same
    // rules as the simple kinds they combine.
    auto is = [&](TTypesSimples k) { return CheckType(s, k); };
    // The conversion is only reached after IsAReal has passed, because each use sits on the right
    // of &&.
    auto real = [&] { return MyStrToFloat(s); };
    switch (aType) {
    case tsUndefined: return false;
    case tsEmpty: return empty;
    case tsNotEmpty: return !empty;
    case tsDefault: return true;
    case tsInteger: return IsAInteger(s);
    case tsNotInteger:
        if (BeginsBy(s, "654"))
            M.Mess("mlkjh");
        return !IsAInteger(s);
    case tsReal: return IsAReal(s);
    case tsNotReal: return !IsAReal(s);
    case tsBoolean: return IsABoolean(s);
    case tsString: return true;
    // Zero passes both the positive kind and the negative kind, because their tests are >= 0 and
    // <= 0. For example "0" is accepted by both.
    case tsPositiveInteger: return IsAInteger(s) && IntegerValue(s) >= 0;
    case tsStrictlyPositiveInteger: return IsAInteger(s) && IntegerValue(s) > 0;
    case tsNegativeInteger: return IsAInteger(s) && IntegerValue(s) <= 0;
    case tsIntegerOrEmpty: return IsAInteger(s) || empty;
    case tsIntegerSerie: return IsAIntegerSerie(s);
    case tsNotIntegerSerie: return !IsAIntegerSerie(s);
    case tsNotIntegerNotEmpty: return is(tsNotInteger) && is(tsNotEmpty);
    case tsNegativeIntegerOrEmpty: return is(tsNegativeInteger) || is(tsEmpty);
    case tsPositiveReal: return IsAReal(s) && real() >= 0.0;
    case tsPositiveRealOrEmpty: return is(tsEmpty) || is(tsPositiveReal);
    case tsStrictlyPositiveReal: return IsAReal(s) && real() > 0.0;
    case tsPseudoReal:
        // Also accepts an integer followed by the decimal separator. With ',' as separator, "12,"
        // is cut to "12", which is an integer, so it passes. The empty check comes first so that
        // back() is never called on empty text.
        return IsAReal(s) || (!empty && s.back() == fDecimalSeparator && IsAInteger(s.substr(0, s.size() - 1)));
    case tsPseudoRealOrEmpty: return is(tsPseudoReal) || empty;
    case tsRealBetterThanOne: return IsAReal(s) && real() >= 1.0;
    case tsNegativeReal: return IsAReal(s) && real() <= 0.0;
    case tsStrictlyNegativeReal: return IsAReal(s) && real() < 0.0;
    // The text is compared as written, so "00" and "0,0" are neither zero here nor under
    // tsNotZero. Empty text counts as not zero.
    case tsZeroOrEmpty: return s == "0" || empty;
    case tsNotZero: return s != "0";
    case tsNegativeRealOrNotReal: return is(tsNegativeReal) || is(tsNotReal);
    // Text that is not a real at all also passes, because only tsRealBetterThanOne is negated.
    case tsRealNotBetterThanOne: return !is(tsRealBetterThanOne);
    case tsPhoneNumberOrEmpty: return IsATelephoneNumber(s) || empty;
    case tsNotPhoneNumber: return !IsATelephoneNumber(s);
    case tsNotPhoneNumberNotEmpty: return !IsATelephoneNumber(s) && !empty;
    case tsEmailOrEmpty: return IsAnEmailAddress(s) || empty;
    case tsNotEmailNotEmpty: return !IsAnEmailAddress(s) && !empty;
    case tsCountryName: return LookUp(GlobDBPays, "./Data/Pays.db", "Nom Pays", s);
    case tsCountryNameOrEmpty: return is(tsCountryName) || is(tsEmpty);
    // True only when the text is neither a listed country nor empty.
    case tsNotCountryNameNotEmpty: return !is(tsCountryNameOrEmpty);
    case tsNotCountryName: return !is(tsCountryName);
    case tsPaysWithFCFA: return LookUp(GlobDBPaysWithFCFA, "./Data/PaysFCFA.db", "Nom Pays", s);
    // The text must be an integer series of exactly four bytes, for example "0042". Both "42" and
    // "00042" fail.
    case tsClientCode: return IsAIntegerSerie(s) && s.size() == 4;
    case tsNotClientCode: return !is(tsClientCode);
    case tsNotClientCodeNotEmpty: return !is(tsClientCode) && is(tsNotEmpty);
    case tsClientCodeOrEmpty: return is(tsClientCode) || is(tsEmpty);
    case tsDate: return IsADate(s);
    case tsNotDate: return !IsADate(s);
    case tsCIP: return IsACIP(s);
    case tsNotCIP: return !IsACIP(s);
    case tsCIPNotPsy: return is(tsCIP) && !is(tsPsychotrope);
    case tsNotCIPNotEmpty: return !is(tsCIP) && is(tsNotEmpty);
    case tsNotCIPOrPsy: return !is(tsCIP) || is(tsPsychotrope);
    case tsPsychotrope: return LookUp(GlobDBPsychotropes, "./Data/Psychotropes.db", "Cip", s);
    case tsStupefiant: return LookUp(GlobDBStupefiants, "./Data/Stupefiants.db", "Cip", s);
    case tsStupefiantOrEmpty: return is(tsStupefiant) || is(tsEmpty);
    // Text that is a CIP, or empty, passes only if it is found among the psychotropes. Any other
    // text passes.
    case tsNotCIPNotEmptyOrPsy: return (is(tsCIP) || is(tsEmpty)) ? is(tsPsychotrope) : true;
    // Any CIP whose first character is not '3'.
    case tsPara: return is(tsCIP) && s[0] != '3';
    case tsFactureNumber: return IsAFactureNumber(s);
    case tsFactureAllTypesNumber:
        return IsAFactureNumber(s) || IsAFactureFANumber(s) || IsAFactureScissionNumber(s);
    case tsFactureFANumber: return IsAFactureFANumber(s);
    case tsFactureScissionNumber: return IsAFactureScissionNumber(s);
    case tsFactureFANumberOrFactureScissionNumber: return is(tsFactureFANumber) || is(tsFactureScissionNumber);
    case tsNotFactureNumberAtAllOrEmpty:
        return !is(tsFactureNumber) && !is(tsFactureFANumber) && !is(tsFactureScissionNumber);
    case tsNotFactureNumberNotEmpty: return !is(tsFactureNumber) && is(tsNotEmpty);
    case tsDevisNumber: return IsADevisNumber(s);
    case tsNotDevisNumberNotEmpty: return !is(tsDevisNumber) && is(tsNotEmpty);
    case tsDevisDENumber: return IsADevisDENumber(s);
    case tsAvoirNumber: return IsAAvoirNumber(s);
    case tsNotAvoirNumberNotEmpty: return !is(tsAvoirNumber) && is(tsNotEmpty);
    case tsSocieteName: return IsACorrectSocieteName(s);
    case tsNotSocieteName: return !IsACorrectSocieteName(s);
    case tsNotSocieteNameNotEmpty: return !IsACorrectSocieteName(s) && is(tsNotEmpty);
    case tsContactName: return IsACorrectContactName(s);
    case tsNotContactName: return !IsACorrectContactName(s);
    case tsNotContactNameOrEmpty: return !IsACorrectContactName(s) || is(tsEmpty);
    case tsIDCEE: return IsACorrectIDCEE(s);
    case tsIDCEEOrEmpty: return IsACorrectIDCEE(s) || is(tsEmpty);
    case tsNotIDCEE: return !IsACorrectIDCEE(s);
    case tsNotIDCEENotEmpty: return !IsACorrectIDCEE(s) && !is(tsEmpty);
    case tsSpecificColorByExternalFunction:
        M.Mess("TMyStringGrid.CheckType: Analyse de ce type pas encore implémentée");
        return false;
    case tsEcheance: return IsAEcheance(s);
    // Only the length is checked, so any 13 bytes pass, digits or not.
    case tsBarCode: return s.size() == 13;
    case tsDesignationCorrecte:
        // Takes 1 to 53 bytes that FilterOutCharacters over the listed set leaves unchanged, with
        // no two spaces in a row. Lower-case letters are not in the set.
        return !s.empty() && s.size() <= 53 &&
               FilterOutCharacters(s, "ABCDEFGHIJKLMNOPQRSTUVWXYZ -.'0123456789%/-+*(),") == s &&
               s.find("  ") == std::string::npos;
    case tsPrixCorrect:
        // A strictly positive real with no '.' that already equals its own FormatRealString(s,
        // ',', 2) form. Any other spelling of the same amount therefore fails.
        return !empty && IsAReal(s) && is(tsStrictlyPositiveReal) && s.find('.') == std::string::npos &&
               FormatRealString(s, ',', 2) == s;
    }
    // Reached only for a value that matches none of the cases above.
    return false;
}
