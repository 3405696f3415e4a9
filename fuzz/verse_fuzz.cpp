// SPDX-License-Identifier: MIT
// The fuzz target of the verse file: arbitrary bytes as LUMEVAW.TXT, picked
// at an arbitrary time of day, served in arbitrary pieces, with a read or a
// close refused now and then, or any system call under the file service
// failing (interrupted in bursts or for ever, or refused with any error), and
// each result held against a plain model of how the program reads its verse
// file. The same bytes are the program's path, as the system gives it or
// fails to, and the verse file's name derived from it.
//
// The input's first bytes choose the circumstances (see Circumstances); the
// rest is the verse file. A broken expectation aborts with its reason.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "T2_1_verse.h"
#include "services/errors.h"
#include "services/posix_services.h"

namespace {

[[noreturn]] void Broken(const char* expectation, int line) {
  std::fprintf(stderr, "verse_fuzz.cpp:%d: expected %s\n", line, expectation);
  std::abort();
}
#define EXPECT(condition) ((condition) ? (void)0 : Broken(#condition, __LINE__))

// ---- The model: the verse file's rules, as a plain walk over the bytes ----

constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kReference = 24;

// A line of the content as the rules give it: its first 255 characters, its
// whole length, and how it ends.
struct ModelLine {
  std::string text;
  std::uint64_t length = 0;
  TextFile::LineEnd end = TextFile::LineEnd::kEndOfContent;
};

// The lines of the content: it ends at the first Ctrl+Z; a line ends at a
// carriage return and takes one line feed right behind it along; only the
// first 255 characters of a line are kept.
struct ModelContent {
  std::vector<ModelLine> lines;
  bool endsAtCtrlZ = false;

  // Beyond the content every line reads as empty.
  ModelLine Line(std::size_t index) const {
    return index < lines.size() ? lines[index] : ModelLine{};
  }
  std::string Text(std::size_t index) const { return Line(index).text; }
};

ModelContent ModelLines(std::string_view bytes) {
  ModelContent content;
  ModelLine line;
  bool lineStarted = false;
  std::size_t i = 0;
  for (; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r') {
      line.end = TextFile::LineEnd::kCarriageReturn;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        line.end = TextFile::LineEnd::kCarriageReturnLineFeed;
        ++i;
      }
      content.lines.push_back(line);
      line = {};
      lineStarted = false;
      continue;
    }
    lineStarted = true;
    ++line.length;
    if (line.text.size() < kLongestLine) line.text += bytes[i];
  }
  if (lineStarted) content.lines.push_back(line);
  content.endsAtCtrlZ = i < bytes.size();
  return content;
}

bool IsDigitOfBase(char c, int base) {
  if (c >= '0' && c <= '9') return true;
  return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// The count line: blanks, a sign, "$" for hexadecimal, digits and nothing
// else; decimal values within 32-bit signed range, hexadecimal ones within
// 32 bits, negated in two's complement by "-".
std::optional<std::int32_t> ModelCount(std::string_view line) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  bool negative = false;
  if (!line.empty() && (line.front() == '+' || line.front() == '-')) {
    negative = line.front() == '-';
    line.remove_prefix(1);
  }
  int base = 10;
  if (!line.empty() && line.front() == '$') {
    base = 16;
    line.remove_prefix(1);
  }
  if (line.empty()) return std::nullopt;
  for (char c : line) {
    if (!IsDigitOfBase(c, base)) return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), magnitude, base);
  if (error != std::errc() || end != line.data() + line.size()) return std::nullopt;
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  if (magnitude > limit) return std::nullopt;
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

// The generator: the time of day packed into the seed, one linear
// congruential step, the step's 32 bits scaled to the count.
struct ModelPick {
  std::uint32_t state;
  std::uint16_t index;
};
std::uint32_t ModelSeed(const services::TimeOfDay& at) {
  return (at.seconds << 24) | (at.hundredths << 16) | (at.hours << 8) | at.minutes;
}
ModelPick ModelRandomPick(const services::TimeOfDay& at, std::uint16_t count) {
  const std::uint32_t state = ModelSeed(at) * 134775813u + 1u;
  return {state, static_cast<std::uint16_t>((std::uint64_t{state} * count) >> 32)};
}

