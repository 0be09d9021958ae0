// CheckType over every kind, and the lookups in the shipped reference tables.
#include "common/lstring_manager_unit.h"
#include "temp_dir.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A toolkit of its own (its reference tables load once per toolkit) in a working
// directory holding the shipped tables and small regulated-product lists.
class TypeCheckTest : public ::testing::Test {
protected:
    TypeCheckTest()
    {
        // fDir is constructed before this body runs, so Data is created inside the temporary
        // directory. The files exist before fSM's first CheckType reads them.
        fs::create_directory("Data");
        for (const char* f : {"Pays.db", "PaysFCFA.db", "CodesPaysChronopost.db"})
            fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "data" / "Data" / f, fs::path("Data") / f);
        // The two lists have a "Cip" header line and one code each, with CR LF line ends. The
        // CIP-related kinds below refer to these codes.
        std::ofstream("Data/Psychotropes.db") << "Cip\r\n1234562\r\n";
        std::ofstream("Data/Stupefiants.db") << "Cip\r\n3400930000005\r\n";
    }
    TempWorkDir fDir;
    TraceCapture fTrace;
    TStringManager fSM;
};

// Values that the kind must accept (yes) and refuse (no).
struct KindCase {
    TTypesSimples kind;
    std::vector<std::string> yes, no;
};

