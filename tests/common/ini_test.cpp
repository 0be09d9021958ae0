// Settings reader over real files.
#include "common/lini_manager_unit.h"
#include "temp_dir.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class IniTest : public ::testing::Test {
protected:
    // Writes p.ini in binary mode so the given line ends reach the file unchanged, then builds the
    // manager from it.
    TIniManager Load(const std::string& text)
    {
        std::ofstream("p.ini", std::ios::binary) << text;
        return TIniManager("p.ini");
    }
    TempWorkDir fDir;
    TraceCapture fTrace;
};

TEST_F(IniTest, PortWithSpacesCommentsAndOddLines)
{
    // Keys before the first section ("stray") are not reachable. Spaces around keys and values are
    // trimmed. "port=1=2" keeps only "1". The section name passed to Get is trimmed too, and keys
    // under "[ ]" cannot be reached with "".
    TIniManager ini = Load("; settings\r\n' old comment\r\nstray=1\r\n[general]\r\n"
                           "ClientsServerPort = 4321\r\nport=1=2\r\nnovalue=\r\n= x\r\n"
                           "CopieMailSituation = copie@pharma.fr \r\n[ ]\r\nlost=1\r\n");
    EXPECT_EQ(4321, ini.GetInt("general", "ClientsServerPort"));
    EXPECT_EQ("1", ini.Get("general", "port"));
    EXPECT_EQ("copie@pharma.fr", ini.Get(" general ", "CopieMailSituation"));
    EXPECT_TRUE(fTrace.Alerts().empty());
    // The message shows that a key with an empty value is never stored, whereas
    // TListOfPairOfStrings.AddKeyValue keeps empty values.
    EXPECT_EQ("", ini.Get("general", "novalue"));
    EXPECT_TRUE(fTrace.Has("TListOfPairOfStrings.getValue: parametre n'existe pas : novalue"));
    EXPECT_EQ("", ini.Get("general", "stray"));
    EXPECT_EQ("", ini.Get("", "lost"));
}

TEST_F(IniTest, OnlyCommentsGiveNoSectionsSilently)
{
    // A file of blank and comment lines yields no sections and writes nothing at all to the trace.
    TIniManager ini = Load("; one\n\n' two\n");
    EXPECT_EQ("", ini.Get("general", "x"));
    EXPECT_TRUE(fTrace.Lines().empty());
}

TEST_F(IniTest, SectionCaseAndDuplicateSections)
{
    // Section names are case-sensitive, and a repeated section replaces the whole earlier block
    // rather than merging with it.
    TIniManager ini = Load("[General]\nport=1\n[general]\na=first\nonly=first\n[general]\na=second\n");
    EXPECT_EQ("", ini.Get("general", "port")); // '[General]' sorts elsewhere
    EXPECT_EQ("second", ini.Get("general", "a"));
    EXPECT_EQ("", ini.Get("general", "only")); // the later block hides the earlier one
    EXPECT_EQ("1", ini.Get("General", "port"));
}

TEST_F(IniTest, GetIntRefusesNonIntegers)
{
    // GetInt fails on trailing letters and on values beyond int range. It does no range check
    // beyond that, so 70000 is returned.
    TIniManager ini = Load("[general]\nClientsServerPort=43a\nbig=99999999999\nport=70000\n");
    EXPECT_EQ(0, ini.GetInt("general", "ClientsServerPort"));
    // A failed conversion alerts with the section and key, not with the value.
    EXPECT_EQ((std::vector<std::string>{"Ini_Manager_Unit:TIniManager:GetInt:Can't Find general ClientsServerPort"}),
              fTrace.Alerts());
    EXPECT_EQ(0, ini.GetInt("general", "big"));
    EXPECT_EQ(70000, ini.GetInt("general", "port"));
}

TEST_F(IniTest, MissingAndEmptyFilesAreReported)
{
    // A missing file and an empty file each raise their own single alert, and Get on them returns
    // "".
    TIniManager missing("nothere.ini");
    EXPECT_EQ((std::vector<std::string>{"Ini_Manager_Unit:LoadFromFile:Bad filename : nothere.ini"}),
              fTrace.Alerts());
    EXPECT_EQ("", missing.Get("general", "x"));
    fTrace.Clear();
    TIniManager empty = Load("");
    EXPECT_EQ((std::vector<std::string>{"Ini_Manager_Unit:LoadFromFile:Fichier ini vide"}), fTrace.Alerts());
    fTrace.Clear();
    // A null line list is reported rather than dereferenced.
    empty.AnalyseStrings(nullptr);
    EXPECT_EQ((std::vector<std::string>{"TIniManager.AnalyseStrings: parametre Lignes vide"}), fTrace.Alerts());
}

} // namespace
