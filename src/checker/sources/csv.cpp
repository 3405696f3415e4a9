// SPDX-License-Identifier: MIT
// A spreadsheet saved as CSV, as people keep one.
//
// The separator is "," or ";", whichever splits the first row into two
// columns (or into the names of a header). A header row names the columns,
// in Portuguese or English, accents and case aside: referência (reference,
// ref); livro (book), capítulo (chapter), versículo (verse); texto (text);
// the text and one more of them make a header, and columns of other names
// are left aside. Book, chapter and verse make the reference "João 11:35".
// Without a header
// a row is one verse line (its reference at its start, as a plain line) or
// the columns reference,text; a row of more columns refuses the source, since
// which column is which cannot be known.
//
// Fields in quotes may hold the separator and run over lines, as a
// spreadsheet writes them; a quote that does not close (by the end of the
// file, within a few lines, or closing where no field ends) makes its row
// unreadable, named by the line where it opened, and the rows behind it are
// read again from the next line. Empty columns at the end of a row are no
// columns. At most kKeptColumns fields of a row are kept: the rest are
// counted, so that a row of millions of separators costs no memory.
#include <array>
#include <optional>
#include <vector>

#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/sources/readers.h"
#include "checker/wording.h"

namespace checker::sources {

namespace {

constexpr std::size_t kKeptColumns = 16;
// A field in quotes over more lines than this is no verse: its quote is taken
// as unclosed. It bounds the lines read again after one.
constexpr std::size_t kMostLinesInAField = 32;

enum class Column { kOther, kReference, kBook, kChapter, kVerse, kText };
constexpr std::size_t kColumnKinds = static_cast<std::size_t>(Column::kText) + 1;

struct Row {
  std::uint64_t line = 0;
  std::vector<std::string> fields;  // at most kKeptColumns
  std::size_t columns = 0;          // up to the last that is not empty
  bool multiLine = false;           // a field ran over lines
  std::string unreadable;
};

// Lower case without accents, for the names of a header row.
std::string Plain(std::string_view name) {
  std::string plain;
  for (char32_t c : ComposedCharacters(Trim(name))) {
    c = WithoutAccent(c);
    if (c >= 'A' && c <= 'Z') c += 0x20;
    AppendUtf8(&plain, c);
  }
  return plain;
}

Column ColumnNamed(std::string_view name) {
  const std::string plain = Plain(name);
  if (plain == "referencia" || plain == "reference" || plain == "ref") return Column::kReference;
  if (plain == "livro" || plain == "book") return Column::kBook;
  if (plain == "capitulo" || plain == "chapter") return Column::kChapter;
  if (plain == "versiculo" || plain == "verse" || plain == "verso") return Column::kVerse;
  if (plain == "texto" || plain == "text") return Column::kText;
  return Column::kOther;
}

// The columns a header row names, when it is one: the text and at least one
// other known name; columns of other names are left aside. "referência,
// versículo" names the text "versículo".
std::optional<std::vector<Column>> HeaderOf(const Row& row) {
  std::vector<Column> columns;
  bool text = false, reference = false, verse = false;
  std::size_t known = 0;
  for (std::size_t i = 0; i < row.columns && i < row.fields.size(); ++i) {
    const Column column = ColumnNamed(row.fields[i]);
    known += column != Column::kOther;
    text |= column == Column::kText;
    reference |= column == Column::kReference;
    verse |= column == Column::kVerse;
    columns.push_back(column);
  }
  if (!text && reference && verse && columns.size() == 2) {
    for (Column& column : columns) {
      if (column == Column::kVerse) column = Column::kText;
    }
    text = true;
  }
  if (!text || known < 2 || row.columns > row.fields.size()) return std::nullopt;
  return columns;
}

// The first characters of UTF-8 text, at most `most`, whole.
std::string_view FirstCharacters(std::string_view utf8, std::size_t most) {
  std::size_t end = 0;
  for (std::size_t characters = 0; end < utf8.size(); ++end) {
    if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && characters++ == most) break;
  }
  return utf8.substr(0, end);
}

class Csv final : public EntrySource {
 public:
  explicit Csv(SourceLines lines) : lines_(std::move(lines)) {}

  bool Next(ImportEntry& entry) override {
    if (!refusal_.empty()) return false;
    Row row;
    while (ReadRow(&row)) {
      if (!row.unreadable.empty()) {
        entry = {LineName(row.line), {}, {}, std::move(row.unreadable)};
        return true;
      }
      if (row.columns == 0) continue;
      if (first_) {
        first_ = false;
        if (auto header = HeaderOf(row)) {
          header_ = std::move(*header);
          continue;
        }
      }
      if (header_) {
        entry = Named(row);
        return true;
      }
      if (row.columns > 2) {
        refusal_ = Wide(row);
        return false;
      }
      entry = Plainly(std::move(row));
      return true;
    }
    return false;
  }