TEST_F(TypeCheckTest, EveryKindAcceptsAndRefuses)
{
    // 53 letters still pass tsDesignationCorrecte; this 54-letter value must fail.
    const std::string longDesignation(54, 'A');
    // Cases follow enum order. tsInteger trims spaces but refuses "-0" and leading zeros. tsReal
    // takes a comma or a dot, but not a dot at either end; tsPseudoReal allows a trailing dot.
    // Country names are matched against Pays.db without case and after trimming, and ".*" or "("
    // are taken literally. A client code is exactly four digits after trimming. tsDate accepts a
    // two-digit/two-digit/four-digit layout even with an out-of-range day and month. Prices use a
    // comma, at most two decimals, and must be above zero.
    const KindCase cases[] = {
        {tsUndefined, {}, {"", "x"}},
        {tsEmpty, {"", "   "}, {"x"}},
        {tsNotEmpty, {"x"}, {"", "  "}},
        {tsDefault, {"", "x"}, {}},
        {tsInteger, {"0", " -5 ", "123"}, {"-0", "007", "1.5", ""}},
        {tsNotInteger, {"007", "", "a"}, {"12"}},
        {tsReal, {"0,5", "-0.25", "12"}, {"12.", "", ".5"}},
        {tsNotReal, {"", "1e5"}, {"1,5"}},
        {tsBoolean, {"true", "false"}, {"True", ""}},
        {tsString, {"", "anything"}, {}},
        {tsPositiveInteger, {"0", "5", "99999999999"}, {"-1", "x", ""}},
        {tsStrictlyPositiveInteger, {"1", "99999999999"}, {"0", "-1"}},
        {tsNegativeInteger, {"0", "-3", "-99999999999"}, {"1", ""}},
        {tsIntegerOrEmpty, {"", "12"}, {"1,5"}},
        {tsIntegerSerie, {"007", "0"}, {"", "-1"}},
        {tsNotIntegerSerie, {"", "-1", "1 2"}, {"007"}},
        {tsNotIntegerNotEmpty, {"007", "a"}, {"", "12"}},
        {tsNegativeIntegerOrEmpty, {"", "-2", "0"}, {"2"}},
        {tsPositiveReal, {"0", "1,5"}, {"-0,5", ""}},
        {tsPositiveRealOrEmpty, {"", "2.5"}, {"-1"}},
        {tsStrictlyPositiveReal, {"0,1"}, {"0", "-1", ""}},
        {tsPseudoReal, {"12", "12.5", "12."}, {"12,", "", "."}},
        {tsPseudoRealOrEmpty, {"", "3."}, {"x"}},
        {tsRealBetterThanOne, {"1", "1,5"}, {"0,99", ""}},
        {tsNegativeReal, {"0", "-1,5"}, {"0,1", ""}},
        {tsStrictlyNegativeReal, {"-0,1"}, {"0", ""}},
        {tsZeroOrEmpty, {"0", ""}, {"00", "1"}},
        {tsNotZero, {"", "00", "1"}, {"0", " 0 "}},
        {tsNegativeRealOrNotReal, {"-1", "x", ""}, {"1"}},
        {tsRealNotBetterThanOne, {"0,5", "x", ""}, {"1", "2"}},
        {tsPhoneNumberOrEmpty, {"", "+33 1 23 45"}, {"12345"}},
        {tsNotPhoneNumber, {"", "12345"}, {"012345"}},
        {tsNotPhoneNumberNotEmpty, {"12345"}, {"", "012345"}},
        {tsEmailOrEmpty, {"", "a@pharma.fr"}, {"A@pharma.fr"}},
        {tsNotEmailNotEmpty, {"A@pharma.fr"}, {"", "a@pharma.fr"}},
        {tsCountryName, {"FRANCE", "france", " Senegal ", "COTE D'IVOIRE", "COCOS (KEELING), ILES"},
         {"", "FRANC", "FRANCE.", ".*", "C(OTE D'IVOIRE", "C\xC3\x94TE D'IVOIRE"}},
        {tsCountryNameOrEmpty, {"", "mali"}, {"ATLANTIDE"}},
        {tsNotCountryNameNotEmpty, {"ATLANTIDE"}, {"", "MALI"}},
        {tsNotCountryName, {"", "ATLANTIDE"}, {"MALI"}},
        {tsPaysWithFCFA, {"SENEGAL", "gabon", "COTE D'IVOIRE"}, {"FRANCE", "MADAGASCAR", ""}},
        {tsClientCode, {"0042", " 0042 ", "9999"}, {"42", "00420", "00 42", ""}},
        {tsNotClientCode, {"42", ""}, {"0042"}},
        {tsNotClientCodeNotEmpty, {"42"}, {"", "0042"}},
        {tsClientCodeOrEmpty, {"", "0042"}, {"42"}},
        {tsDate, {"29/02/2020", "39/19/1999"}, {"1/2/2020"}},
        {tsNotDate, {"1/2/2020", ""}, {"01/02/2020"}},
        {tsCIP, {"1234562", "3400930000005"}, {"1234561", ""}},
        {tsNotCIP, {"1234561", ""}, {"1234562"}},
        {tsCIPNotPsy, {"3400930000005"}, {"1234562", "1234561"}},
        {tsNotCIPNotEmpty, {"1234561"}, {"", "1234562"}},
        {tsNotCIPOrPsy, {"1234561", "", "1234562"}, {"3400930000005"}},
        {tsPsychotrope, {"1234562"}, {"3400930000005", ""}},
        {tsStupefiant, {"3400930000005"}, {"1234562"}},
        {tsStupefiantOrEmpty, {"", "3400930000005"}, {"1234562"}},
        {tsNotCIPNotEmptyOrPsy, {"1234562", "x"}, {"3400930000005", ""}},
        {tsPara, {"1234562"}, {"3400930000005", "x"}},
        {tsFactureNumber, {"FA10000"}, {"FA012345"}},
        {tsFactureAllTypesNumber, {"FA10000", "FA012345", "FA0123456"}, {"AV100"}},
        {tsFactureFANumber, {"FA012345"}, {"FA10000"}},
        {tsFactureScissionNumber, {"FA123456"}, {"FA10000"}},
        {tsFactureFANumberOrFactureScissionNumber, {"FA012345", "FA123456"}, {"FA10000"}},
        {tsNotFactureNumberAtAllOrEmpty, {"", "AV100"}, {"FA10000", "FA012345"}},
        {tsNotFactureNumberNotEmpty, {"FA012345"}, {"", "FA10000"}},
        {tsDevisNumber, {"DE1234"}, {"DE123"}},
        {tsNotDevisNumberNotEmpty, {"DE123"}, {"", "DE1234"}},
        {tsDevisDENumber, {"DE012345"}, {"DE1234"}},
        {tsAvoirNumber, {"AV999"}, {"AV99"}},
        {tsNotAvoirNumberNotEmpty, {"AV99"}, {"", "AV999"}},
        {tsSocieteName, {"PHARMACIE DU PORT"}, {"Pharmacie", ""}},
        {tsNotSocieteName, {"Pharmacie", ""}, {"PHARMACIE"}},
        {tsNotSocieteNameNotEmpty, {"Pharmacie"}, {"", "PHARMACIE"}},
        {tsContactName, {"MME DURAND"}, {"DR1 X"}},
        {tsNotContactName, {"DR1 X", ""}, {"MME DURAND"}},
        {tsNotContactNameOrEmpty, {"", "DR1 X"}, {"MME DURAND"}},
        {tsIDCEE, {"FR00123456789"}, {"FR0012345678"}},
        {tsIDCEEOrEmpty, {"", "FR00123456789"}, {"x"}},
        {tsNotIDCEE, {"", "x"}, {"FR00123456789"}},
        {tsNotIDCEENotEmpty, {"x"}, {"", "FR00123456789"}},
        {tsSpecificColorByExternalFunction, {}, {"", "x"}},
        {tsEcheance, {"comptant", "30jours"}, {"Comptant"}},
        {tsBarCode, {"3400930000005", "ABCDEFGHIJKLM"}, {"123"}},
        {tsDesignationCorrecte, {"DOLIPRANE 500MG (X16)", std::string(53, 'A')},
         {"AB  C", "Doliprane", longDesignation, ""}},
        {tsPrixCorrect, {"12", "12,5", "12,50"}, {"12.50", "0", "-3", "12,505", ""}},
    };
    // One case per kind, 83 kinds in all.
    ASSERT_EQ(83u, std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // The index must equal the enum value, so a kind that is missing or out of order stops the
        // test here.
        ASSERT_EQ(static_cast<int>(k), static_cast<int>(c.kind)) << "kinds keep their numbers";
        for (const auto& v : c.yes)
            EXPECT_TRUE(fSM.CheckType(v, c.kind)) << "kind " << k << " should accept '" << v << "'";
        for (const auto& v : c.no)
            EXPECT_FALSE(fSM.CheckType(v, c.kind)) << "kind " << k << " should refuse '" << v << "'";
    }
}

