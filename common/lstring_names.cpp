// Text toolkit: name normalisation (upper case without accents, short company and
// contact names) and the similarity score of table queries.
#include "common/lstring_manager_unit.h"

#include "common/ltrace_unit.h"

#include <algorithm>
#include <vector>

namespace {
// The letter a second byte after C3 stands for, or 0 when it is not a known letter.
char AccentedC3Letter(unsigned char second)
{
    // Any byte not listed gives 0, and the caller then keeps both bytes unchanged.
    switch (second) {
    case 0xA0: case 0xA2: case 0xA4: return 'A';
    case 0xA8: case 0xA9: case 0xAA: case 0xAB: case 0x8B: return 'E';
    case 0xAC: case 0xAE: case 0xAF: case 0x8F: return 'I';
    case 0xB4: case 0xB6: return 'O';
    case 0xB9: case 0xBB: case 0xBC: return 'U';
    case 0xBF: return 'Y';
    case 0xA7: return 'C';
    default: return 0;
    }
}
} // namespace

std::string TStringManager::MyUpperCase(const std::string& TheStr) const
{
    std::string out;
    out.reserve(TheStr.size());
    for (size_t i = 0; i < TheStr.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(TheStr[i]);
        const bool hasNext = i + 1 < TheStr.size();
        const unsigned char next = hasNext ? static_cast<unsigned char>(TheStr[i + 1]) : 0;
        // Only ASCII letters are folded; other bytes, including multi-byte sequences not led by C3
        // or the C5 93 pair, pass through unchanged.
        if (c >= 'a' && c <= 'z') {
            out.push_back(static_cast<char>(c - 32));
        } else if (c == 0xC5 && hasNext && next == 0x93) {
            out += "OE";
            ++i;
        } else if (c == 0xC3 && hasNext) {
            if (const char letter = AccentedC3Letter(next)) {
                out.push_back(letter);
            } else {
                // Unknown letter: reported, then copied as it stands.
                M.Warning("TStringManager.MyUpperCase: caractere non reconnu, ord = ",
                          static_cast<int32_t>(next));
                out.push_back(static_cast<char>(c));
                out.push_back(static_cast<char>(next));
            }
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

namespace {
// Applies the replacements in order, pass after pass, until a pass changes nothing.
// Every replacement of these tables shortens the text, so a pass changed it exactly
// when one of its texts was found.
std::string ReplaceUntilStable(const TStringManager& sm, std::string s,
                               const std::vector<std::pair<const char*, const char*>>& table)
{
    // Passes repeat because one pass can leave new matches: with " DE " made " ", "A DE DE B"
    // becomes "A DE B", the second match sharing the first's space, and the next pass gives "A B".
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [what, with] : table) {
            if (s.find(what) != std::string::npos) {
                s = sm.MyReplace(s, what, with);
                changed = true;
            }
        }
    }
    return s;
}
} // namespace

std::string TStringManager::ReducePharmacyName(const std::string& TheName) const
{
    // Matching is case-sensitive, so only upper-case forms are removed; "NOUVELLE PHARMACIE" comes
    // before "PHARMACIE" so it is removed whole.
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"NOUVELLE PHARMACIE", ""}, {"PHARMACIE", ""}, {"OFFICINE", ""}, {" DE ", " "},
        {" LA ", " "},  {" D'", " "},  {" DU ", " "},  {" DES ", " "},
        {" LES ", " "}, {" L'", " "},  {"PHARMACY", " "}, {"  ", " "},
    };
    const std::string reduced = MonTrim(ReplaceUntilStable(*this, TheName, table), ' ');
    // The input is kept when what is left is no valid company name: "PHARMACIE DU" reduces to
    // "DU", under four bytes, so it comes back unchanged.
    return IsACorrectSocieteName(reduced) ? reduced : TheName;
}

std::string TStringManager::ReduceContactName(const std::string& TheName) const
{
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"DOCTEUR ", ""}, {"DR ", ""}, {"  ", " "},
    };
    // "DOCTEUR ABC DEF" reduces to "ABC DEF"; an invalid result again gives back the input.
    const std::string reduced = MonTrim(ReplaceUntilStable(*this, TheName, table), ' ');
    return IsACorrectContactName(reduced) ? reduced : TheName;
}

std::string TStringManager::ReplaceAbbreviations(const std::string& aStr) const
{
    // The prefix only decides whether to replace; then every "PHIE " in the text is expanded, not
    // just the first.
    return BeginsBy(aStr, "PHIE ") ? MyReplace(aStr, "PHIE ", "PHARMACIE ") : aStr;
}

std::string TStringManager::ReplaceEsperluette(const std::string& aStr) const
{
    return MyReplace(aStr, "&", "et");
}

std::string TStringManager::FilterOutCharacters(const std::string& aStr,
                                                const std::string& AcceptedChars) const
{
    std::string out;
    // Bytes are tested one by one, so each byte of a multi-byte character in AcceptedChars is
    // accepted on its own.
    for (const char c : aStr)
        if (AcceptedChars.find(c) != std::string::npos)
            out.push_back(c);
    return out;
}

std::string TStringManager::TransformePointEnVirgule(const std::string& St) const
{
    std::string out = St;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

std::string TStringManager::TransformeVirguleEnPoint(const std::string& St) const
{
    std::string out = St;
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

double TStringManager::Distance(const std::string& StrA, const std::string& StrB) const
{
    const size_t total = StrA.size() + StrB.size();
    // Two empty texts are fully similar; one empty text gives no links and so 0.
    if (total == 0)
        return 100.0;
    struct TLink {
        int32_t A = 0, B = 0;
        int64_t NbCross = 0;
    };
    // Two links conflict when their orders cross or they share a position; a link conflicts with
    // itself, so every count rises by at least one per pass.
    auto conflict = [](const TLink& l, const TLink& m) {
        return (l.A <= m.A && l.B >= m.B) || (l.A >= m.A && l.B <= m.B);
    };
    std::vector<TLink> links;
    // One link per pair of equal bytes, positions 1-based, so n bytes against m bytes can make up
    // to n * m links.
    for (size_t i = 0; i < StrA.size(); ++i)
        for (size_t j = 0; j < StrB.size(); ++j)
            if (StrA[i] == StrB[j])
                links.push_back({static_cast<int32_t>(i + 1), static_cast<int32_t>(j + 1), 0});
    size_t finals = 0;
    while (!links.empty()) {
        // Counters accumulate over the passes: they are never reset.
        for (auto& l : links)
            for (const auto& m : links)
                if (conflict(l, m))
                    ++l.NbCross;
        size_t best = 0;
        // Ties go to the earliest link, and that order depends on which text is StrA, hence the
        // lack of symmetry.
        for (size_t k = 1; k < links.size(); ++k)
            if (links[k].NbCross < links[best].NbCross)
                best = k;
        const TLink chosen = links[best];
        ++finals;
        std::vector<TLink> kept;
        kept.reserve(links.size());
        // Dropping every link that conflicts with the chosen one removes the chosen one too and
        // leaves only links in order with it, so the chosen links form a common subsequence.
        for (const auto& l : links)
            if (!conflict(l, chosen))
                kept.push_back(l);
        links.swap(kept);
    }
    // Each chosen link covers one byte of each text: "ab" against "ab" keeps (1,1) and (2,2),
    // giving 2 * 200 / 4 = 100.
    return static_cast<double>(finals) * 200.0 / static_cast<double>(total);
}
