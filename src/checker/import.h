// SPDX-License-Identifier: MIT
// Verses brought in from a collection (see import_source.h) and added to a
// verse file, each as one line of the program's format: the reference
// padded to 24 characters (24 blanks where the source gives none), the text
// behind it, in code page 1252, with CR LF. The count line is set to the new
// number of verses; the file's other bytes are kept as they are. The new
// file is written as the fix writes its copy: whole or not at all.
//
// An entry is left out, and said so with the source line it comes from, when
// it is empty, when the line it makes would be longer than the 255
// characters the program reads, when a character of it has no place in code
// page 1252 (unless transliteration is asked for), or when the same line is
// in the verse file already (or came earlier in the source).
//
// Transliteration: characters that code page 1252 lacks become their closest
// ASCII ("ā" -> "a", "‐" -> "-", "→" -> "->", "ﬁ" -> "fi"), other blanks a
// space, invisible ones nothing, and the rest "?"; each one is said.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "checker/import_source.h"
#include "services/services.h"

namespace checker {

enum class LeftOut { kEmpty, kTooLong, kOutsideCp1252, kDuplicate, kWideRow, kFileFull };

struct ImportNote {
  std::uint64_t line = 0;  // of the source
  std::string message;     // in Portuguese
};

// An entry as a verse line, or why it is left out.
struct VerseLineOf {
  std::string line;               // code page 1252, no line end
  std::vector<ImportNote> notes;  // the characters transliterated
};
struct EntryLeftOut {
  LeftOut reason{};
  ImportNote note;
};
std::variant<VerseLineOf, EntryLeftOut> MakeVerseLine(const SourceEntry& entry, bool transliterate);

// The closest code page 1252 text of a character it lacks.
std::string Transliteration(char32_t character);

struct ImportOutcome {
  // 0: every entry added. 1: some entries left out (the others added), or
  // the verse file holds what the import does not mend. 2: the source or
  // the verse file cannot be read, or the verse file cannot be written.
  int exitCode = 2;
  std::string error;      // in Portuguese, when nothing could be done
  std::string verseFile;  // the file written, links followed
  bool newFile = false;
  SourceFormat format{};
  std::uint64_t utf8Lines = 0, cp1252Lines = 0;
  std::vector<ImportNote> notes;  // in the order of the source
  std::uint64_t entries = 0, added = 0, withoutReference = 0, versesBefore = 0, versesNow = 0;
  std::map<LeftOut, std::uint64_t> leftOut;
  bool written = false;
};
ImportOutcome ImportVerses(const std::string& source, const std::string& verseFile,
                           bool transliterate, services::FileService& files);
// The entries of a source already read, added as ImportVerses adds them;
// sourcePath, when given, is the file they come from, which may not be the
// verse file itself.
ImportOutcome ImportEntries(const Source& collection, const std::string& verseFile,
                            bool transliterate, services::FileService& files,
                            const std::string& sourcePath = {});

}  // namespace checker
