// A temporary working directory for tests that write relative paths ("./trace.txt").
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The constructor makes a fresh directory and enters it; the destructor goes back to the old
// directory before removing the temporary one, ignoring removal errors.
class TempWorkDir {
public:
    TempWorkDir()
    {
        // mkdtemp fills in the Xs in place, so the template must be a writable array rather than a
        // literal.
        char templ[] = "/tmp/quorvel-test-XXXXXX";
        fPath = ::mkdtemp(templ);
        fOld = std::filesystem::current_path();
        std::filesystem::current_path(fPath);
    }
    ~TempWorkDir()
    {
        std::filesystem::current_path(fOld);
        std::error_code ec;
        std::filesystem::remove_all(fPath, ec);
    }
    const std::filesystem::path& Path() const { return fPath; }

    // Relative names resolve against the current directory, which is the temporary one while a
    // test runs.
    static std::string ReadFile(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::filesystem::path fPath;
    std::filesystem::path fOld;
};
