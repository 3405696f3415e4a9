// SPDX-License-Identifier: MIT
// Reading a collection of verses (see import_source.h).
#include "checker/import_source.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "checker/cp1252_text.h"
#include "checker/encoding.h"

namespace checker {

namespace {

// ---- Lines in Unicode ----

struct SourceLine {
  // Counted from 1 over all lines, blank ones included, so that messages name the line an editor
  // shows.
  std::uint64_t number = 0;
  std::u32string characters;
};

// A letter of Latin-1 or code page 1252 and the letter and accent it is made of.
struct Composition {
  char32_t composed;
  char32_t letter;
  char32_t accent;
};
constexpr char32_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303,
                   kDiaeresis = 0x308, kRing = 0x30A, kCaron = 0x30C, kCedilla = 0x327;
// Capitals alone: Compose and Plain work out the small letters from them, by the fixed distance of
// 0x20 within Latin-1.
constexpr std::array<Composition, 29> kCapitals{{
    {0xC0, 'A', kGrave},      {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex},
    {0xC3, 'A', kTilde},      {0xC4, 'A', kDiaeresis},  {0xC5, 'A', kRing},
    {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},      {0xC9, 'E', kAcute},
    {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute},      {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},
    {0xD1, 'N', kTilde},      {0xD2, 'O', kGrave},      {0xD3, 'O', kAcute},
    {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},      {0xD6, 'O', kDiaeresis},
    {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis},  {0xDD, 'Y', kAcute},      {0x160, 'S', kCaron},
    {0x17D, 'Z', kCaron},     {0x178, 'Y', kDiaeresis},
}};

// Looks the pair up by its capital and shifts the result back: 'e' with U+0301 becomes 'E', finds
// 0xC9 and returns 0xC9 + 0x20 = 0xE9. Nothing is returned for a pair outside the table, and the
// caller then keeps both characters.
std::optional<char32_t> Compose(char32_t letter, char32_t accent) {
  const bool lower = letter >= 'a' && letter <= 'z';
  const char32_t capital = lower ? letter - 0x20 : letter;
  // The small ÿ is in Latin-1 but its capital is U+0178, so no shift from the table leads to it.
  if (lower && capital == 'Y' && accent == kDiaeresis) return 0xFF;
  for (const Composition& c : kCapitals) {
    if (c.letter != capital || c.accent != accent) continue;
    if (!lower) return c.composed;
    // Š and Ž lie outside Latin-1, where the small letter directly follows the capital: 0x160
    // gives 0x161.
    if (c.composed == 0x160 || c.composed == 0x17D) return c.composed + 1;
    if (c.composed == 0x178) return std::nullopt;
    return c.composed + 0x20;
  }
  return std::nullopt;
}

// Decides on the last character already in the line, so characters must come in order. An accent
// that opens the line, or has no composed form with the letter before it, is appended as it is.
void AppendComposed(std::u32string* line, char32_t c) {
  if (!line->empty()) {
    if (auto composed = Compose(line->back(), c)) {
      line->back() = *composed;
      return;
    }
  }
  *line += c;
}

// One encoding is chosen for the whole line, so a file may mix UTF-8 lines and code page 1252
// lines.
std::u32string Decode(std::string_view bytes) {
  std::u32string line;
  if (ClassifyLine(bytes).IsUtf8()) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (auto sequence = Utf8SequenceAt(bytes, i)) {
        AppendComposed(&line, sequence->character);
        i += sequence->length;
      } else {
        // A byte where no sequence is found stands for itself and moves the walk on by one. It is
        // below 0x100, so it can't be a combining accent and needs no composing.
        line += static_cast<unsigned char>(bytes[i++]);
      }
    }
  } else {
    for (char b : bytes) {
      const auto byte = static_cast<unsigned char>(b);
      // An undefined byte stays what Latin-1 makes of it: a control character.
      const char32_t c =
          services::IsUndefinedInCp1252(byte) ? byte : services::Cp1252ToUnicode(byte);
      AppendComposed(&line, c);
    }
  }
  return line;
}

struct DecodedSource {
  std::vector<SourceLine> lines;
  std::uint64_t utf8Lines = 0, cp1252Lines = 0;
};