// The text behind the reference, a blank, the reference; 255 characters at most.
std::string ModelDisplay(std::string_view line) {
  std::string text;
  for (std::size_t i = kReference; i < line.size(); ++i) text += line[i];
  text += ' ';
  for (std::size_t i = 0; i < line.size() && i < kReference; ++i) text += line[i];
  if (text.size() > kLongestLine) text.erase(kLongestLine);
  return text;
}

// The code that the file service reports for a call that the system refuses
// with `errnoValue`, asked of the service itself: a pick must raise what the
// service reports. The codes themselves are held against their documented
// meaning once, in the unit tests (InOutError.NamesTheCodesOfTheSystem).
int ServiceErrorCode(int errnoValue) {
  class RefusingReads final : public services::SystemCalls {
   public:
    explicit RefusingReads(int refusal) : refusal_(refusal) {}
    ssize_t Read(int, void*, std::size_t) override {
      errno = refusal_;
      return -1;
    }

   private:
    int refusal_;
  };
  RefusingReads system(errnoValue);
  char byte = 0;
  return services::PosixFileService(system).ReadSome(0, &byte, 1).error;
}

// The verse file's name: the program's path with its last three characters
// replaced by "TXT"; no name at all for an empty path.
std::string ModelVerseFileName(std::string_view programPath) {
  if (programPath.empty()) return {};
  const std::size_t extension = std::min<std::size_t>(3, programPath.size());
  return std::string(programPath.substr(0, programPath.size() - extension)) + "TXT";
}

// ---- The circumstances of one run ----

enum class Source {
  kMemory,         // served from memory, in pieces
  kRealFile,       // the real file service, on a file in memory
  kMissing,        // the file cannot be opened
  kReadFault,      // one read is refused
  kCloseFault,     // the close is refused
  kFailingSystem,  // the real file service on system calls that fail
};

// A fault of a system call: interrupted (for a burst of calls, or for ever),
// or refused with an errno value.
struct SystemFault {
  int errnoValue;
  bool endless;  // of an interruption
};

struct Circumstances {
  services::TimeOfDay at;
  std::size_t bufferSize;  // of the reader that is driven line by line
  Source source;
  unsigned pieceLimit;       // most bytes one read gives; 0: as many as asked
  int refusedRead;           // the read (from 1) that is refused
  int errorCode;             // of the refused read or close
  std::uint8_t skipPattern;  // which lines the line-by-line reader skips
  // Of a failing system: the call (from 1) that fails, how, and how many
  // times in a row an interruption comes.
  int failingCall;
  SystemFault fault;
  int burst;
};

constexpr std::size_t kHeaderSize = 8;

Circumstances Decode(const std::uint8_t* h) {
  Circumstances c;
  c.at = {h[0] % 24u, h[1] % 60u, h[2] % 60u, h[3] % 100u};
  const unsigned size = (h[4] << 8) | h[5];
  // Mostly small buffers, so that every boundary is met; now and then the
  // full one, or 0, which the reader takes as the full one too.
  c.bufferSize = size >= 0xF000 ? TextFile::kBufferCapacity : size >= 0xE000 ? 0 : 1 + size % 300;
  switch (h[6] % 16) {
    case 0:
      c.source = Source::kRealFile;
      break;
    case 1:
      c.source = Source::kMissing;
      break;
    case 2:
    case 3:
      c.source = Source::kReadFault;
      break;
    case 4:
      c.source = Source::kCloseFault;
      break;
    case 6:
    case 7:
    case 8:
      c.source = Source::kFailingSystem;
      break;
    default:
      c.source = Source::kMemory;
  }
  c.pieceLimit = h[7] >= 0xC0 ? 0 : 1 + h[7] % 64;
  c.refusedRead = 1 + (h[6] >> 4) % 8;
  static constexpr int kCodes[] = {5, 30, 101, 103, 2, 6, 21, 150};
  c.errorCode = kCodes[h[7] % 8];
  c.skipPattern = static_cast<std::uint8_t>(h[4] ^ h[7]);
  static constexpr SystemFault kFaults[] = {
      {EINTR, false},        {EINTR, true},   {EIO, false},    {ENOMEM, false},
      {EACCES, false},       {EPERM, false},  {ENOENT, false}, {ENOTDIR, false},
      {ENAMETOOLONG, false}, {EMFILE, false}, {ENFILE, false}, {ENOSPC, false},
      {EDQUOT, false},       {EISDIR, false}, {ENXIO, false},  {EOVERFLOW, false}};
  c.failingCall = c.refusedRead;
  c.fault = kFaults[h[7] % 16];
  c.burst = 1 + h[5] % services::kRetriesOfAnInterruptedCall;
  return c;
}

