// Name normalisation and the similarity score.
#include "common/lstring_manager_unit.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

namespace {

TEST(MyUpperCase, StripsKnownAccentsAndWarnsOnUnknownLetters)
{
    TraceCapture trace;
    // ASCII letters are uppercased and the two-byte letters shown are mapped to plain capitals.
    // The two-byte sequence C5 93 becomes "OE".
    EXPECT_EQ("ELEVE A NOEL", SM.MyUpperCase("\xC3\xA9l\xC3\xA8ve \xC3\xA0 no\xC3\xABl"));
    EXPECT_EQ("OEUVRE", SM.MyUpperCase("\xC5\x93uvre"));
    EXPECT_EQ("CA ICI GARCON", SM.MyUpperCase("\xC3\xA7" "a \xC3\xAC" "ci gar\xC3\xA7on"));
    EXPECT_EQ("AB1-", SM.MyUpperCase("aB1-"));
    // A lead byte with nothing known after it is copied unchanged, while the ASCII around it is
    // still uppercased.
    EXPECT_EQ("A\xC3", SM.MyUpperCase("a\xC3"));          // C3 in last position is copied
    EXPECT_EQ("\xC5X", SM.MyUpperCase("\xC5x"));          // C5 not followed by 93
    EXPECT_TRUE(trace.Lines().empty());

    // Unknown two-byte letter: warned with its second byte, copied unchanged.
    EXPECT_EQ("\xC3\x87" "A", SM.MyUpperCase("\xC3\x87" "a"));
    ASSERT_EQ(2u, trace.Lines().size());
    EXPECT_EQ("---Warning---", trace.Lines()[0]);
    // The warning gives the second byte in decimal: 0x87 is 135.
    EXPECT_EQ("TStringManager.MyUpperCase: caractere non reconnu, ord =  135", trace.Lines()[1]);
}

TEST(ReduceNames, PharmacyAndContactExamples)
{
    // Matching is case-sensitive ("Pharmacie centrale" is kept). Words are removed even inside
    // longer words ("OFFICINEX" leaves "X"). "PHARMACIE LU" is returned whole rather than reduced
    // to "LU".
    const struct { const char* in; const char* want; } pharmacies[] = {
        {"PHARMACIE DE LA GARE", "GARE"},
        {"PHARMACIE DES ALPES", "ALPES"},
        {"NOUVELLE PHARMACIE DU PORT", "PORT"},
        {"PHARMACIE DE L'EGLISE", "EGLISE"},
        {"PHARMACIE LU", "PHARMACIE LU"},
        {"Pharmacie centrale", "Pharmacie centrale"},
        {"  GRANDE PHARMACY  ", "GRANDE"},
        {"LA PHARMACIE DE LA DE LA MER", "LA MER"},
        {"OFFICINEX DU LAC", "X LAC"},
    };
    for (const auto& c : pharmacies)
        EXPECT_EQ(c.want, SM.ReducePharmacyName(c.in)) << c.in;

    // Titles are removed, even inside a word ("FEDR DUVAL" becomes "FEDUVAL"), and repeated spaces
    // collapse. "DR LI" and the mixed-case "Dr Martin" come back unchanged.
    const struct { const char* in; const char* want; } contacts[] = {
        {"DOCTEUR MARTIN", "MARTIN"}, {"DR MARTIN", "MARTIN"}, {"DR LI", "DR LI"},
        {"MME  DURAND", "MME DURAND"}, {"Dr Martin", "Dr Martin"}, {"FEDR DUVAL", "FEDUVAL"},
    };
    for (const auto& c : contacts)
        EXPECT_EQ(c.want, SM.ReduceContactName(c.in)) << c.in;
}

TEST(RewritingSteps, AbbreviationsAmpersandFilterMarks)
{
    EXPECT_EQ("PHARMACIE DU CENTRE", SM.ReplaceAbbreviations("PHIE DU CENTRE"));
    // "PHIE" is expanded at the start, including when repeated at the start, but not after "LA ".
    EXPECT_EQ("LA PHIE DU CENTRE", SM.ReplaceAbbreviations("LA PHIE DU CENTRE"));
    EXPECT_EQ("PHARMACIE PHARMACIE X", SM.ReplaceAbbreviations("PHIE PHIE X"));
    EXPECT_EQ("AetB", SM.ReplaceEsperluette("A&B"));
    // Only bytes in the allowed set are kept, so both bytes of a two-byte letter are dropped along
    // with '-'.
    EXPECT_EQ("ABC", SM.FilterOutCharacters("A-\xC3\x89" "BC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ("1,5,2", SM.TransformePointEnVirgule("1.5.2"));
    EXPECT_EQ("1.5.2", SM.TransformeVirguleEnPoint("1,5,2"));
}

TEST(Distance, WorkedResults)
{
    // Scores follow 200 × matched letters / (length a + length b), with matches found greedily in
    // order. MARTIN against MARTINE matches 6 letters over 13, giving 1200/13, and DUPONT against
    // DUPOND gives 200 × 5 / 12. Two empty strings score 100. Order matters, as the last pairs
    // show.
    const struct { const char* a; const char* b; double want; } cases[] = {
        {"", "", 100.0},
        {"ABC", "", 0.0},
        {"GARE", "GARE", 100.0},
        {"MARTIN", "MARTINE", 1200.0 / 13},
        {"DUPONT", "DUPOND", 1000.0 / 12},
        {"ABC", "CBA", 200.0 / 6},
        {"ABCD", "BADC", 50.0},
        {"DUPONT JEAN", "JEAN DUPONT", 1000.0 / 22},
        {"BBAB", "BBABA", 600.0 / 9},      // greedy: 3 links though 4 are possible
        {"BBAACB", "BBCBA", 600.0 / 11},   // never-reset counters
        {"ABCACA", "CABAAAB", 800.0 / 13}, // not symmetric...
        {"CABAAAB", "ABCACA", 600.0 / 13}, // ...the other way about
        {"XYZ", "ABC", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.want, SM.Distance(c.a, c.b), 1e-9) << c.a << " / " << c.b;
}

} // namespace
