// A compiled PCRE2 pattern (8-bit, byte-wise, no UTF mode), JIT-compiled when possible.
// Plain C++, used by the recognisers and the table queries.
#pragma once

#include <string>

class TRegex {
public:
    // Compiles pattern; Valid() tells whether it compiled.
    explicit TRegex(const std::string& pattern);
    ~TRegex();
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    bool Valid() const { return fCode != nullptr; }
    // True when the pattern matches anywhere in subject; false for an invalid pattern.
    bool Search(const std::string& subject) const;

private:
    void* fCode = nullptr;
    void* fMatchData = nullptr;
};
