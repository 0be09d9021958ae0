// Small utilities: range test, min/max and the atomic file replacement.
#include "common/lutils_unit.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Utils, CompriSentreEitherOrderInclusive)
{
    // Both bounds are inclusive, and they can be given in either order.
    EXPECT_TRUE(CompriSentre(5, 1, 10));
    EXPECT_TRUE(CompriSentre(5, 10, 1));
    EXPECT_TRUE(CompriSentre(1, 10, 1));
    EXPECT_TRUE(CompriSentre(10, 1, 10));
    EXPECT_FALSE(CompriSentre(0, 1, 10));
    EXPECT_FALSE(CompriSentre(11, 10, 1));
    EXPECT_EQ(-3, Min(-3, 2));
    EXPECT_EQ(2, Max(-3, 2));
    // Min and Max also handle 64-bit values beyond the 32-bit range.
    EXPECT_EQ(int64_t{-5000000000}, Min(int64_t{-5000000000}, int64_t{1}));
}

TEST(Utils, WriteFileAtomicallyReplacesAndLeavesNoTemporary)
{
    TempWorkDir dir;
    ASSERT_TRUE(WriteFileAtomically("f.txt", "old"));
    // Nine bytes with an embedded NUL replace the old content exactly.
    ASSERT_TRUE(WriteFileAtomically("f.txt", std::string("new\0bytes", 9)));
    EXPECT_EQ(std::string("new\0bytes", 9), TempWorkDir::ReadFile("f.txt"));
    // Only f.txt may be left in the directory, with no temporary file.
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(1, entries);
}

TEST(Utils, WriteFileAtomicallyFailureLeavesOldFileAndSaysWhy)
{
    TempWorkDir dir;
    std::string error;
    // When the parent directory is missing, the call fails and the error text names the path.
    EXPECT_FALSE(WriteFileAtomically("missing/f.txt", "x", &error));
    EXPECT_NE(std::string::npos, error.find("missing/f.txt"));
    ASSERT_TRUE(WriteFileAtomically("f.txt", "old"));
    std::filesystem::create_directory("g");
    // When the target is a directory, the call fails, the directory stays, and the earlier f.txt
    // is untouched.
    EXPECT_FALSE(WriteFileAtomically("g", "x", &error)); // cannot rename a file over a directory
    EXPECT_TRUE(std::filesystem::is_directory("g"));
    EXPECT_EQ("old", TempWorkDir::ReadFile("f.txt"));
}

} // namespace
