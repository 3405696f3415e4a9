// SPDX-License-Identifier: MIT
// The benchmarks' reporter: it prints as the console reporter does, the
// context once however often the benchmarks are run, and keeps the time of
// every repetition of every benchmark, in nanoseconds, for the summary.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class KeepingReporter final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> nanoseconds;

  // Colours only on a terminal.
  KeepingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

  bool ReportContext(const Context& context) override {
    if (contextShown_) return true;
    contextShown_ = true;
    return ConsoleReporter::ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
      nanoseconds[run.run_name.function_name].push_back(run.GetAdjustedRealTime() / perSecond *
                                                        1e9);
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  bool contextShown_ = false;
};
