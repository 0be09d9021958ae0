// Wall-clock timing helpers for the benchmarks: best of several runs, in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

inline double TimeMs(const std::function<void()>& f, int runs = 3)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
}

// Prints each figure for the small and the large file and how much it grew.
inline void PrintGrowth(const char* what, const std::map<std::string, double>& small,
                        const std::map<std::string, double>& large)
{
    std::printf("%-34s %10s %10s %8s\n", what, "1,000", "9,999", "growth");
    for (const auto& [name, ms] : large)
        std::printf("%-34s %10.3f %10.3f %7.1fx\n", name.c_str(), small.at(name), ms, ms / small.at(name));
}
