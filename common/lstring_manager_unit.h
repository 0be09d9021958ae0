// Text toolkit SM: field lists, byte-string primitives, recognisers, name normalisation,
// conversions and type checks. Strings are bytes holding UTF-8; positions are 1-based
// byte positions. Every operation is total: bad input gives '', 0 or false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the typed comparison needs to know of a text, computed once per text so that
// sorting compares cached values instead of running the recognisers again.
struct TTypedText {
    std::string text;
    bool isInteger = false;
    int64_t integer = 0;
    bool isReal = false;
    double real = 0.0;
    bool isDate = false;
    bool dateValid = false; // shaped like a date and a real calendar date
    double date = 0.0;
    uint8_t documents = 0; // one bit per document kind, in the order they are tried
    int64_t documentNumber = 0;
};

// The kinds of value that CheckType tells apart, numbered as stored.
enum TTypesSimples {
    tsUndefined, tsEmpty, tsNotEmpty, tsDefault, tsInteger, tsNotInteger, tsReal, tsNotReal,
    tsBoolean, tsString, tsPositiveInteger, tsStrictlyPositiveInteger, tsNegativeInteger,
    tsIntegerOrEmpty, tsIntegerSerie, tsNotIntegerSerie, tsNotIntegerNotEmpty,
    tsNegativeIntegerOrEmpty, tsPositiveReal, tsPositiveRealOrEmpty, tsStrictlyPositiveReal,
    tsPseudoReal, tsPseudoRealOrEmpty, tsRealBetterThanOne, tsNegativeReal, tsStrictlyNegativeReal,
    tsZeroOrEmpty, tsNotZero, tsNegativeRealOrNotReal, tsRealNotBetterThanOne, tsPhoneNumberOrEmpty,
    tsNotPhoneNumber, tsNotPhoneNumberNotEmpty, tsEmailOrEmpty, tsNotEmailNotEmpty, tsCountryName,
    tsCountryNameOrEmpty, tsNotCountryNameNotEmpty, tsNotCountryName, tsPaysWithFCFA, tsClientCode,
    tsNotClientCode, tsNotClientCodeNotEmpty, tsClientCodeOrEmpty, tsDate, tsNotDate, tsCIP, tsNotCIP,
    tsCIPNotPsy, tsNotCIPNotEmpty, tsNotCIPOrPsy, tsPsychotrope, tsStupefiant, tsStupefiantOrEmpty,
    tsNotCIPNotEmptyOrPsy, tsPara, tsFactureNumber, tsFactureAllTypesNumber, tsFactureFANumber,
    tsFactureScissionNumber, tsFactureFANumberOrFactureScissionNumber, tsNotFactureNumberAtAllOrEmpty,
    tsNotFactureNumberNotEmpty, tsDevisNumber, tsNotDevisNumberNotEmpty, tsDevisDENumber,
    tsAvoirNumber, tsNotAvoirNumberNotEmpty, tsSocieteName, tsNotSocieteName, tsNotSocieteNameNotEmpty,
    tsContactName, tsNotContactName, tsNotContactNameOrEmpty, tsIDCEE, tsIDCEEOrEmpty, tsNotIDCEE,
    tsNotIDCEENotEmpty, tsSpecificColorByExternalFunction, tsEcheance, tsBarCode,
    tsDesignationCorrecte, tsPrixCorrect,
};

class TMyDatabase;

class TStringManager {
public:
    TStringManager();
    ~TStringManager();
    TStringManager(const TStringManager&) = delete;
    TStringManager& operator=(const TStringManager&) = delete;