// ---- The services ----

// The verse file served from memory. Reads give pieces of varying length up
// to the limit, so that lines, line ends and Ctrl+Z fall on every boundary.
// Anything done with a handle that is not open aborts.
class MemoryFiles final : public services::FileService {
 public:
  static constexpr int kHandle = 7;

  MemoryFiles(std::string_view bytes, const Circumstances& c) : bytes_(bytes), c_(c) {}

  Opened OpenForReading(const std::string&) override {
    EXPECT(!open_);
    ++opens_;
    if (c_.source == Source::kMissing) return {-1, 2};
    open_ = true;
    offset_ = 0;
    return {kHandle, 0};
  }
  Read ReadSome(int handle, char* buffer, std::size_t size) override {
    EXPECT(open_ && handle == kHandle);
    EXPECT(size >= 1 && size <= TextFile::kBufferCapacity);
    ++reads_;
    if (c_.source == Source::kReadFault && reads_ == c_.refusedRead) return {0, c_.errorCode};
    std::size_t piece = std::min(size, bytes_.size() - offset_);
    if (c_.pieceLimit != 0) piece = std::min<std::size_t>(piece, 1 + (reads_ * 7u) % c_.pieceLimit);
    std::copy_n(bytes_.begin() + offset_, piece, buffer);
    offset_ += piece;
    return {piece, 0};
  }
  int Close(int handle) override {
    EXPECT(open_ && handle == kHandle);
    open_ = false;
    return c_.source == Source::kCloseFault ? c_.errorCode : 0;
  }

  bool IsOpen() const { return open_; }
  int Reads() const { return reads_; }
  int Opens() const { return opens_; }

 private:
  std::string_view bytes_;
  const Circumstances& c_;
  bool open_ = false;
  std::size_t offset_ = 0;
  int reads_ = 0;
  int opens_ = 0;
};