  std::string Refusal() const override { return refusal_; }

 private:
  ImportEntry Named(const Row& row) const {
    // The row's fields joined by the kind of their column.
    std::array<std::string, kColumnKinds> by;
    for (std::size_t i = 0; i < header_->size() && i < row.fields.size(); ++i) {
      AppendJoined(&by[static_cast<std::size_t>((*header_)[i])], row.fields[i]);
    }
    auto& [other, reference, book, chapter, verse, text] = by;  // in the order of Column
    if (reference.empty()) {
      reference = book;
      if (!chapter.empty()) AppendJoined(&reference, chapter + (verse.empty() ? "" : ":" + verse));
    }
    return {LineName(row.line), std::move(reference), std::move(text), {}};
  }

  static ImportEntry Plainly(Row row) {
    ImportEntry entry{LineName(row.line), {}, {}, {}};
    if (row.columns == 2) {
      AppendJoined(&entry.reference, row.fields[0]);
      AppendJoined(&entry.text, row.fields[1]);
    } else if (row.multiLine) {
      // The lines of a field over several lines are the field's own.
      AppendJoined(&entry.text, row.fields[0]);
    } else {
      Split split = SplitLeadingReference(row.fields[0]);
      entry.reference = std::move(split.reference);
      entry.text = std::move(split.text);
    }
    return entry;
  }

  static std::string Wide(const Row& row) {
    std::string seen;
    for (std::size_t i = 0; i < row.fields.size() && i < row.columns; ++i) {
      if (i == 4) {
        seen += ", …";
        break;
      }
      std::string field;
      AppendJoined(&field, row.fields[i]);
      seen += (i == 0 ? "«" : ", «") + ShowPath(FirstCharacters(field, 30)) + "»";
    }
    return "a linha " + Number(row.line) + " tem " + Number(row.columns) + " colunas (" + seen +
           "), e sem uma linha de cabeçalho que dê o nome de cada uma (referência, livro, "
           "capítulo, versículo, texto) só valem as colunas referência,texto: nada foi "
           "importado; ponha o cabeçalho na primeira linha e importe de novo";
  }

  char Separator(const std::string& line) {
    if (separator_) return separator_;
    if (Trim(line).empty()) return ',';
    auto columns = [&line](char separator) {
      std::size_t n = 1;
      bool quoted = false;
      for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (c == separator && !quoted) ++n;
      }
      return n;
    };
    const std::size_t commas = columns(','), semicolons = columns(';');
    separator_ = commas == 2 || (semicolons != 2 && commas >= semicolons) ? ',' : ';';
    return separator_;
  }

  // One row; a quote left open makes it unreadable, and reading goes on at
  // the line behind the one where it opened.
  bool ReadRow(Row* row) {
    std::string line;
    if (!lines_.Next(&line)) return false;
    *row = Row{lines_.Number(), {}, 0, false, {}};
    const char separator = Separator(line);
    std::string field;
    std::size_t column = 0;
    auto endField = [&] {
      if (!Trim(field).empty()) row->columns = column + 1;
      if (column < kKeptColumns) row->fields.push_back(std::move(field));
      field.clear();
      ++column;
    };
    bool quoted = false;
    std::uint64_t opened = 0;
    std::optional<SourceLines> behindOpening;
    std::size_t linesInField = 0;
    auto unclosed = [&] {
      *row = Row{opened,
                 {},
                 0,
                 false,
                 "a aspa aberta na linha " + Number(opened) +
                     " não se fecha onde o campo termina: entrada não adicionada (confira as "
                     "aspas dessa linha)"};
      lines_ = std::move(*behindOpening);
      return true;
    };
    for (;;) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
          if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            ++i;
          } else if (c == '"') {
            quoted = false;
            const std::string_view rest = Trim(std::string_view(line).substr(i + 1));
            if (!rest.empty() && rest.front() != separator) return unclosed();
          } else {
            field += c;
          }
        } else if (c == '"' && Trim(field).empty()) {
          field.clear();
          quoted = true;
          opened = lines_.Number();
          behindOpening = lines_;
          linesInField = 0;
        } else if (c == separator) {
          endField();
        } else {
          field += c;
        }
      }
      if (!quoted) break;
      if (++linesInField > kMostLinesInAField || !lines_.Next(&line)) return unclosed();
      row->multiLine = true;
      field += '\n';
    }
    endField();
    return true;
  }

  SourceLines lines_;
  char separator_ = 0;
  bool first_ = true;
  std::optional<std::vector<Column>> header_;
  std::string refusal_;
};

}  // namespace

std::unique_ptr<EntrySource> CsvEntries(SourceLines lines) {
  return std::make_unique<Csv>(std::move(lines));
}

}  // namespace checker::sources
