// SPDX-License-Identifier: MIT
// How long one verse pick takes on the largest verse file the program reads,
// measured against a plain scan of the same bytes, and how much memory the
// pick needs as the verse file grows.
//
// The largest verse file has the count 65535 on its first line and 65535
// verse lines of 255 characters behind it; the clock is pinned to a time of
// day that picks the last of them, so the pick reads the whole file. The
// reference is a plain loop of read() and memchr(): it opens the same file,
// reads it through a buffer of the same size and looks for the carriage
// returns in each block. Both run on a file in the page cache. The ratio
// comes from pairs, a pick and a scan timed one right after the other, the
// one first and then the other: a shared machine's changing load falls on
// both of a pair alike, as it would not on long batches one after the other.
//
//   verse_pick_bench            the full measurement
//   verse_pick_bench --smoke    a small file and a few pairs: it only shows
//                               that the benchmark runs and the pick lands on
//                               the right line
// Options: --pairs=N; for each benchmark alone --min-time=SECONDS, or
// --iterations=N for exactly that many runs (as instruction counts need);
// and Google Benchmark's own flags.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "T2_1_verse.h"
#include "keeping_reporter.h"
#include "own_options.h"
#include "services/posix_services.h"
#include "support/verse_fixtures.h"

namespace {

// ---- The verse files ----

constexpr std::size_t kLineLength = 255;  // the longest line the reader keeps

// Verse line n (from 1) of the tests' numbered verse files, its text filled
// up to 255 characters in all.
std::string LongVerse(std::uint32_t n) {
  std::string text = "Verse " + std::to_string(n) + ": ";
  static constexpr char kWords[] = "and the light shines in the darkness ";
  for (std::size_t i = 0; kReferenceLength + text.size() < kLineLength; ++i) {
    text += kWords[i % (sizeof kWords - 1)];
  }
  return fixtures::Verse(static_cast<int>(n), text);
}

// Writes the count line and `lines` verse lines, each ending CR LF, a line
// at a time, so that no large buffer is ever allocated here: such a buffer
// would stay in the heap and hide what the pick itself needs. Returns the
// file's size.
std::uint64_t WriteVerseFile(const std::string& path, std::uint32_t lines) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << lines << "\r\n";
  for (std::uint32_t n = 1; n <= lines; ++n) out << LongVerse(n) << "\r\n";
  out.close();
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    std::exit(2);
  }
  return std::filesystem::file_size(path);
}

// ---- The services of the pick ----

// No pick in here may ever show a warning.
class ForbiddenWarnings final : public services::WarningBox {
 public:
  void Show(const std::string& text, const std::string& caption) override {
    std::cerr << "unexpected warning \"" << caption << "\": " << text << "\n";
    std::abort();
  }
};

// One verse file and what a pick on it must give.
struct Subject {
  std::string path;
  std::uint32_t lines = 0;
  std::uint64_t size = 0;
  services::TimeOfDay lastLineTime;
  std::string lastLine;
};

services::PosixFileService posixFiles;
fixtures::PinnedClock pinnedClock;
ForbiddenWarnings forbiddenWarnings;
bool wrongPick = false;

// One pick exactly as the main window makes it.
void PickVerse(const Subject& subject) {
  VerseFileName = subject.path;
  const ScopedVerseServices picking({&posixFiles, &pinnedClock, &forbiddenWarnings});
  pinnedClock.time = subject.lastLineTime;
  SeedRandomFromClock();
  if (!OpenVerseFile()) {
    std::cerr << "cannot open " << subject.path << "\n";
    std::abort();
  }
  ReadRandomVerse();
}

// The reference: the same bytes through a buffer of the same size, with a
// search for every carriage return. Returns the number of carriage returns.
std::uint64_t ScanFile(const std::string& path) {
  static char buffer[TextFile::kBufferCapacity];
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  std::uint64_t carriageReturns = 0;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      std::perror("read");
      std::abort();
    }
    if (n == 0) break;
    const char* p = buffer;
    const char* end = buffer + n;
    while (auto* cr =
               static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) {
      ++carriageReturns;
      p = cr + 1;
    }
  }
  ::close(fd);
  return carriageReturns;
}

Subject MakeSubject(const fixtures::ScratchDir& dir, const std::string& name, std::uint32_t lines) {
  Subject subject;
  subject.path = dir.File(name);
  subject.lines = lines;
  subject.size = WriteVerseFile(subject.path, lines);
  subject.lastLine = LongVerse(lines);
  subject.lastLineTime = fixtures::TimeThatPicks(static_cast<std::uint16_t>(lines),
                                                 static_cast<std::uint16_t>(lines - 1));
  return subject;
}

