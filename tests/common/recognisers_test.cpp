// Value recognisers: accepted and refused forms of each kind.
#include "common/lstring_manager_unit.h"

#include <gtest/gtest.h>

namespace {

using Recogniser = bool (TStringManager::*)(const std::string&) const;

// One table row: a label for failure messages, the TStringManager const member to call, and the
// texts it must accept and refuse.
struct RecogniserCase {
    const char* name;
    Recogniser is;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

TEST(Recognisers, AcceptedAndRefusedForms)
{
    // IsADate checks only the dd/mm/yyyy shape with bounded leading digits, so "39/19/1000"
    // passes, unlike MyStrToDate. Integers may have at most 18 characters including the sign. A
    // client number is four digits, optionally with surrounding spaces. A CIP is 7 or 13 digits
    // ending in a check digit.
    const RecogniserCase cases[] = {
        {"date", &TStringManager::IsADate, {"29/02/2020", "39/19/1000", "01/01/2999"},
         {"1/2/2020", "01/02/20", "01-02-2020", "41/01/2020", "01/02/3020", ""}},
        {"real", &TStringManager::IsAReal, {"0", "0,5", "-0.25", "12", "12,50", "-3", "10.0"},
         {"00", ".5", "12.", "-0", "1e5", "", "1,2,3", "+1", "01,5"}},
        {"integer", &TStringManager::IsAInteger,
         {"0", "-5", "123", "123456789012345678", "-12345678901234567"},
         {"-0", "007", "+3", "", "1234567890123456789", "-123456789012345678", "1.0", " 1"}},
        {"integer serie", &TStringManager::IsAIntegerSerie, {"0", "007", "1234"}, {"", "-1", "1 2", "a"}},
        {"email", &TStringManager::IsAnEmailAddress,
         {"jean.dupont@pharma.fr", "a_b-c@xy.info", "x@ab.cd"},
         {"Jean@pharma.fr", "a@b.frnce", "a@b.fr", "@ab.fr", "a b@ab.fr", "a@ab.f"}},
        {"telephone", &TStringManager::IsATelephoneNumber,
         {"+33 1 23 45", "......", "012345", "+221 33 823 45 67"},
         {"12345", "+12345", "01-23-45-67", "", "06 12 34 5a"}},
        {"facture", &TStringManager::IsAFactureNumber, {"FA10000", "FA99999"}, {"FA01234", "FA1000", "fa10000"}},
        {"facture FA", &TStringManager::IsAFactureFANumber, {"FA012345"}, {"FA112345", "FA01234"}},
        {"facture scission", &TStringManager::IsAFactureScissionNumber, {"FA123456", "FA0123456"},
         {"FA12345", "FA1123456"}},
        {"avoir", &TStringManager::IsAAvoirNumber, {"AV999", "AV1000"}, {"AV99", "AV10000", "av100"}},
        {"devis", &TStringManager::IsADevisNumber, {"DE1234", "DE12345"}, {"DE123", "DE123456"}},
        {"devis DE", &TStringManager::IsADevisDENumber, {"DE012345"}, {"DE112345", "DE01234"}},
        {"boolean", &TStringManager::IsABoolean, {"true", "false"}, {"True", "oui", "", "truefalse"}},
        {"societe", &TStringManager::IsACorrectSocieteName,
         {"PHARMACIE DU PORT", "L'ETOILE", "A.B-", "1234"},
         {"ABC", "Pharmacie", "PHARMACIE \xC3\x89TOILE", "A&B SA", ""}},
        {"contact", &TStringManager::IsACorrectContactName, {"MME DURAND", "DR. X2", "JEAN-PAUL"},
         {"DR1 X", "MME durand", "ABC", "12AB"}},
        {"IDCEE", &TStringManager::IsACorrectIDCEE, {"FR00123456789"}, {"FR0012345678", "fr00123456789", "F000123456789"}},
        {"client number", &TStringManager::IsAClientNumber, {"0457", "0042", " 0042 ", "9999", "0000"},
         {"42", "04570", "04 57", "04a7", "", "457"}},
        {"echeance", &TStringManager::IsAEcheance, {"comptant", "30jours"}, {"Comptant", "30 jours", ""}},
        {"CIP", &TStringManager::IsACIP, {"1234562", "3400930000005"}, {"1234561", "340093000000", "3400930000001"}},
    };
    for (const auto& c : cases) {
        for (const auto& v : c.accepted)
            EXPECT_TRUE((SM.*c.is)(v)) << c.name << " should accept '" << v << "'";
        for (const auto& v : c.refused)
            EXPECT_FALSE((SM.*c.is)(v)) << c.name << " should refuse '" << v << "'";
    }
}

TEST(Recognisers, CipCheckDigits)
{
    // 2·1 + 3·2 + 4·3 + 5·4 + 6·5 + 7·6 = 112; 112 mod 11 = 2.
    EXPECT_TRUE(SM.IsACIP7("1234562"));
    // Among the ten possible final digits only '2' passes, confirming that the last digit must
    // equal the weighted sum mod 11.
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(d == '2', SM.IsACIP7(std::string("123456") + d)) << d;
    // Surrounding whitespace is trimmed. An eighth digit or an inner space is refused.
    EXPECT_TRUE(SM.IsACIP7(" \t1234562\t "));
    EXPECT_FALSE(SM.IsACIP7("12345623"));
    EXPECT_FALSE(SM.IsACIP7("123 562"));
    // Thirteen digits: weights 2 to 13 over 340093000000, sum 93, 93 mod 11 = 5.
    EXPECT_TRUE(SM.IsACIP13("3400930000005"));
    EXPECT_FALSE(SM.IsACIP13("3400930000001"));
    // IsACIP accepts the 13-digit form as well as the 7-digit one.
    EXPECT_TRUE(SM.IsACIP("3400930000005"));
}

TEST(Recognisers, RegexMatchSearchesAnywhereAndSurvivesBadPatterns)
{
    // The pattern is searched anywhere in the text unless anchored.
    EXPECT_TRUE(SM.RegexMatch("GAR", "LA GARE"));
    EXPECT_FALSE(SM.RegexMatch("^GAR", "LA GARE"));
    EXPECT_TRUE(SM.RegexMatch("^C(O|A)TE$", "COTE"));
    // A pattern that does not compile gives false rather than an error.
    EXPECT_FALSE(SM.RegexMatch("([unclosed", "([unclosed"));
    EXPECT_FALSE(SM.RegexMatch("*", "x"));
    // Byte-wise classes: an accented letter is two bytes, neither in [A-Z].
    EXPECT_FALSE(SM.RegexMatch("^[A-Z]+$", "\xC3\x89T\xC3\x89"));
}

} // namespace
