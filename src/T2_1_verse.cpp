// SPDX-License-Identifier: MIT
// The verse file, its lines, its count and the random pick.
#include "T2_1_verse.h"

#include <algorithm>
#include <cstring>

#include "services/errors.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';

VerseServices verseServices;

}  // namespace

std::string VerseFileName;
TextFile VerseFile;
std::string VerseLine;
std::uint32_t RandomState = 0;

ScopedVerseServices::ScopedVerseServices(const VerseServices& given) : before_(verseServices) {
  verseServices = given;
}

ScopedVerseServices::~ScopedVerseServices() { verseServices = before_; }

// ---- TextFile ----

TextFile::TextFile(std::size_t bufferSize)
    : bufferSize_(bufferSize == 0 || bufferSize > kBufferCapacity ? kBufferCapacity : bufferSize) {}

TextFile::~TextFile() { Abandon(); }

void TextFile::Assign(const std::string& name) {
  Abandon();
  name_ = name;
}

int TextFile::Reset() {
  Abandon();
  auto opened = verseServices.files->OpenForReading(name_);
  if (opened.error != 0) return opened.error;
  files_ = verseServices.files;
  handle_ = opened.handle;
  position_ = filled_ = checked_ = 0;
  contentEnd_ = ContentEnd::kNotYet;
  return 0;
}

void TextFile::Close() {
  if (!IsOpen()) return;
  int error = files_->Close(handle_);
  handle_ = -1;
  if (error != 0) throw services::InOutError(error);
}

void TextFile::Abandon() {
  if (IsOpen()) files_->Close(handle_);
  handle_ = -1;
}

bool TextFile::ReadBlock() {
  if (contentEnd_ != ContentEnd::kNotYet || !IsOpen()) return false;
  auto read = files_->ReadSome(handle_, buffer_.data(), bufferSize_);
  if (read.error != 0) throw services::InOutError(read.error);
  position_ = checked_ = 0;
  filled_ = read.count;
  if (read.count == 0) contentEnd_ = ContentEnd::kEndOfFile;
  return filled_ > 0;
}

// A Ctrl+Z ends the content: what lies behind it is never read. The block
// is not searched for it as a whole when it comes in: each reading step
// looks for it only in the bytes it takes, and the count of skipped lines
// finds it in the same pass as the carriage returns.
void TextFile::CheckForCtrlZ(std::size_t end) {
  end = std::min(end, filled_);
  if (end <= checked_) return;
  if (auto* z = static_cast<const char*>(
          std::memchr(buffer_.data() + checked_, kCtrlZ, end - checked_))) {
    filled_ = checked_ = static_cast<std::size_t>(z - buffer_.data());
    contentEnd_ = ContentEnd::kCtrlZ;
  } else {
    checked_ = end;
  }
}

bool TextFile::LookAhead() {
  if (position_ == filled_ && !ReadBlock()) return false;
  CheckForCtrlZ(position_ + 1);
  return position_ < checked_;
}

bool TextFile::TakeLineFeed() {
  if (!HasContent() || buffer_[position_] != kLineFeed) return false;
  ++position_;
  return true;
}

std::string TextFile::ReadLine(LineFacts* facts) {
  std::string line;
  std::uint64_t length = 0;
  LineEnd end = LineEnd::kEndOfContent;
  // Copy up to the carriage return, then skip the rest of a longer line.
  while (HasContent()) {
    const char* start = buffer_.data() + position_;
    auto* cr = static_cast<const char*>(std::memchr(start, kCarriageReturn, filled_ - position_));
    // The line's bytes and its carriage return, unless a Ctrl+Z comes first.
    CheckForCtrlZ(cr ? static_cast<std::size_t>(cr - buffer_.data()) + 1 : filled_);
    if (cr && static_cast<std::size_t>(cr - buffer_.data()) >= filled_) cr = nullptr;
    const std::size_t piece = cr ? static_cast<std::size_t>(cr - start) : filled_ - position_;
    if (line.size() < kMaxLineLength) {
      line.append(start, std::min(piece, kMaxLineLength - line.size()));
    }
    length += piece;
    position_ += piece;
    if (cr) {
      ++position_;
      end = TakeLineFeed() ? LineEnd::kCarriageReturnLineFeed : LineEnd::kCarriageReturn;
      break;
    }
  }
  if (facts) {
    const bool last = !HasContent();
    *facts = {end, length, last, contentEnd_ == ContentEnd::kCtrlZ};
  }
  return line;
}