// ---- Memory ----

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::strtol(line.c_str() + length + 1, nullptr, 10);
  return -1;
}

// Lets the peak resident size start again from the present one.
bool ResetPeakResidentSize() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  clearRefs.close();
  return static_cast<bool>(clearRefs);
}

struct PeakGrowth {
  long before = 0, after = 0;
  long Growth() const { return after - before; }
};

PeakGrowth PeakDuringPicks(const Subject& subject, int picks, bool resettable) {
  if (resettable) ResetPeakResidentSize();
  PeakGrowth peak;
  peak.before = StatusKilobytes("VmHWM");
  for (int i = 0; i < picks; ++i) {
    PickVerse(subject);
    if (VerseLine != subject.lastLine) wrongPick = true;
  }
  peak.after = StatusKilobytes("VmHWM");
  return peak;
}

// ---- The benchmarks ----

const Subject* largest = nullptr;

void BM_PickToTheLastLine(benchmark::State& state) {
  for (auto _ : state) {
    PickVerse(*largest);
    if (VerseLine != largest->lastLine) {
      wrongPick = true;
      state.SkipWithError("the pick did not give the last verse line");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largest->size));
}

void BM_ScanReference(benchmark::State& state) {
  const std::uint64_t expected = largest->lines + 1;
  for (auto _ : state) {
    const std::uint64_t carriageReturns = ScanFile(largest->path);
    benchmark::DoNotOptimize(carriageReturns);
    if (carriageReturns != expected) {
      state.SkipWithError("the scan found the wrong number of lines");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * largest->size));
}

// Pairs of a pick and a scan, each timed alone, the pick first in every
// other pair.
struct Pairs {
  std::vector<double> pickNs, scanNs, ratios;
};
Pairs pairs;

double NanosecondsOf(void (*run)()) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void PickTheLargest() {
  PickVerse(*largest);
  if (VerseLine != largest->lastLine) wrongPick = true;
}

void ScanTheLargest() {
  if (ScanFile(largest->path) != largest->lines + 1) wrongPick = true;
}

void BM_PickAgainstScan(benchmark::State& state) {
  bool pickFirst = true;
  for (auto _ : state) {
    double pickNs = 0, scanNs = 0;
    if (pickFirst) {
      pickNs = NanosecondsOf(PickTheLargest);
      scanNs = NanosecondsOf(ScanTheLargest);
    } else {
      scanNs = NanosecondsOf(ScanTheLargest);
      pickNs = NanosecondsOf(PickTheLargest);
    }
    pickFirst = !pickFirst;
    if (wrongPick) {
      state.SkipWithError("the pick or the scan did not give what the file holds");
      break;
    }
    pairs.pickNs.push_back(pickNs);
    pairs.scanNs.push_back(scanNs);
    pairs.ratios.push_back(pickNs / scanNs);
  }
}

constexpr char kPickName[] = "pick_to_the_last_line";
constexpr char kScanName[] = "scan_reference";
constexpr char kPairName[] = "pick_against_scan";

// The value below which `fraction` of the values lie, 0.5 for the median.
double Quantile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = fraction * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

