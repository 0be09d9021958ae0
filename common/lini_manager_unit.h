// Settings reader for "[section]" and "key=value" lines, read once and looked up by
// section and key. Never writes the file.
#pragma once

#include "common/ltypes_unit.h"

#include <cstdint>
#include <string>
#include <vector>

class TIniSection {
public:
    std::string fSection;
    TListOfPairOfStrings fKeyList{"fKeyList"};
};

class TIniManager {
public:
    // Reads FileName; a missing or empty file leaves no sections (reported).
    explicit TIniManager(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);
    // Builds the sections from the lines; null TheLines is reported.
    void AnalyseStrings(const std::vector<std::string>* TheLines);
    void AddSection(std::unique_ptr<TIniSection> TheSection);
    // Index of the first section whose name is not below TheSection (byte order).
    int32_t FindSectionNormalIndex(const std::string& TheSection) const;
    // Value of TheKey in TheSection, or ''.
    std::string Get(const std::string& TheSection, const std::string& TheKey) const;
    // Value as a 32-bit integer, or 0 (reported) when it is none.
    int32_t GetInt(const std::string& TheSection, const std::string& TheKey) const;

private:
    TMyList<TIniSection> fSectionList{"fSectionList"};
};