namespace {

// A stretch of bytes whose carriage returns are counted, not looked for one
// by one: a vector of bytes at a time, in byte lanes that each count up to
// 64. The same pass looks for a Ctrl+Z, so that the bytes are read once.
constexpr std::size_t kStretch = 1024;

struct StretchFacts {
  std::size_t carriageReturns;
  bool ctrlZ;
};

// Vectors of 16 and of 32 bytes, and the same seen as 64-bit words.
using Lanes16 = unsigned char __attribute__((vector_size(16)));
using Words16 = std::uint64_t __attribute__((vector_size(16)));
using Lanes32 = unsigned char __attribute__((vector_size(32)));
using Words32 = std::uint64_t __attribute__((vector_size(32)));

// Looks through a stretch a vector of Lanes at a time, in steps of 128
// bytes: unrolled that far, the loop's own steps cost little beside their
// work, and the registers suffice.
template <class Lanes, class Words>
[[gnu::always_inline]] inline StretchFacts LookThroughStretchBy(const char* stretch) {
  constexpr std::size_t kWidth = sizeof(Lanes);
  constexpr std::size_t kStep = 128;
  const Lanes carriageReturns = Lanes{} + static_cast<unsigned char>(kCarriageReturn);
  const Lanes ctrlZs = Lanes{} + static_cast<unsigned char>(kCtrlZ);
  Lanes counts{};
  Lanes ctrlZLanes{};
  for (std::size_t step = 0; step < kStretch; step += kStep) {
#pragma GCC unroll 8
    for (std::size_t i = step; i < step + kStep; i += kWidth) {
      Lanes bytes;
      std::memcpy(&bytes, stretch + i, kWidth);
      // A lane that matches is all ones, -1: subtracting it counts one.
      counts -= reinterpret_cast<Lanes>(bytes == carriageReturns);
      ctrlZLanes |= reinterpret_cast<Lanes>(bytes == ctrlZs);
    }
  }
  // The lanes summed in pairs, then the pairs of a word in its top 16 bits.
  const auto words = reinterpret_cast<Words>(counts);
  const auto ctrlZWords = reinterpret_cast<Words>(ctrlZLanes);
  constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFu, kEveryPair = 0x0001000100010001u;
  std::size_t count = 0;
  std::uint64_t ctrlZSeen = 0;
  for (std::size_t w = 0; w < kWidth / 8; ++w) {
    const std::uint64_t pairs = (words[w] & kEvenBytes) + ((words[w] >> 8) & kEvenBytes);
    count += (pairs * kEveryPair) >> 48;
    ctrlZSeen |= ctrlZWords[w];
  }
  return {count, ctrlZSeen != 0};
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] StretchFacts LookThroughStretchWithAvx2(const char* stretch) {
  return LookThroughStretchBy<Lanes32, Words32>(stretch);
}
#endif

StretchFacts LookThroughStretchPlain(const char* stretch) {
  return LookThroughStretchBy<Lanes16, Words16>(stretch);
}

using LookThroughStretch = StretchFacts (*)(const char* stretch);

// Processors with AVX2 compare 32 bytes in one instruction, the others 16.
LookThroughStretch LookThroughStretchOnThisProcessor() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return LookThroughStretchWithAvx2;
#endif
  return LookThroughStretchPlain;
}

}  // namespace