// Splits at LF, CR or CR LF and decodes each line by itself. Blank lines are kept, as the
// numbering and the "%" entries depend on them; a line end at the very end opens no further line,
// so "a\n" is one line and "a\n\n" two.
DecodedSource DecodeLines(std::string_view bytes) {
  DecodedSource decoded;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::uint64_t number = 0;
  auto add = [&](std::string_view line) {
    const LineEncoding encoding = ClassifyLine(line);
    if (encoding.IsUtf8()) {
      ++decoded.utf8Lines;
    } else if (encoding.sequences + encoding.strayHighBytes > 0) {
      ++decoded.cp1252Lines;
    }
    decoded.lines.push_back({++number, Decode(line)});
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    add(bytes.substr(start, i - start));
    // Steps over the LF of a CR LF, which would otherwise count as a blank line and shift every
    // number after it.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) add(bytes.substr(start));
  return decoded;
}

// ---- Words ----

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// From U+00C0 on, all but the signs × and ÷ count as letters, so accented and non-Latin book names
// pass.
bool IsLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The result is a view into the caller's characters, which must outlive it.
std::u32string_view Trim(std::u32string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Appends a piece of a line to a text, every run of blanks, and the joint
// between two pieces, made one space.
void AppendJoined(SourceText* text, std::u32string_view piece, std::uint64_t line) {
  piece = Trim(piece);
  if (piece.empty()) return;
  // The joining space is given the line of the piece that follows it.
  if (!text->characters.empty()) text->Append(' ', line);
  bool blank = false;
  // A blank is only remembered here and written as one space when the next character comes, so a
  // run of them leaves a single space.
  for (char32_t c : piece) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank) text->Append(' ', line);
    blank = false;
    text->Append(c, line);
  }
}

// The length of a reference that starts a line: words, then a chapter and
// verse ("3:16", "5,3-12", "23.1"), then a blank or the end.
std::size_t LeadingReference(std::u32string_view line) {
  // Looks for the first number that has a separator and another number behind it. In "1 João 3:16
  // Porque", the 1 at index 0 is passed over, the 3 at index 7 starts the chapter, and j stops at
  // 11, the length returned. 0 means that the line has no reference.
  for (std::size_t i = 0; i < line.size() && i < kImportedReferenceLength; ++i) {
    const char32_t c = line[i];
    if (IsDigit(c) && i > 0 && !IsDigit(line[i - 1])) {
      std::size_t j = i;
      while (j < line.size() && IsDigit(line[j])) ++j;
      const bool separated =
          j + 1 < line.size() && (line[j] == ':' || line[j] == '.' || line[j] == ',');
      if (separated && IsDigit(line[j + 1])) {
        j += 1;
        while (j < line.size() && IsDigit(line[j])) ++j;
        // Takes in ranges and lists, with a hyphen, an en dash or a comma, as long as a digit
        // follows directly: "5,3-12", "3:16,18".
        while (j + 1 < line.size() && (line[j] == '-' || line[j] == 0x2013 || line[j] == ',') &&
               IsDigit(line[j + 1])) {
          for (++j; j < line.size() && IsDigit(line[j]);) ++j;
        }
        const std::u32string_view words = line.substr(0, i);
        // A letter must come before the chapter, so "1 2.5" is not taken for a reference. The
        // blank or line end behind it is needed too: "João 3:16a" gives 0.
        const bool named = std::any_of(words.begin(), words.end(), IsLetter);
        if (named && j <= kImportedReferenceLength && (j == line.size() || IsBlank(line[j]))) {
          return j;
        }
        return 0;
      }
    }
    // Other punctuation ends the search, so a comma or quote in running text keeps a later "3:16"
    // from being taken as the line's reference. The full stop is let through for abbreviations
    // such as "Sl. 23:1".
    if (!IsLetter(c) && !IsDigit(c) && !IsBlank(c) && c != '.') return 0;
  }
  return 0;
}

// An entry of one line, its reference at its start when it has one.
SourceEntry LineEntry(std::uint64_t number, std::u32string_view line) {
  SourceEntry entry{number, {}, {}, false};
  line = Trim(line);
  const std::size_t reference = LeadingReference(line);
  // With a length of 0 this piece is empty and adds nothing, and the whole line becomes the text.
  // A line that is only a reference gives an entry with empty text.
  AppendJoined(&entry.reference, line.substr(0, reference), number);
  AppendJoined(&entry.text, line.substr(reference), number);
  return entry;
}

// ---- Fortune files ----

bool IsPercentLine(const SourceLine& line) { return Trim(line.characters) == U"%"; }

// "-- Autor" or "— Autor": the name behind the dashes.
std::optional<std::u32string_view> Attribution(std::u32string_view line) {
  line = Trim(line);
  std::size_t dashes = 0;
  if (line.starts_with(U"--")) {
    dashes = 2;
  } else if (line.starts_with(U"\u2014") || line.starts_with(U"\u2015")) {
    dashes = 1;
  } else {
    return std::nullopt;
  }
  const std::u32string_view name = Trim(line.substr(dashes));
  // The line is already trimmed, so a name as long as all that follows the dashes means no blank
  // stood between them. "--Autor" is refused (5 = 7 - 2), "-- Autor" accepted (5 against 8 - 2 =
  // 6).
  if (name.empty() || name.size() == line.size() - dashes) return std::nullopt;
  return name;
}

