// SPDX-License-Identifier: MIT
// The verse file and the random pick: the verse globals, the reader of the
// verse file's lines, the count on its first line, the generator, and the
// text that the main window shows for a verse line.
//
// Strings are code page 1252 bytes and are never converted here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/services.h"

// The longest line that is read, and the longest display text.
constexpr std::size_t kMaxLineLength = 255;
// The reference occupies the first characters of a verse line.
constexpr std::size_t kReferenceLength = 24;

inline constexpr char kMissingFileWarning[] =
    "Arquivo LUMEVAW.TXT nao existe... Crie com um editor de textos.";
inline constexpr char kFormatWarning[] =
    "Arquivo no formato invalido!! A primeira linha deve conter o numero total de registros.";
inline constexpr char kWarningCaption[] = "Aviso";

// The services that the verse routines and every TextFile read through: one
// table, filled only by a scope. The program's scope lasts its whole run; the
// checker's and the tests' a stretch, such as one check of a file. When a
// scope ends, the services before it are back, so scopes nest. The table
// serves one thread: the program and the checker each have one.
struct VerseServices {
  services::FileService* files = nullptr;
  services::Clock* clock = nullptr;
  services::WarningBox* warnings = nullptr;
  services::ProgramModule* program = nullptr;
};
class ScopedVerseServices {
 public:
  explicit ScopedVerseServices(const VerseServices& given);
  ~ScopedVerseServices();
  ScopedVerseServices(const ScopedVerseServices&) = delete;
  ScopedVerseServices& operator=(const ScopedVerseServices&) = delete;

 private:
  VerseServices before_;
};

// A text file opened for reading, read line by line through a buffer.
//
// A line ends at a carriage return, with one line feed directly behind it
// belonging to the line end. The content ends at the end of the file or at
// the first Ctrl+Z. Reading at the end of the content gives empty lines.
class TextFile {
 public:
  static constexpr std::size_t kBufferCapacity = std::size_t{64} * 1024;

  // What the program has no use for, for the checker of verse files: how a
  // line ended, its whole length with the characters skipped behind
  // kMaxLineLength, and what lies behind it.
  enum class LineEnd { kCarriageReturn, kCarriageReturnLineFeed, kEndOfContent };
  struct LineFacts {
    LineEnd end = LineEnd::kEndOfContent;
    std::uint64_t length = 0;
    // No character of the content follows the line.
    bool lastOfContent = true;
    // The reader has met the Ctrl+Z at which the content ends.
    bool metCtrlZ = false;
  };

  explicit TextFile(std::size_t bufferSize = kBufferCapacity);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Binds the handle to a file name; the handle is closed afterwards.
  void Assign(const std::string& name);
  // Opens the bound file for reading through the file service in place
  // now, which serves the file until it is closed. Returns 0, or the error
  // code; raises nothing.
  int Reset();
  // Reads the next line, at most kMaxLineLength characters, skipping the rest
  // of a longer line. With facts, tells what the line was; finding whether
  // the content goes on reads ahead as the next line would. Raises
  // services::InOutError when a read fails.
  std::string ReadLine(LineFacts* facts = nullptr);
  // Moves over `count` lines exactly as reading them would.
  void SkipLines(std::size_t count);
  // Raises services::InOutError when the system refuses the close.
  void Close();
  // Closes without raising, for the way out after an error.
  void Abandon();

  bool IsOpen() const { return handle_ >= 0; }

 private:
  enum class ContentEnd { kNotYet, kEndOfFile, kCtrlZ };

  // Makes the buffer hold unread content; false at the end of the content.
  bool HasContent() { return position_ < checked_ || LookAhead(); }
  // The next byte of the block, once it is known not to be a Ctrl+Z, or
  // else the next block.
  bool LookAhead();
  bool ReadBlock();
  // Finds whether a Ctrl+Z lies in the buffer before `end`, behind the bytes
  // already looked at; the content ends at the first.
  void CheckForCtrlZ(std::size_t end);
  // Behind a carriage return: takes the line feed that belongs to the line end.
  bool TakeLineFeed();

  std::string name_;
  services::FileService* files_ = nullptr;
  int handle_ = -1;
  std::size_t bufferSize_;
  std::size_t position_ = 0;
  // The end of the content in the buffer: the end of the block, or its Ctrl+Z.
  std::size_t filled_ = 0;
  // The bytes before it hold no Ctrl+Z; the bytes behind are yet to be
  // looked at (position_ <= checked_ <= filled_).
  std::size_t checked_ = 0;
  ContentEnd contentEnd_ = ContentEnd::kNotYet;
  std::array<char, kBufferCapacity> buffer_;
};

// The globals of the verse file.
extern std::string VerseFileName;
extern TextFile VerseFile;
extern std::string VerseLine;
extern std::uint32_t RandomState;

// The verse file lies beside the program and bears its name: the program's
// path with its last three characters replaced by "TXT". An empty path
// (the system did not tell it) gives an empty name, which no file has.
std::string VerseFileNameFor(std::string_view programPath);
// The full path of the running program's file.
std::string ProgramFileName();

// The value of a count line, or nothing when the line is no valid number.
std::optional<std::int32_t> ParseCount(std::string_view line);
// The number of verses a count line's value stands for: the value's low 16
// bits, unsigned, so that -1 stands for 65535 and 65536 for none.
std::uint16_t VerseCount(std::int32_t countValue);

void SeedRandomFromClock();
// One step of the generator, scaled to 0 .. n - 1 (0 when n is 0).
std::uint16_t RandomBelow(std::uint16_t n);

// Opens VerseFile on VerseFileName; when it cannot, shows the missing-file
// warning and returns false.
bool OpenVerseFile();
// Reads the count line, picks a verse line at random and leaves it in
// VerseLine (the count line when it is invalid), then closes VerseFile.
void ReadRandomVerse();

// The text shown for a verse line: its text, a blank, its reference.
std::string DisplayText(std::string_view verseLine);
