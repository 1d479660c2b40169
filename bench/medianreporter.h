#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

// Keeps every repetition's time per iteration and answers the median, so
// that a burst of other work on the machine moves no figure much.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> seconds;
    std::map<std::string, std::vector<double>> cpuSeconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double iterations = static_cast<double>(run.iterations);
                seconds[run.run_name.str()].push_back(run.real_accumulated_time / iterations);
                cpuSeconds[run.run_name.str()].push_back(run.cpu_accumulated_time / iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median wall-clock time of one iteration of the first benchmark whose
    // name starts with prefix; the CPU time with `cpu`.
    double median(const std::string& prefix, bool cpu = false) const
    {
        for (const auto& [key, values] : cpu ? cpuSeconds : seconds) {
            if (key.rfind(prefix, 0) == 0 && !values.empty()) {
                std::vector<double> sorted = values;
                std::sort(sorted.begin(), sorted.end());
                const std::size_t n = sorted.size();
                return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            }
        }
        return std::nan("");
    }
};