    // ---- Field lists -------------------------------------------------------------
    // 0 for '', else 1 + the number of Sep bytes.
    int32_t FieldCount(const std::string& Line, char Sep) const;
    // Field Pos (from 1); '' when Pos is out of range or the field is empty.
    std::string GetField(const std::string& Line, int32_t Pos, char Sep) const;
    // As GetField, but a Sep preceded by a backslash belongs to the field (backslash kept).
    std::string GetFieldWithEscapeChars(const std::string& Line, int32_t Pos, char Sep) const;
    // Number of the first field equal to Pattern, or 0.
    int32_t GetFieldIndex(const std::string& Line, const std::string& Pattern, char Sep) const;
    // GetFieldIndex with the arguments in the other order.
    int32_t FieldPos(const std::string& aPattern, const std::string& aStr, char Sep) const;
    // Fills TheResult with lines of NbFieldsParLigne fields each; null TheResult is an error.
    void FieldsToStringList(const std::string& aStr, char aSep, std::vector<std::string>* TheResult,
                            int32_t NbFieldsParLigne) const;
    // The strings joined by aSep; '' for an empty list.
    std::string StringListToFields(const std::vector<std::string>& TheStrLst, char aSep) const;
    // Fields of aStr1 that are also fields of aStr2, in aStr1's order, ends trimmed of Sep.
    std::string FilterFieldsAnd(const std::string& aStr1, const std::string& aStr2, char Sep) const;
    // Distinct fields sorted without regard to case; the first form met wins.
    std::string FieldsSupprimerDoublons(const std::string& aStr, char Sep) const;
    // The non-empty fields, in order.
    std::string FieldsSupprimerVides(const std::string& aStr, char Sep) const;
    // Smallest positive integer whose decimal text is not a field of the ';' list.
    int32_t FindFirstMissingInteger(const std::string& aIntList) const;

    // ---- String primitives -------------------------------------------------------
    // Position of the first SSch in Ch, or 0 (also when either is empty).
    int32_t MyStrPos(const std::string& SSch, const std::string& Ch) const;
    // Bytes FromPos..ToPos inclusive, positions outside 1..length left out.
    std::string MyStrCopy(const std::string& Source, int32_t FromPos, int32_t ToPos) const;
    // Every non-overlapping ReplaceWhat, left to right; an empty ReplaceWhat changes nothing.
    std::string MyReplace(const std::string& TheSource, const std::string& ReplaceWhat,
                          const std::string& ReplaceWith) const;
    // Every run of spaces made one space; ends kept.
    std::string RemoveMultiSpaces(const std::string& aPattern) const;
    // Every backslash + 'n' made CR LF.
    std::string SlashNToCR(const std::string& aString) const;
    // Line without all its leading and trailing Sep bytes.
    std::string MonTrim(const std::string& Line, char Sep) const;
    // True when both are non-empty and Line starts (ends) with Pattern.
    bool BeginsBy(const std::string& Line, const std::string& Pattern) const;
    bool EndsBy(const std::string& Line, const std::string& Pattern) const;
    std::string InvertString(const std::string& aStr) const;
    // Each byte of TheChars, in order, prefixed by a backslash / unprefixed.
    std::string EscapeChars(const std::string& aStr, const std::string& TheChars) const;
    std::string UnescapeChars(const std::string& aStr, const std::string& TheChars) const;
    // Longer than MaxSize: its first MaxSize bytes (none when negative) + Complement.
    std::string TruncateString(const std::string& aStr, int32_t MaxSize,
                               const std::string& Complement) const;
    // aStr without its last n bytes, n bounded to 0..length.
    std::string RemoveCharsFromEnd(const std::string& aStr, int32_t HowMuchCharToRemove) const;

    // ---- Value recognisers (whole-value matches, byte-wise, case-sensitive) ------
    bool IsADate(const std::string& s) const;
    bool IsAReal(const std::string& s) const;
    // "0" or an optional "-" and digits without leading zero, at most 18 bytes.
    bool IsAInteger(const std::string& s) const;
    bool IsAIntegerSerie(const std::string& s) const;
    bool IsAnEmailAddress(const std::string& s) const;
    bool IsATelephoneNumber(const std::string& s) const;
    bool IsAFactureNumber(const std::string& s) const;
    bool IsAFactureFANumber(const std::string& s) const;
    bool IsAFactureScissionNumber(const std::string& s) const;
    bool IsAAvoirNumber(const std::string& s) const;
    bool IsADevisNumber(const std::string& s) const;
    bool IsADevisDENumber(const std::string& s) const;
    bool IsABoolean(const std::string& s) const;
    bool IsACorrectSocieteName(const std::string& s) const;
    bool IsACorrectContactName(const std::string& s) const;
    bool IsACorrectIDCEE(const std::string& s) const;
    // Seven / thirteen digits (surrounding white space ignored) with a valid check digit.
    bool IsACIP7(const std::string& St) const;
    bool IsACIP13(const std::string& St) const;
    bool IsACIP(const std::string& St) const;
    // Exactly four digits once surrounding spaces are trimmed.
    bool IsAClientNumber(const std::string& s) const;
    bool IsAEcheance(const std::string& s) const;
    // Compiles Regex afresh and tells whether it matches anywhere in Subject;
    // false when the pattern does not compile.
    bool RegexMatch(const std::string& Regex, const std::string& Subject) const;