// The verse file as a real file, kept in memory: a memory file reopened by
// its /proc name goes through every system call the program makes.
class RealFile {
 public:
  RealFile() : fd_(::memfd_create("LUMEVAW.TXT", MFD_CLOEXEC)) { EXPECT(fd_ >= 0); }
  std::string Hold(std::string_view bytes) {
    EXPECT(::ftruncate(fd_, 0) == 0);
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      EXPECT(n > 0);
      done += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

// The system's calls under the file service, one of which fails as the
// circumstances say. It remembers which kind of call the fault hit, and
// whether the fault stuck (an interruption within the bound does not). A
// close that fails has released its descriptor all the same, as on Linux.
class FailingSystem final : public services::SystemCalls {
 public:
  enum class Call {
    kNone,
    kLookUp,          // the open by name that learns the file's kind
    kFileStatus,      // of that file
    kOpenForReading,  // the same file, for reading
    kRead,
    kCloseLookUp,
    kClose,  // of the file opened for reading
    kReadLink,
  };

  explicit FailingSystem(const Circumstances& c) : c_(c) {}

  int Open(const char* name, int flags) override {
    const bool lookUp = flags & O_PATH;
    if (Fails(lookUp ? Call::kLookUp : Call::kOpenForReading)) return -1;
    const int fd = SystemCalls::Open(name, flags);
    if (lookUp) lookUps_.push_back(fd);
    return fd;
  }
  int FileStatus(int handle, struct stat* info) override {
    if (Fails(Call::kFileStatus)) return -1;
    return SystemCalls::FileStatus(handle, info);
  }
  ssize_t Read(int handle, void* buffer, std::size_t size) override {
    if (Fails(Call::kRead)) return -1;
    return SystemCalls::Read(handle, buffer, size);
  }
  int Close(int handle) override {
    const bool lookUp = std::find(lookUps_.begin(), lookUps_.end(), handle) != lookUps_.end();
    const int result = SystemCalls::Close(handle);
    EXPECT(result == 0);
    return Fails(lookUp ? Call::kCloseLookUp : Call::kClose) ? -1 : 0;
  }
  // The program's path is `path`, given in pieces as large as the buffer.
  std::string path;
  ssize_t ReadLink(const char* name, char* buffer, std::size_t size) override {
    EXPECT(std::string_view(name) == "/proc/self/exe");
    if (Fails(Call::kReadLink)) return -1;
    const std::size_t n = std::min(size, path.size());
    std::copy_n(path.begin(), n, buffer);
    return static_cast<ssize_t>(n);
  }

  Call Hit() const { return hit_; }
  // Whether the call that the fault hit failed in the end. An interrupted
  // open or read is made again, a bounded number of times; an interrupted
  // close has closed (Linux); the file's kind and the program's path are
  // asked once. The file not found when it is opened again for reading means
  // that /proc is missing: it is opened by its name instead.
  bool FaultStuck() const {
    const int e = c_.fault.errnoValue;
    switch (hit_) {
      case Call::kNone:
        return false;
      case Call::kClose:
      case Call::kCloseLookUp:
        return e != EINTR;
      case Call::kFileStatus:
      case Call::kReadLink:
        return true;
      case Call::kOpenForReading:
        if (e == ENOENT) return false;
        [[fallthrough]];
      default:
        return e != EINTR || c_.fault.endless;
    }
  }
  // The errno value the failing call ended with.
  int StuckErrno() const { return c_.fault.errnoValue == EINTR ? EIO : c_.fault.errnoValue; }
  int Interruptions() const { return interruptions_; }
  int ReadLinks() const { return readLinks_; }

 private:
  bool Fails(Call call) {
    if (call == Call::kReadLink) ++readLinks_;
    if (interruptionsLeft_ != 0 && call == hit_) {
      --interruptionsLeft_;
      ++interruptions_;
      errno = EINTR;
      return true;
    }
    if (++calls_ != c_.failingCall) return false;
    hit_ = call;
    errno = c_.fault.errnoValue;
    if (errno == EINTR) {
      interruptionsLeft_ = (c_.fault.endless ? 1'000'000 : c_.burst) - 1;
      ++interruptions_;
    }
    return true;
  }

  const Circumstances& c_;
  std::vector<int> lookUps_;
  int calls_ = 0;
  int readLinks_ = 0;
  Call hit_ = Call::kNone;
  int interruptionsLeft_ = 0;
  int interruptions_ = 0;
};

class PinnedClock final : public services::Clock {
 public:
  explicit PinnedClock(const services::TimeOfDay& at) : at_(at) {}
  services::TimeOfDay Now() override { return at_; }

 private:
  services::TimeOfDay at_;
};

class RecordingWarnings final : public services::WarningBox {
 public:
  std::vector<std::string> shown;
  void Show(const std::string& text, const std::string& caption) override {
    EXPECT(caption == kWarningCaption);
    shown.push_back(text);
  }
};

// The lowest free descriptor: it comes back the same when nothing was left open.
int LowestFreeDescriptor() {
  int fd = ::dup(0);
  EXPECT(fd >= 0);
  ::close(fd);
  return fd;
}

// ---- The checks ----

void CheckDisplayText(std::string_view line) {
  const std::string text = DisplayText(line);
  EXPECT(text.size() <= kMaxLineLength);
  EXPECT(text == ModelDisplay(line));
}

// A pick as the main window makes it: seed, open, read, show.
void CheckPick(std::string_view bytes, const Circumstances& c) {
  static RealFile realFile;
  MemoryFiles memory(bytes, c);
  services::PosixFileService posix;
  FailingSystem failing(c);
  services::PosixFileService failingFiles(failing);
  PinnedClock clock(c.at);
  RecordingWarnings warnings;
  const bool failingSystem = c.source == Source::kFailingSystem;
  const bool real = c.source == Source::kRealFile || failingSystem;
  services::FileService* files = &memory;
  if (real) files = failingSystem ? &failingFiles : &posix;
  const ScopedVerseServices picking({files, &clock, &warnings});
  VerseFileName = real ? realFile.Hold(bytes) : "LUMEVAW.TXT";
  VerseLine = "the verse shown before";
  const int freeDescriptor = LowestFreeDescriptor();

  const auto content = ModelLines(bytes);
  const auto count = ModelCount(content.Text(0));
  const auto pick = ModelRandomPick(c.at, count ? static_cast<std::uint16_t>(*count) : 0);
  const std::string verseLine = count ? content.Text(1u + pick.index) : content.Text(0);
  const std::vector<std::string> expectedWarnings =
      count ? std::vector<std::string>{} : std::vector<std::string>{kFormatWarning};

  // The count parser agrees with the model on every first line.
  EXPECT(ParseCount(content.Text(0)) == count);

  SeedRandomFromClock();
  const bool opened = OpenVerseFile();
  // However the system fails, it is asked again a bounded number of times.
  EXPECT(failing.Interruptions() <= services::kRetriesOfAnInterruptedCall + 1);
  using Call = FailingSystem::Call;
  Call hit = failing.FaultStuck() ? failing.Hit() : Call::kNone;
  if (failingSystem &&
      (hit == Call::kLookUp || hit == Call::kFileStatus || hit == Call::kOpenForReading)) {
    // A verse file that the system does not let be opened is a missing one.
    EXPECT(!opened);
    EXPECT(warnings.shown == std::vector<std::string>{kMissingFileWarning});
    EXPECT(VerseLine == "the verse shown before");
    EXPECT(!VerseFile.IsOpen());
    EXPECT(LowestFreeDescriptor() == freeDescriptor);
    return;
  }
  if (!opened) {
    EXPECT(c.source == Source::kMissing);
    EXPECT(warnings.shown == std::vector<std::string>{kMissingFileWarning});
    EXPECT(VerseLine == "the verse shown before");
    EXPECT(memory.Reads() == 0);
    EXPECT(!VerseFile.IsOpen());
    return;
  }
  EXPECT(c.source != Source::kMissing);
  EXPECT(warnings.shown.empty());

  std::optional<int> raised;
  try {
    ReadRandomVerse();
  } catch (const services::InOutError& error) {
    raised = error.ErrorCode();
    EXPECT(error.what() == services::InOutErrorMessage(error.ErrorCode()));
  }
  EXPECT(!VerseFile.IsOpen());
  EXPECT(!memory.IsOpen());
  EXPECT(memory.Opens() <= 1);
  EXPECT(LowestFreeDescriptor() == freeDescriptor);
  // Every read but the last gives at least one byte: no reading in circles.
  EXPECT(static_cast<std::size_t>(memory.Reads()) <= bytes.size() + 1);

  EXPECT(failing.Interruptions() <= services::kRetriesOfAnInterruptedCall + 1);
  hit = failing.FaultStuck() ? failing.Hit() : Call::kNone;
  const bool readRefused = c.source == Source::kReadFault && memory.Reads() >= c.refusedRead;
  if (readRefused) {
    // The refused read ends the pick; no warning comes, whatever was read.
    EXPECT(raised == c.errorCode);
    EXPECT(warnings.shown.empty());
  } else if (hit == Call::kRead) {
    EXPECT(raised == ServiceErrorCode(failing.StuckErrno()));
    EXPECT(warnings.shown.empty());
  } else if (hit == Call::kClose) {
    // Everything was read; the close alone failed.
    EXPECT(raised == ServiceErrorCode(failing.StuckErrno()));
    EXPECT(warnings.shown == expectedWarnings);
    EXPECT(VerseLine == verseLine);
  } else {
    EXPECT(c.source != Source::kReadFault || c.refusedRead > 1);
    EXPECT(raised ==
           (c.source == Source::kCloseFault ? std::optional<int>(c.errorCode) : std::nullopt));
    EXPECT(warnings.shown == expectedWarnings);
    EXPECT(VerseLine == verseLine);
    EXPECT(RandomState == (count ? pick.state : ModelSeed(c.at)));
  }
  EXPECT(VerseLine.size() <= kMaxLineLength);
  CheckDisplayText(VerseLine);
}

// The program's path as the system gives it, in pieces as large as the
// buffer asked with, or not at all when the system refuses; and the verse
// file's name that follows from it. Without a path there is no verse file:
// the missing-file warning, whatever the working folder holds.
void CheckProgramPath(std::string_view bytes, const Circumstances& c) {
  if (c.source != Source::kFailingSystem) return;
  FailingSystem system(c);
  system.path = std::string(bytes);
  services::PosixProgramModule module(system);
  RecordingWarnings warnings;
  services::PosixFileService files;
  PinnedClock clock(c.at);
  const ScopedVerseServices looking({&files, &clock, &warnings, &module});
  const std::string path = ProgramFileName();
  // A refused look at the path is one of the looks that were needed.
  const bool refused = system.ReadLinks() >= c.failingCall;
  EXPECT(path == (refused ? std::string() : std::string(bytes)));
  VerseFileName = VerseFileNameFor(path);
  EXPECT(VerseFileName == ModelVerseFileName(path));
  if (!VerseFileName.empty()) return;
  EXPECT(!OpenVerseFile());
  EXPECT(warnings.shown == std::vector<std::string>{kMissingFileWarning});
}

// The reader driven line by line through a buffer of the chosen size,
// skipping runs of lines and reading the others, a little beyond the
// content, with what it tells of a line and of the content's end.
void CheckReader(std::string_view bytes, const Circumstances& c) {
  Circumstances served = c;
  served.source = Source::kMemory;
  MemoryFiles memory(bytes, served);
  const ScopedVerseServices reading({&memory});
  TextFile file(c.bufferSize);
  file.Assign("LUMEVAW.TXT");
  EXPECT(file.Reset() == 0);
  const auto content = ModelLines(bytes);
  const std::size_t lines = content.lines.size() + 3;
  const auto skips = [&](std::size_t i) { return (c.skipPattern >> (i % 8)) & 1; };
  for (std::size_t i = 0; i < lines; ++i) {
    if (skips(i)) {
      std::size_t run = 1;
      while (i + run < lines && skips(i + run)) ++run;
      file.SkipLines(run);
      i += run - 1;
      continue;
    }
    // Asking for the facts reads ahead; asked only now and then, so that
    // reads come at other moments too.
    if ((c.skipPattern >> ((i + 3) % 8)) & 1 || i + 1 >= content.lines.size()) {
      const ModelLine expected = content.Line(i);
      TextFile::LineFacts facts;
      EXPECT(file.ReadLine(&facts) == expected.text);
      EXPECT(facts.length == expected.length);
      EXPECT(facts.end == expected.end);
      EXPECT(facts.lastOfContent == (i + 1 >= content.lines.size()));
      EXPECT(!facts.metCtrlZ || content.endsAtCtrlZ);
      if (facts.lastOfContent) EXPECT(facts.metCtrlZ == content.endsAtCtrlZ);
    } else {
      EXPECT(file.ReadLine() == content.Text(i));
    }
  }
  TextFile::LineFacts beyond;
  EXPECT(file.ReadLine(&beyond).empty() && beyond.length == 0);
  EXPECT(beyond.end == TextFile::LineEnd::kEndOfContent && beyond.lastOfContent);
  EXPECT(beyond.metCtrlZ == content.endsAtCtrlZ);
  file.Close();
  EXPECT(!file.IsOpen() && !memory.IsOpen());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[kHeaderSize] = {};
  std::memcpy(header, data, std::min(size, kHeaderSize));
  const Circumstances c = Decode(header);
  const std::string_view bytes =
      size > kHeaderSize
          ? std::string_view(reinterpret_cast<const char*>(data) + kHeaderSize, size - kHeaderSize)
          : std::string_view();
  CheckPick(bytes, c);
  CheckProgramPath(bytes, c);
  CheckReader(bytes, c);
  // The display rule holds for any text, not only for lines the reader gives.
  CheckDisplayText(bytes.substr(0, 2 * kMaxLineLength));
  return 0;
}
