// SPDX-License-Identifier: MIT
// How long `lumevaw-check --import` takes on a fortune file of 100,000
// entries, against an awk and iconv pass over the same file, and how much
// memory it needs for it, as a multiple of the source's size.
//
// The source is UTF-8 with accents, an entry of one to three lines each, a
// "-- Autor" under some, about 11 MB in all. A verse file takes 65535 of
// them; the import still reads, converts and weighs every one. Each round imports it into a
// new verse file with the real checker and then runs the reference, a shell
// pipeline that converts the same file to code page 1252 and joins each
// entry into one padded line with CR LF, as the import does: both start a
// process, read the file from the page cache and write their result. The
// peak resident size of the import is its child's (wait4), less that of an
// import of one entry: the fixed cost of the process.
//
//   import_bench            the full measurement
//   import_bench --smoke    a small source and two short rounds: it only
//                           shows that the benchmark runs and the import
//                           adds every entry
// Options: --rounds=N, --entries=N, and Google Benchmark's own flags.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "keeping_reporter.h"
#include "own_options.h"
#include "support/verse_fixtures.h"

extern char** environ;

namespace {

// The source: entry n has a number of its own, so that none repeats.
std::uint64_t WriteFortunes(const std::string& path, int entries) {
  static const char* const kLines[] = {
      "Quem n\xC3\xA3o arrisca n\xC3\xA3o petisca, e quem espera sempre alcan\u00E7a",
      "a paci\xC3\xAAncia \xC3\xA9 amarga, mas o seu fruto \xC3\xA9 doce como o mel",
      "devagar se vai ao longe; quem tudo quer tudo perde no fim",
  };
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (int n = 1; n <= entries; ++n) {
    out << "Ditado " << n << ": " << kLines[n % 3] << "\n";
    if (n % 2) out << "  " << kLines[(n + 1) % 3] << ".\n";
    if (n % 3 == 0) out << "\t-- Autor " << n % 97 << "\n";
    out << "%\n";
  }
  return std::filesystem::file_size(path);
}

struct Ran {
  int status = -1;
  long peakKilobytes = 0;
};

// Runs a command, its output thrown away, and gives its exit status and
// peak resident size.
Ran Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Ran ran;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.peakKilobytes = usage.ru_maxrss;
  return ran;
}

std::string source, smallSource, verseFile, referenceOut;
std::uint64_t sourceSize = 0;
int sourceEntries = 0;
std::vector<long> importPeaks;
bool failed = false;

// A verse file holds 65535 verses at most: the rest are left out, and said so.
constexpr int kMostVerses = 65535;
int ExpectedStatus() { return sourceEntries > kMostVerses ? 1 : 0; }

Ran Import(const std::string& from) {
  std::filesystem::remove(verseFile);
  return Run({LUMEVAW_CHECK_BINARY, "--import", from, verseFile});
}

void BM_Import(benchmark::State& state) {
  for (auto _ : state) {
    const Ran ran = Import(source);
    if (ran.status != ExpectedStatus()) {
      failed = true;
      state.SkipWithError("the import did not add what fits");
      break;
    }
    importPeaks.push_back(ran.peakKilobytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceSize));
}

// The reference: the same file converted and its entries joined, in one pipeline.
void BM_AwkIconvReference(benchmark::State& state) {
  const std::string pipeline = "iconv -f UTF-8 -t CP1252 '" + source +
                               "' | awk 'BEGIN { RS = \"%\\n\" } { gsub(/[ \\t\\n]+/, \" \"); n++;"
                               " printf \"%-24s%s\\r\\n\", \"\", $0 } END { print n }' > '" +
                               referenceOut + "'";
  for (auto _ : state) {
    if (Run({"sh", "-c", pipeline}).status != 0) {
      failed = true;
      state.SkipWithError("the reference pipeline failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sourceSize));
}

constexpr char kImportName[] = "import_fortunes";
constexpr char kReferenceName[] = "awk_iconv_reference";

template <typename T>
T Median(std::vector<T> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  auto own = TakeOwnOptions(argc, argv, {"--smoke", "--rounds=", "--entries="});
  const bool smoke = own.count("--smoke") > 0;
  int rounds = std::atoi(own["--rounds="].c_str());
  int entries = std::atoi(own["--entries="].c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (rounds <= 0) rounds = smoke ? 2 : 5;
  if (entries <= 0) entries = smoke ? 2000 : 100000;

  fixtures::ScratchDir dir;
  source = dir.File("fortunes");
  smallSource = dir.File("one");
  verseFile = dir.File("LUMEVAW.TXT");
  referenceOut = dir.File("reference.out");
  sourceEntries = entries;
  sourceSize = WriteFortunes(source, entries);
  WriteFortunes(smallSource, 1);
  std::printf("source: %d entries, %llu bytes\n", entries,
              static_cast<unsigned long long>(sourceSize));

  // Warm-up, and the fixed cost of the process: an import of one entry.
  const long fixedKilobytes = Import(smallSource).peakKilobytes;
  const Ran first = Import(source);
  const std::string firstLine = [] {
    std::ifstream in(verseFile, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
  }();
  if (first.status != ExpectedStatus() ||
      firstLine != std::to_string(std::min(entries, kMostVerses)) + "\r") {
    std::printf("THE IMPORT FAILED: exit %d, count line \"%s\"\n", first.status, firstLine.c_str());
    return 1;
  }

  auto* import = benchmark::RegisterBenchmark(kImportName, BM_Import);
  auto* reference = benchmark::RegisterBenchmark(kReferenceName, BM_AwkIconvReference);
  for (auto* b : {import, reference}) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Iterations(smoke ? 1 : 3);
  }
  KeepingReporter reporter;
  for (int round = 0; round < rounds && !failed; ++round) {
    benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^") + kImportName + "(/|$)");
    benchmark::RunSpecifiedBenchmarks(&reporter, std::string("^") + kReferenceName + "(/|$)");
  }
  benchmark::Shutdown();
  if (failed || reporter.nanoseconds[kImportName].empty() ||
      reporter.nanoseconds[kReferenceName].empty()) {
    std::printf("a benchmark gave no result\n");
    return 1;
  }

  const double importNs = Median(reporter.nanoseconds[kImportName]);
  const double referenceNs = Median(reporter.nanoseconds[kReferenceName]);
  const double ratio = importNs / referenceNs;
  const long peak = Median(importPeaks);
  const double multiple =
      static_cast<double>(peak - fixedKilobytes) * 1024 / static_cast<double>(sourceSize);
  const char* judged = smoke ? "; not judged in a smoke run" : "";
  std::printf("\n==== summary (%d interleaved rounds, %d entries, %.1f MB) ====\n", rounds, entries,
              static_cast<double>(sourceSize) / 1e6);
  std::printf("median import              : %9.1f ms\n", importNs / 1e6);
  std::printf("median awk + iconv         : %9.1f ms\n", referenceNs / 1e6);
  std::printf("ratio import / reference   : %9.2f   (goal: at most 1.30%s)\n", ratio,
              smoke ? judged : (ratio <= 1.30 ? ", met" : ", NOT met"));
  std::printf("peak resident size         : %9ld kB, of which %ld kB the process's fixed cost\n",
              peak, fixedKilobytes);
  std::printf("beyond the fixed cost      : %9.2f times the source (goal: at most 4%s)\n", multiple,
              smoke ? judged : (multiple <= 4 ? ", met" : ", NOT met"));
  return 0;
}