TEST_F(TypeCheckTest, SideTraces)
{
    // A non-integer value leaves the fixed trace marker checked below.
    EXPECT_TRUE(fSM.CheckType("654a", tsNotInteger));
    EXPECT_TRUE(fTrace.Has("mlkjh"));
    // A kind that is not analysed returns false and traces a message, but raises no alert.
    EXPECT_FALSE(fSM.CheckType("x", tsSpecificColorByExternalFunction));
    EXPECT_TRUE(fTrace.Has("TMyStringGrid.CheckType: Analyse de ce type pas encore implémentée"));
    EXPECT_TRUE(fTrace.Alerts().empty());
}

TEST_F(TypeCheckTest, EveryOrEmptyKindAcceptsEmptyEveryNotEmptyKindRefusesIt)
{
    // tsNotZero is in this group because "" is not zero.
    for (TTypesSimples k : {tsIntegerOrEmpty, tsNegativeIntegerOrEmpty, tsPositiveRealOrEmpty, tsPseudoRealOrEmpty,
                            tsZeroOrEmpty, tsPhoneNumberOrEmpty, tsEmailOrEmpty, tsCountryNameOrEmpty,
                            tsClientCodeOrEmpty, tsStupefiantOrEmpty, tsNotFactureNumberAtAllOrEmpty,
                            tsNotContactNameOrEmpty, tsIDCEEOrEmpty, tsNotZero})
        EXPECT_TRUE(fSM.CheckType("", k)) << k;
    for (TTypesSimples k : {tsNotEmpty, tsNotIntegerNotEmpty, tsNotPhoneNumberNotEmpty, tsNotEmailNotEmpty,
                            tsNotCountryNameNotEmpty, tsNotClientCodeNotEmpty, tsNotCIPNotEmpty,
                            tsNotFactureNumberNotEmpty, tsNotDevisNumberNotEmpty, tsNotAvoirNumberNotEmpty,
                            tsNotSocieteNameNotEmpty, tsNotIDCEENotEmpty})
        EXPECT_FALSE(fSM.CheckType("", k)) << k;
}

TEST_F(TypeCheckTest, CarrierCountryCodes)
{
    // The carrier code table copied in the constructor maps two-letter codes to country names.
    EXPECT_EQ("SENEGAL", fSM.CodePaysChronopostToPays("SN"));
    EXPECT_EQ("FRANCE", fSM.CodePaysChronopostToPays("FR"));
    EXPECT_EQ("COTE D'IVOIRE", fSM.CodePaysChronopostToPays("CI"));
    EXPECT_TRUE(fTrace.Alerts().empty());
    // An unknown code returns "" and raises exactly one alert that names it.
    EXPECT_EQ("", fSM.CodePaysChronopostToPays("ZZ"));
    EXPECT_EQ((std::vector<std::string>{"Mauvais code Pays :  ZZ"}), fTrace.Alerts());
}

TEST_F(TypeCheckTest, TablesLoadOnceAndAreKept)
{
    // This first use loads Pays.db. After the file is deleted, the same toolkit still answers from
    // memory, without any alert.
    EXPECT_TRUE(fSM.CheckType("MALI", tsCountryName));
    fs::remove("Data/Pays.db");
    EXPECT_TRUE(fSM.CheckType("MALI", tsCountryName)); // still the table read at first use
    EXPECT_TRUE(fTrace.Alerts().empty());
}

} // namespace
