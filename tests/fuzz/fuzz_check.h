#pragma once
// An invariant of a fuzz target: when it does not hold, the input is a
// finding, reported by libFuzzer as a crash with the expression.

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                   \
    do {                                                                                                       \
        if (!(condition)) {                                                                                    \
            std::fprintf(stderr, "%s:%d: invariant failed: %s\n", __FILE__, __LINE__, #condition);             \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (false)
