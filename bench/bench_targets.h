// A benchmark's targets: each printed with its figure and whether it was met,
// then one verdict. A full run that misses one exits 3; the short run (CTest's,
// ONDRIX_BENCH_SHORT set) proves only that the benchmark runs, so its few
// rounds are printed and held to nothing.
#pragma once

#include <QtGlobal>

#include <cstdarg>
#include <cstdio>

class BenchTargets {
public:
    explicit BenchTargets(const char *benchmark) : m_benchmark(benchmark) {}

    // Prints "target: <what>: met" or "... MISSED"; printf-style.
    bool check(bool met, const char *format, ...) __attribute__((format(printf, 3, 4)))
    {
        std::va_list args;
        va_start(args, format);
        std::printf("target: ");
        std::vprintf(format, args);
        va_end(args);
        std::printf(": %s\n", met ? "met" : "MISSED");
        ++m_checked;
        if (!met)
            ++m_missed;
        return met;
    }

    int missed() const { return m_missed; }

    static bool shortRun() { return qEnvironmentVariableIsSet("ONDRIX_BENCH_SHORT"); }

    // The verdict line and the exit status: 0 when every target was met (or
    // in the short run), 3 when one was missed.
    int exitCode() const
    {
        if (shortRun()) {
            std::printf("%s: short run, %d of %d targets missed, none held\n", m_benchmark, m_missed, m_checked);
            std::fflush(stdout);
            return 0;
        }
        if (m_missed == 0)
            std::printf("%s: all %d targets met\n", m_benchmark, m_checked);
        else
            std::printf("%s: %d of %d targets MISSED\n", m_benchmark, m_missed, m_checked);
        std::fflush(stdout);
        return m_missed == 0 ? 0 : 3;
    }

private:
    const char *m_benchmark;
    int m_checked = 0;
    int m_missed = 0;
};