// Takes the lines from `first` up to but not including `end`; `first` must be less than `end`,
// since its line is read at once for the entry's number.
SourceEntry FortuneEntry(const std::vector<SourceLine>& lines, std::size_t first, std::size_t end) {
  SourceEntry entry{lines[first].number, {}, {}, false};
  std::size_t last = end;
  while (last > first && Trim(lines[last - 1].characters).empty()) --last;
  if (last > first) {
    if (auto name = Attribution(lines[last - 1].characters)) {
      SourceText reference;
      AppendJoined(&reference, *name, lines[last - 1].number);
      // A name too long for the reference column is not taken: `last` stays, and the line goes
      // into the text with its dashes.
      if (reference.characters.size() <= kImportedReferenceLength) {
        entry.reference = std::move(reference);
        --last;
      }
    }
  }
  for (std::size_t i = first; i < last; ++i) {
    AppendJoined(&entry.text, lines[i].characters, lines[i].number);
  }
  return entry;
}

std::vector<SourceEntry> FortuneEntries(const std::vector<SourceLine>& lines) {
  std::vector<SourceEntry> entries;
  std::size_t first = 0;
  bool delimited = false;  // a "%" line lies before the entry
  // Runs one step past the last line, so that the end of the source closes an entry just as a "%"
  // does.
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    if (i < lines.size() && !IsPercentLine(lines[i])) continue;
    SourceEntry entry = first < i
                            ? FortuneEntry(lines, first, i)
                            : SourceEntry{i < lines.size() ? lines[i].number : 0, {}, {}, false};
    // Nothing before the first "%" or behind the last is no entry left out.
    const bool edge = !delimited || i == lines.size();
    if (!(edge && entry.text.characters.empty() && entry.reference.characters.empty())) {
      entries.push_back(std::move(entry));
    }
    delimited = true;
    first = i + 1;
  }
  return entries;
}

// ---- CSV ----

struct Row {
  // Where the row starts; a quoted field can carry it over later lines.
  std::uint64_t line = 0;
  std::vector<std::vector<std::pair<std::u32string, std::uint64_t>>> fields;  // pieces by line
};

// The rows, quoted fields running over lines as a spreadsheet writes them.
std::vector<Row> CsvRows(const std::vector<SourceLine>& lines, char32_t separator) {
  std::vector<Row> rows;
  // Lives across lines: while a quote is open, the next line adds a piece to the same field and
  // starts no new row. A quote left open therefore takes in all the lines that follow.
  bool quoted = false;
  for (const SourceLine& line : lines) {
    if (!quoted) {
      // A row starts with one field holding one empty piece, so the `back()` calls below have
      // something to refer to.
      rows.push_back({line.number, {{{U"", line.number}}}});
    } else {
      rows.back().fields.back().push_back({U"", line.number});
    }
    Row& row = rows.back();
    const std::u32string& s = line.characters;
    for (std::size_t i = 0; i < s.size(); ++i) {
      // Taken anew for each character, because a separator adds a field and the text to append to
      // changes.
      std::u32string& piece = row.fields.back().back().first;
      if (quoted) {
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') {
          piece += '"';
          ++i;
        } else if (s[i] == '"') {
          quoted = false;
        } else {
          piece += s[i];
        }
      } else if (s[i] == '"' && Trim(piece).empty()) {
        piece.clear();
        quoted = true;
      } else if (s[i] == separator) {
        row.fields.push_back({{U"", line.number}});
      } else {
        piece += s[i];
      }
    }
  }
  // Empty columns at the end, as a spreadsheet leaves them, are no columns.
  for (Row& row : rows) {
    // A blank line ends with no fields, which CsvEntries skips, and "a,b,," with two. Empty
    // columns at the front stay: ",texto" still has two, the reference being empty.
    while (!row.fields.empty() &&
           std::all_of(row.fields.back().begin(), row.fields.back().end(),
                       [](const auto& piece) { return Trim(piece.first).empty(); })) {
      row.fields.pop_back();
    }
  }
  return rows;
}

SourceText Joined(const std::vector<std::pair<std::u32string, std::uint64_t>>& pieces) {
  SourceText text;
  for (const auto& [piece, line] : pieces) AppendJoined(&text, piece, line);
  return text;
}

