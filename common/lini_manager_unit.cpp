// Settings reader: sections sorted by name, the last of two same-named sections winning.
#include "common/lini_manager_unit.h"

#include "common/lstring_manager_unit.h"
#include "common/lutils_unit.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {
// Trims spaces and lowers ASCII letters byte by byte. Get uses it to compare section names
// regardless of case and outer spaces.
std::string LowerTrimmed(const std::string& s)
{
    std::string t = SM.MonTrim(s, ' ');
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t;
}

} // namespace

TIniManager::TIniManager(const std::string& FileName) { LoadFromFile(FileName); }

void TIniManager::LoadFromFile(const std::string& FileName)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(FileName, lines)) {
        M.Error("Ini_Manager_Unit:LoadFromFile:Bad filename : " + FileName);
        return;
    }
    if (lines.empty())
        M.Error("Ini_Manager_Unit:LoadFromFile:Fichier ini vide");
    else
        AnalyseStrings(&lines);
}

void TIniManager::AnalyseStrings(const std::vector<std::string>* TheLines)
{
    if (!TheLines) {
        M.Error("TIniManager.AnalyseStrings: parametre Lignes vide");
        return;
    }
    std::unique_ptr<TIniSection> current;
    // flush hands a finished section to AddSection, drops one whose name is empty, and clears
    // current for the next header.
    auto flush = [&] {
        if (current && !current->fSection.empty())
            AddSection(std::move(current));
        current.reset();
    };
    for (const auto& line : *TheLines) {
        const std::string kind = SM.IniLineGetType(line);
        if (kind == "section") {
            flush();
            current = std::make_unique<TIniSection>();
            current->fSection = SM.MonTrim(SM.IniLineGetSection(line), ' ');
        } else if (kind == "keyvalue" && current) {
            const std::string key = SM.MonTrim(SM.IniLineGetKey(line), ' ');
            const std::string value = SM.MonTrim(SM.IniLineGetValue(line), ' ');
            // Pairs whose key or value is empty after trimming are not kept.
            if (!key.empty() && !value.empty())
                current->fKeyList.AddKeyValue(key, value);
        }
    }
    // The last section has no header after it, so it is flushed after the loop.
    flush();
}

void TIniManager::AddSection(std::unique_ptr<TIniSection> TheSection)
{
    const int32_t at = FindSectionNormalIndex(TheSection->fSection);
    // Inserting at the first name not below the new one keeps the list sorted. It also puts a
    // newer section ahead of an older namesake, and that front section is the one Get finds.
    fSectionList.Insert(at, std::move(TheSection));
}

int32_t TIniManager::FindSectionNormalIndex(const std::string& TheSection) const
{
    const int32_t n = fSectionList.GetCount();
    // This is a linear scan. The list stays sorted because AddSection inserts only at this
    // position.
    for (int32_t i = 0; i < n; ++i)
        if (!(fSectionList.GetItem(i)->fSection < TheSection))
            return i;
    return n;
}

std::string TIniManager::Get(const std::string& TheSection, const std::string& TheKey) const
{
    const int32_t i = FindSectionNormalIndex(TheSection);
    if (i >= 0 && i < fSectionList.GetCount()) {
        const TIniSection* s = fSectionList.GetItem(i);
        // Only the section at the lower-bound position is checked, ignoring case and outer spaces.
        if (LowerTrimmed(s->fSection) == LowerTrimmed(TheSection))
            return s->fKeyList.GetValue(TheKey);
    }
    return "";
}

int32_t TIniManager::GetInt(const std::string& TheSection, const std::string& TheKey) const
{
    const std::string v = Get(TheSection, TheKey);
    // Reading into 64 bits lets a value such as "3000000000" parse and then fail the bounds check,
    // which returns 0 with the error.
    int64_t value = 0;
    if (SM.IsAInteger(v)) {
        const auto r = std::from_chars(v.data(), v.data() + v.size(), value);
        if (r.ec == std::errc() && value >= INT32_MIN && value <= INT32_MAX)
            return static_cast<int32_t>(value);
    }
    M.Error("Ini_Manager_Unit:TIniManager:GetInt:Can't Find " + TheSection + " " + TheKey);
    return 0;
}