std::string Time(const services::TimeOfDay& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", t.hours, t.minutes, t.seconds,
                t.hundredths);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Our own options come out of argv; the rest goes to Google Benchmark.
  auto own = TakeOwnOptions(argc, argv, {"--smoke", "--pairs=", "--iterations=", "--min-time="});
  const bool smoke = own.count("--smoke") > 0;
  int pairCount = std::atoi(own["--pairs="].c_str());
  const int iterations = std::atoi(own["--iterations="].c_str());
  const double minTime = std::atof(own["--min-time="].c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (pairCount <= 0) pairCount = smoke ? 4 : 401;

  // The largest legal verse file, and one of a sixteenth of its size.
  const std::uint32_t largestLines = smoke ? 4096 : 65535;
  const std::uint32_t smallLines = (largestLines + 1) / 16;
  fixtures::ScratchDir dir;
  Subject large = MakeSubject(dir, "LUMEVAW.TXT", largestLines);
  Subject small = MakeSubject(dir, "SMALL.TXT", smallLines);
  largest = &large;
  std::printf("verse files: %u lines, %llu bytes; %u lines, %llu bytes\n", large.lines,
              static_cast<unsigned long long>(large.size), small.lines,
              static_cast<unsigned long long>(small.size));
  std::printf("the clock at %s picks verse line %u of %u; at %s line %u of %u\n",
              Time(large.lastLineTime).c_str(), large.lines, large.lines,
              Time(small.lastLineTime).c_str(), small.lines, small.lines);

  // Warm-up: both files into the page cache, by the reference scan alone,
  // so that nothing the pick allocates is in the heap yet.
  for (const Subject* subject : {&large, &small})
    for (int i = 0; i < 2; ++i) ScanFile(subject->path);

  // Memory: the peak resident size while picking must not follow the file.
  // The small file comes first: whatever its picks leave in the heap, the
  // picks on the large file may reuse, and only what they need beyond it
  // shows as their growth.
  const bool resettable = ResetPeakResidentSize();
  const int memoryPicks = smoke ? 2 : 5;
  PeakGrowth smallPeak = PeakDuringPicks(small, memoryPicks, resettable);
  PeakGrowth largePeak = PeakDuringPicks(large, memoryPicks, resettable);
  if (wrongPick) {
    std::printf("WRONG PICK: got \"%s\"\n", VerseLine.c_str());
    return 1;
  }
  std::printf("pick check: the last verse line of both files, %zu characters\n\n",
              VerseLine.size());

  // Timing: each benchmark alone, briefly, for its own figures (and for
  // the instruction counts of bench/pick_compare.sh), then the pairs.
  auto* pick = benchmark::RegisterBenchmark(kPickName, BM_PickToTheLastLine);
  auto* scan = benchmark::RegisterBenchmark(kScanName, BM_ScanReference);
  for (auto* b : {pick, scan}) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (smoke || iterations > 0)
      b->Iterations(iterations > 0 ? iterations : 2);
    else
      b->MinTime(minTime > 0 ? minTime : 0.1);
  }
  benchmark::RegisterBenchmark(kPairName, BM_PickAgainstScan)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(pairCount);
  KeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double ratio = Quantile(pairs.ratios, 0.5);
  const double pickNs = Quantile(pairs.pickNs, 0.5);
  const double scanNs = Quantile(pairs.scanNs, 0.5);
  const double megabytes = static_cast<double>(large.size) / 1e6;

  std::printf(
      "\n==== summary (%zu pairs of pick and scan, %u verse lines, %.1f MB, page cache warm) "
      "====\n",
      pairs.ratios.size(), large.lines, megabytes);
  std::printf("median pick to the last line : %9.3f ms  (%7.0f MB/s)\n", pickNs / 1e6,
              pickNs > 0 ? megabytes / (pickNs / 1e9) : 0);
  std::printf("median scan (reference)      : %9.3f ms  (%7.0f MB/s)\n", scanNs / 1e6,
              scanNs > 0 ? megabytes / (scanNs / 1e9) : 0);
  std::printf(
      "ratio pick / scan            : %9.3f    (median of the pairs; goal: at most 1.00%s)\n",
      ratio, smoke ? "; not judged in a smoke run" : (ratio <= 1.00 ? ", met" : ", NOT met"));
  std::printf("  the middle half of the pairs: %.3f to %.3f\n", Quantile(pairs.ratios, 0.25),
              Quantile(pairs.ratios, 0.75));
  std::printf("peak resident size while picking (%s):\n",
              resettable ? "peak reset before each file" : "peak could not be reset");
  std::printf("  %6u lines %9llu bytes: %8ld kB -> %8ld kB, growth %+ld kB\n", small.lines,
              static_cast<unsigned long long>(small.size), smallPeak.before, smallPeak.after,
              smallPeak.Growth());
  std::printf("  %6u lines %9llu bytes: %8ld kB -> %8ld kB, growth %+ld kB\n", large.lines,
              static_cast<unsigned long long>(large.size), largePeak.before, largePeak.after,
              largePeak.Growth());
  std::printf(
      "  growth on the large file minus growth on the small one: %+ld kB "
      "(the file grew by %llu kB)\n",
      largePeak.Growth() - smallPeak.Growth(),
      static_cast<unsigned long long>((large.size - small.size) / 1024));
  std::printf("  (the first picks touch the reader's %zu kB buffer: that growth comes once)\n",
              TextFile::kBufferCapacity / 1024);

  if (wrongPick) {
    std::printf("WRONG PICK: a pick did not give the last verse line\n");
    return 1;
  }
  if (reporter.nanoseconds[kPickName].empty() || reporter.nanoseconds[kScanName].empty() ||
      pairs.ratios.empty()) {
    std::printf("a benchmark gave no result\n");
    return 1;
  }
  return 0;
}
