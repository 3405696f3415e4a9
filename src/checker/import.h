// SPDX-License-Identifier: MIT
// The import: entries of any source (a fortune file, plain lines, a CSV
// spreadsheet, an installed Bible) added to a verse file. ImportEntries is
// the one way in; a source hands it entries one at a time, in Unicode.
//
// Each entry becomes one line of the program's format: the reference padded
// to 24 characters (24 blanks where the entry has none), the text behind
// it, in code page 1252, with CR LF. Combining accents are put on their
// letters first (e + U+0301 is é). A reference longer than 22 characters
// opens the text instead, which is said. Line ends, tabs and runs of blanks
// in the text become one space.
//
// An entry is left out, and said so with where it comes from, when it is
// empty, when its source could not read it, when the line it makes would
// be longer than the 255 characters the program reads (231 after the
// reference), when a character of it has no place in code page 1252 (unless
// transliteration is asked for), when the same line is in the verse file
// already or came earlier, or when the file holds 65535 verses already. A
// hundred of each reason are named one by one; the rest are counted.
//
// Transliteration: characters that code page 1252 lacks become their closest
// ASCII ("ā" -> "a", "‐" -> "-", "→" -> "->", "ﬁ" -> "fi"), other blanks a
// space, invisible ones nothing, and the rest "?"; each one is said.
//
// The verse file is held (checker/held_file.h) from its one read to the swap:
// its bytes are checked, and refused with the way to mend them when the
// count, line ends, a byte-order mark or a Ctrl+Z would make the appended
// verses wrong; then the new lines are appended to those same bytes, the
// count set to the new number of verses, and the file replaced whole. When
// nothing is added, nothing is written.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace checker {

// One entry of a source.
struct ImportEntry {
  std::string from;       // where it comes from, for messages: "linha 12", "João 3:16"
  std::string reference;  // UTF-8; empty when the source gives none
  std::string text;       // UTF-8
  // Set by a source that could not read the entry (in Portuguese: why); the
  // entry is left out.
  std::string unreadable;
};

// The entries of one source, one at a time.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // Fills entry (all its fields) with the next one and returns true; false at the end.
  virtual bool Next(ImportEntry& entry) = 0;
  // Once Next has returned false: why the source cannot be imported at all
  // (in Portuguese), or nothing. A refused source writes nothing.
  virtual std::string Refusal() const { return {}; }
  // About how many bytes of verse lines the source makes, to make room once.
  virtual std::size_t SizeHint() const { return 0; }
};

struct ImportOptions {
  bool transliterate = false;
};

// The most characters a reference takes, leaving its column two blanks.
inline constexpr std::size_t kImportedReferenceLength = 22;

enum class LeftOut { kEmpty, kUnreadable, kTooLong, kOutsideCp1252, kDuplicate, kFileFull };

struct ImportNote {
  std::string from;     // the entry's
  std::string message;  // in Portuguese
};

struct ImportOutcome {
  // 0: every entry added. 1: some entries left out (the others added), or
  // the source refused, or the verse file holds what the import does not
  // mend. 2: the verse file cannot be read or may not be written, or the
  // write failed.
  int exitCode = 2;
  std::string error;      // in Portuguese, when the file was not written as asked
  std::string verseFile;  // the file held, links followed; empty when it could not be held
  bool newFile = false;
  std::vector<ImportNote> notes;  // in the order of the source
  std::uint64_t entries = 0, added = 0, withoutReference = 0, versesBefore = 0, versesNow = 0;
  std::map<LeftOut, std::uint64_t> leftOut;
  bool written = false;
};

ImportOutcome ImportEntries(EntrySource& source, const std::string& verseFile,
                            const ImportOptions& options);

}  // namespace checker
