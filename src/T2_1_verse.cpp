// The verse file, its lines, its count and the random pick.
#include "T2_1_verse.h"

#include <cstring>

#include "platform/errors.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1a';

VerseServices services;

}  // namespace

std::string VerseFileName;
TextFile VerseFile;
std::string VerseLine;
std::uint32_t RandomState = 0;

void SetVerseServices(const VerseServices& s) { services = s; }

// ---- TextFile ----

TextFile::TextFile(std::size_t bufferSize)
    : bufferSize_(bufferSize == 0 || bufferSize > kBufferCapacity ? kBufferCapacity : bufferSize) {}

TextFile::~TextFile() { Abandon(); }

void TextFile::Assign(const std::string& name) {
  Abandon();
  name_ = name;
}

int TextFile::Reset(platform::FileService& files) {
  Abandon();
  auto opened = files.OpenForReading(name_);
  if (opened.error != 0) return opened.error;
  files_ = &files;
  handle_ = opened.handle;
  position_ = filled_ = 0;
  contentEnded_ = metCtrlZ_ = false;
  lastLineEnd_ = LineEnd::kEndOfContent;
  lastLineLength_ = 0;
  return 0;
}

void TextFile::Close() {
  if (!IsOpen()) return;
  int error = files_->Close(handle_);
  handle_ = -1;
  if (error != 0) throw platform::InOutError(error);
}

void TextFile::Abandon() {
  if (IsOpen()) files_->Close(handle_);
  handle_ = -1;
}

bool TextFile::HasContent() {
  if (position_ < filled_) return true;
  if (contentEnded_ || !IsOpen()) return false;
  auto read = files_->ReadSome(handle_, buffer_.data(), bufferSize_);
  if (read.error != 0) throw platform::InOutError(read.error);
  position_ = 0;
  filled_ = read.count;
  // A Ctrl+Z ends the content: what lies behind it is never read.
  if (auto* z = static_cast<const char*>(std::memchr(buffer_.data(), kCtrlZ, filled_))) {
    filled_ = static_cast<std::size_t>(z - buffer_.data());
    contentEnded_ = metCtrlZ_ = true;
  }
  if (read.count == 0) contentEnded_ = true;
  return filled_ > 0;
}

std::string TextFile::ReadLine() {
  std::string line;
  ReadLineInto(&line);
  return line;
}

void TextFile::SkipLine() { ReadLineInto(nullptr); }

void TextFile::ReadLineInto(std::string* line) {
  std::size_t copied = 0;
  // Copy up to the carriage return, then skip the rest of a longer line.
  bool endOfLine = false;
  while (!endOfLine && HasContent()) {
    const char* start = buffer_.data() + position_;
    std::size_t available = filled_ - position_;
    auto* cr = static_cast<const char*>(std::memchr(start, kCarriageReturn, available));
    std::size_t length = cr ? static_cast<std::size_t>(cr - start) : available;
    if (line && copied < kMaxLineLength) {
      std::size_t take = std::min(length, kMaxLineLength - copied);
      line->append(start, take);
    }
    copied += length;
    position_ += length;
    if (cr) {
      ++position_;
      endOfLine = true;
    }
  }
  lastLineLength_ = copied;
  lastLineEnd_ = endOfLine ? LineEnd::kCarriageReturn : LineEnd::kEndOfContent;
  if (endOfLine && HasContent() && buffer_[position_] == kLineFeed) {
    ++position_;
    lastLineEnd_ = LineEnd::kCarriageReturnLineFeed;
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

std::string ProgramFileName() { return services.program->FileName(); }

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
  platform::TimeOfDay t = services.clock->Now();
  RandomState = (t.seconds << 24) | (t.hundredths << 16) | (t.hours << 8) | t.minutes;
}

std::uint16_t RandomBelow(std::uint16_t n) {
  RandomState = RandomState * 134775813u + 1u;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(RandomState) * n) >> 32);
}

// ---- The pick ----

bool OpenVerseFile() {
  VerseFile.Assign(VerseFileName);
  if (VerseFile.Reset(*services.files) != 0) {
    services.warnings->Show(kMissingFileWarning, kWarningCaption);
    return false;
  }
  return true;
}

void ReadRandomVerse() {
  try {
    VerseLine = VerseFile.ReadLine();
    if (auto count = ParseCount(VerseLine)) {
      std::uint16_t pick = RandomBelow(VerseCount(*count));
      for (std::uint16_t skipped = 0; skipped < pick; ++skipped) VerseFile.SkipLine();
      VerseLine = VerseFile.ReadLine();
    } else {
      services.warnings->Show(kFormatWarning, kWarningCaption);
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