// Lower case without accents, for the names of a header row.
std::u32string Plain(const SourceText& text) {
  // "Referência" becomes "referencia": the capital is lowered first, then ê (0xEA) matches 0xCA +
  // 0x20 and gives 'E' + 0x20.
  std::u32string plain;
  for (char32_t c : text.characters) {
    if (c >= 'A' && c <= 'Z') c += 0x20;
    if (c >= 0xC0 && c <= 0xFF) {
      for (const Composition& composition : kCapitals) {
        if (composition.composed == c || composition.composed + 0x20 == c) {
          c = composition.letter + 0x20;
        }
      }
    }
    plain += c;
  }
  return plain;
}

bool IsHeader(const Row& row) {
  if (row.fields.size() != 2) return false;
  const std::u32string first = Plain(Joined(row.fields[0])), second = Plain(Joined(row.fields[1]));
  return (first == U"referencia" || first == U"reference" || first == U"ref") &&
         (second == U"texto" || second == U"text" || second == U"verso" || second == U"versiculo");
}

std::size_t RowsOfTwo(const std::vector<Row>& rows) {
  return static_cast<std::size_t>(
      std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.fields.size() == 2; }));
}

// Parses the lines with both separators and keeps the reading that has more rows of exactly two
// columns; the comma wins a tie. "João 3:16;Porque" has one column by comma and two by semicolon.
void CsvEntries(const std::vector<SourceLine>& lines, Source* source) {
  std::vector<Row> rows = CsvRows(lines, ',');
  std::vector<Row> semicolons = CsvRows(lines, ';');
  if (RowsOfTwo(semicolons) > RowsOfTwo(rows)) rows = std::move(semicolons);
  bool first = true;
  for (const Row& row : rows) {
    if (row.fields.empty()) continue;
    // The exchange clears `first` at the first row with fields, so a later row with the same words
    // is an ordinary entry.
    if (std::exchange(first, false) && IsHeader(row)) continue;
    if (row.fields.size() > 2) {
      // Which of three or more columns hold the verse is not guessed: the row makes no entry, and
      // its line is noted.
      source->wideRows.push_back(row.line);
    } else if (row.fields.size() == 1) {
      const SourceText text = Joined(row.fields[0]);
      SourceEntry entry = LineEntry(row.line, text.characters);
      // The lines of a field over several lines are the field's own.
      if (row.fields[0].size() > 1) entry = {row.line, {}, text, false};
      source->entries.push_back(std::move(entry));
    } else {
      SourceEntry entry{row.line, Joined(row.fields[0]), Joined(row.fields[1]), false};
      if (entry.reference.characters.size() > kImportedReferenceLength) {
        SourceText text = std::move(entry.reference);
        // The joining space is added only when text follows, so the result doesn't end in a blank.
        if (!entry.text.characters.empty()) text.Append(' ', row.line);
        text.characters += entry.text.characters;
        // `lines` must grow by as many items as `characters`, or the characters would no longer
        // match their lines.
        text.lines.insert(text.lines.end(), entry.text.lines.begin(), entry.text.lines.end());
        entry = {row.line, {}, std::move(text), true};
      }
      source->entries.push_back(std::move(entry));
    }
  }
}

bool EndsInCsv(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  return end == ".csv";
}

}  // namespace

std::variant<Source, SourceRefusal> ReadSource(std::string_view bytes, std::string_view name) {
  // Tested before the null bytes: UTF-16 text usually holds many, and would get the less helpful
  // message below.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    return SourceRefusal{"a fonte parece UTF-16 (começa com " + HexBytes(bytes.substr(0, 2)) +
                         "): salve-a como UTF-8 e rode de novo"};
  }
  if (bytes.find('\0') != std::string_view::npos) {
    return SourceRefusal{"a fonte tem bytes nulos: não parece um arquivo de texto"};
  }
  DecodedSource decoded = DecodeLines(bytes);
  Source source;
  source.utf8Lines = decoded.utf8Lines;
  source.cp1252Lines = decoded.cp1252Lines;
  // The name decides before the content does: a ".csv" source with a "%" line is still read as
  // CSV. Otherwise a single "%" line is enough to make the source a fortune file.
  if (EndsInCsv(name)) {
    source.format = SourceFormat::kCsv;
    CsvEntries(decoded.lines, &source);
  } else if (std::any_of(decoded.lines.begin(), decoded.lines.end(), IsPercentLine)) {
    source.format = SourceFormat::kFortune;
    source.entries = FortuneEntries(decoded.lines);
  } else {
    for (const SourceLine& line : decoded.lines) {
      if (Trim(line.characters).empty()) continue;
      source.entries.push_back(LineEntry(line.number, line.characters));
    }
  }
  return source;
}

}  // namespace checker