    // ---- Name normalisation and similarity ----------------------------------------
    // Upper case with French accents stripped; unknown C3 letters are warned about and
    // copied unchanged.
    std::string MyUpperCase(const std::string& TheStr) const;
    std::string ReducePharmacyName(const std::string& TheName) const;
    std::string ReduceContactName(const std::string& TheName) const;
    std::string ReplaceAbbreviations(const std::string& aStr) const;
    std::string ReplaceEsperluette(const std::string& aStr) const;
    // The bytes of aStr that occur in AcceptedChars, in order.
    std::string FilterOutCharacters(const std::string& aStr, const std::string& AcceptedChars) const;
    std::string TransformePointEnVirgule(const std::string& St) const;
    std::string TransformeVirguleEnPoint(const std::string& St) const;
    // Greedy common-subsequence similarity, 0 to 100; not symmetric.
    double Distance(const std::string& StrA, const std::string& StrB) const;

    // ---- Conversions, typed comparison, INI lines ----------------------------------
    // The system decimal separator, "," or "."; the application sets it from the locale.
    char DecimalSeparator() const { return fDecimalSeparator; }
    void SetDecimalSeparator(char sep) { fDecimalSeparator = sep; }
    // Value of a real written with "." or ","; 0.0 and an error when it is not a real.
    double MyStrToFloat(const std::string& TheStr) const;
    // Value of an integer text; 0 and a warning when it is not an integer or does not
    // fit in 32 bits.
    int32_t MyStrToInt(const std::string& TheStr) const;
    // Days since 30/12/1899 of a date laid out as TheFormat ("jj/mm/aaaa"); 0.0 and an
    // error when it is no calendar date.
    double MyStrToDate(const std::string& TheDate, const std::string& TheFormat) const;
    // At most NbDec decimals with Sep as mark (round half to even); shorter numbers and
    // non-numbers come back with only their mark rewritten.
    std::string FormatRealString(const std::string& TheString, char Sep, int32_t NbDec) const;
    // Integers, reals, dates and document numbers by value, anything else byte-wise.
    int32_t CompareStringsWithTypeDetection(const std::string& St1, const std::string& St2) const;
    // The typed comparison on texts prepared once by MakeTypedText; same answers (and the
    // same traces for invalid dates) as CompareStringsWithTypeDetection.
    TTypedText MakeTypedText(const std::string& s) const;
    int32_t CompareTypedTexts(const TTypedText& a, const TTypedText& b) const;
    // 0 when either text begins with the other, else the typed comparison.
    int32_t CompareStrWithBeginsBy(const std::string& St1, const std::string& St2) const;
    // "section", "comment", "keyvalue" or "error".
    std::string IniLineGetType(const std::string& St) const;
    std::string IniLineGetSection(const std::string& St) const;
    std::string IniLineGetKey(const std::string& St) const;
    std::string IniLineGetValue(const std::string& St) const;

    // ---- Type checks and reference tables ------------------------------------------
    // Whether aStr, trimmed of spaces, is of kind aType.
    bool CheckType(const std::string& aStr, TTypesSimples aType);
    // Country name of a carrier country code, or '' (reported) when it is not listed once.
    std::string CodePaysChronopostToPays(const std::string& aCodePays);

private:
    // Whether the table in slot (loaded from file on first use) has s, upper-cased, in field.
    bool LookUp(std::unique_ptr<TMyDatabase>& slot, const char* file, const char* field, const std::string& s);

    char fDecimalSeparator = '.';
    // Reference tables, loaded on first use and kept until the toolkit goes.
    std::unique_ptr<TMyDatabase> GlobDBPays;
    std::unique_ptr<TMyDatabase> GlobDBPaysWithFCFA;
    std::unique_ptr<TMyDatabase> GlobDBPsychotropes;
    std::unique_ptr<TMyDatabase> GlobDBStupefiants;
    std::unique_ptr<TMyDatabase> GlobDBCodesPaysChrono;
};

// The one text toolkit, alive for the whole process.
extern TStringManager SM;
