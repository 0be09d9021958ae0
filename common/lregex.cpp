// PCRE2 wrapper: compile once, match many times.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "common/lregex.h"

#include <pcre2.h>

TRegex::TRegex(const std::string& pattern)
{
    int err = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     0, &err, &offset, nullptr);
    // A pattern that does not compile leaves fCode null, so Search returns false for every
    // subject.
    if (!code)
        return;
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // falls back to the interpreter on failure
    fCode = code;
    // Match data is sized from the pattern once and reused by each Search call.
    fMatchData = pcre2_match_data_create_from_pattern(code, nullptr);
}

TRegex::~TRegex()
{
    // Both PCRE2 free functions accept null, so an uncompiled pattern is destroyed without checks.
    pcre2_match_data_free(static_cast<pcre2_match_data*>(fMatchData));
    pcre2_code_free(static_cast<pcre2_code*>(fCode));
}

bool TRegex::Search(const std::string& subject) const
{
    if (!fCode)
        return false;
    const int rc = pcre2_match(static_cast<pcre2_code*>(fCode),
                               reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                               static_cast<pcre2_match_data*>(fMatchData), nullptr);
    // A return of 0 still means a match (the offset vector was too small), so any non-negative
    // code counts.
    return rc >= 0;
}