void TextFile::SkipLines(std::size_t count) {
  if (count == 0) return;
  static const LookThroughStretch lookThroughStretch = LookThroughStretchOnThisProcessor();
  // Only the last line's line feed needs taking: one left at the start of a
  // line that is skipped too moves nothing, as that line runs on to its own
  // carriage return all the same.
  while (HasContent()) {
    const char* next = buffer_.data() + position_;
    const char* const end = buffer_.data() + filled_;
    // Stretches without a Ctrl+Z in which the count does not run out are
    // only counted; the carriage returns are looked for one by one in the
    // stretch where it does or that holds a Ctrl+Z, and in the block's last
    // bytes.
    while (static_cast<std::size_t>(end - next) >= kStretch) {
      const StretchFacts stretch = lookThroughStretch(next);
      if (stretch.ctrlZ || stretch.carriageReturns >= count) break;
      count -= stretch.carriageReturns;
      next += kStretch;
    }
    const auto counted = static_cast<std::size_t>(next - buffer_.data());
    checked_ = std::max(checked_, counted);
    CheckForCtrlZ(counted + kStretch);
    const char* const checked = buffer_.data() + checked_;
    while (const auto* cr = static_cast<const char*>(
               std::memchr(next, kCarriageReturn, static_cast<std::size_t>(checked - next)))) {
      next = cr + 1;
      if (--count == 0) {
        position_ = static_cast<std::size_t>(next - buffer_.data());
        TakeLineFeed();
        return;
      }
    }
    position_ = checked_;
  }
}

// ---- The verse file's name and its count ----

std::string VerseFileNameFor(std::string_view programPath) {
  // A program that cannot learn its own path has no verse file: "TXT" alone
  // would name a file in whatever folder it was started from.
  if (programPath.empty()) return {};
  std::size_t keep = programPath.size() >= 3 ? programPath.size() - 3 : 0;
  return std::string(programPath.substr(0, keep)) + "TXT";
}

std::string ProgramFileName() { return verseServices.program->FileName(); }

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> ParseCount(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';

  const bool hex = i < line.size() && line[i] == '$';
  if (hex) ++i;
  const std::uint64_t base = hex ? 16 : 10;
  // Decimal magnitudes reach 2^31 for -2147483648; hexadecimal ones 2^32 - 1.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);

  std::uint64_t magnitude = 0;
  std::size_t digits = 0;
  for (; i < line.size(); ++i, ++digits) {
    int digit = hex ? HexDigit(line[i]) : (line[i] >= '0' && line[i] <= '9' ? line[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;

  // A hexadecimal value's 32 bits are two's complement; "-" negates it.
  std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

std::uint16_t VerseCount(std::int32_t countValue) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(countValue) & 0xFFFFu);
}

// ---- The generator ----

void SeedRandomFromClock() {
  services::TimeOfDay t = verseServices.clock->Now();
  RandomState = (t.seconds << 24) | (t.hundredths << 16) | (t.hours << 8) | t.minutes;
}

std::uint16_t RandomBelow(std::uint16_t n) {
  RandomState = RandomState * 134775813u + 1u;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(RandomState) * n) >> 32);
}

// ---- The pick ----

bool OpenVerseFile() {
  VerseFile.Assign(VerseFileName);
  if (VerseFile.Reset() != 0) {
    verseServices.warnings->Show(kMissingFileWarning, kWarningCaption);
    return false;
  }
  return true;
}

void ReadRandomVerse() {
  try {
    VerseLine = VerseFile.ReadLine();
    if (auto count = ParseCount(VerseLine)) {
      std::uint16_t pick = RandomBelow(VerseCount(*count));
      VerseFile.SkipLines(pick);
      VerseLine = VerseFile.ReadLine();
    } else {
      verseServices.warnings->Show(kFormatWarning, kWarningCaption);
    }
    VerseFile.Close();
  } catch (...) {
    // A failed read leaves no descriptor behind.
    VerseFile.Abandon();
    throw;
  }
}

std::string DisplayText(std::string_view verseLine) {
  std::string text;
  if (verseLine.size() > kReferenceLength) text = verseLine.substr(kReferenceLength);
  text += ' ';
  text += verseLine.substr(0, kReferenceLength);
  if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
  return text;
}
