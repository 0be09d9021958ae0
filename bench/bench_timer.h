// Wall-clock timing helpers for the benchmarks: best of several runs, in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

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
