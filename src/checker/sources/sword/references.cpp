// SPDX-License-Identifier: MIT
// The references of a list, read into passages (see references.h).
#include "checker/sources/sword/references.h"

#include <optional>

#include "checker/wording.h"

namespace checker::bible {

namespace {

// Cuts a list of references at each ";" and turns every piece into passages. A piece is split by
// scanning back from its end for the numbers; the part in front is looked up in BookNames, and the
// rest is read by ReadNumbers through the Numbers cursor. The last book found carries over to
// pieces that have no name. The first error ends the whole parse and no passages are returned.
// Whether a chapter or verse exists in the book is not checked here.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the numbers of a reference start: behind the book's name, which may
// itself start with a digit ("1 Coríntios 13").
std::size_t NumbersStart(std::string_view reference) {
  // Goes backwards so that a leading digit stays with the name: in "1 Coríntios 13:4" the scan
  // stops at the "s", and the step forward over the blank then lands on "13".
  std::size_t start = reference.size();
  while (start > 0) {
    if (IsDigit(reference[start - 1]) ||
        std::string_view(":.,- ").find(reference[start - 1]) != std::string_view::npos) {
      --start;
    } else if (reference.substr(0, start).ends_with("–")) {
      // The en dash takes several bytes in UTF-8, so it is matched and passed over as a whole
      // string.
      start -= std::string_view("–").size();
    } else {
      break;
    }
  }
  while (start < reference.size() && !IsDigit(reference[start])) ++start;
  // Equals the length when no numbers end the reference, as in "1 Coríntios", and 0 when there is
  // no name, as in "4:1".
  return start;
}

// A cursor over the numbers that skips blanks before each read, so "3 : 16" reads like "3:16". It
// holds a view, so the text must outlive it.
class Numbers {
 public:
  explicit Numbers(std::string_view text) : text_(text) {}
  bool AtEnd() {
    Blanks();
    return at_ >= text_.size();
  }
  std::optional<int> Number() {
    Blanks();
    if (at_ >= text_.size() || !IsDigit(text_[at_])) return std::nullopt;
    int n = 0;
    while (at_ < text_.size() && IsDigit(text_[at_])) {
      n = n * 10 + (text_[at_++] - '0');
      // Checked at each digit, which keeps n from overflowing however long the number is: 9999
      // passes, 10000 is refused.
      if (n > 9999) return std::nullopt;
    }
    return n;
  }
  // One of the characters, or the en dash, as a hyphen.
  std::optional<char> Mark(std::string_view marks) {
    Blanks();
    if (text_.substr(at_).starts_with("–")) {
      at_ += std::string_view("–").size();
      return '-';
    }
    if (at_ < text_.size() && marks.find(text_[at_]) != std::string_view::npos) return text_[at_++];
    return std::nullopt;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

std::optional<std::vector<Passage>> ReadNumbers(std::string_view text, const std::string& book) {
  Numbers numbers(text);
  std::vector<Passage> passages;
  auto chapter = numbers.Number();
  if (!chapter || *chapter == 0) return std::nullopt;
  // A chapter alone gets verse 0 at both ends: "23" is 23:0 to 23:0, the whole chapter.
  if (numbers.AtEnd()) return std::vector<Passage>{{{}, book, *chapter, 0, *chapter, 0}};
  auto mark = numbers.Mark(":.-");
  if (mark == '-') {
    auto last = numbers.Number();
    if (!last || !numbers.AtEnd()) return std::nullopt;
    return std::vector<Passage>{{{}, book, *chapter, 0, *last, 0}};
  }
  if (!mark) return std::nullopt;
  do {
    auto verse = numbers.Number();
    if (!verse || *verse == 0) return std::nullopt;
    // Starts as a single verse; a range then overwrites only the end.
    Passage passage{{}, book, *chapter, *verse, *chapter, *verse};
    if (numbers.Mark("-")) {
      auto first = numbers.Number();
      if (!first) return std::nullopt;
      // The number behind the hyphen is a verse unless ":" or "." follows. In "3:35-4:2" it is
      // chapter 4, and the current chapter moves on with it, so a following ",5" means 4:5.
      if (numbers.Mark(":.")) {
        auto second = numbers.Number();
        if (!second) return std::nullopt;
        passage.endChapter = *first;
        passage.endVerse = *second;
        *chapter = *first;
      } else {
        passage.endVerse = *first;
      }
    }
    passages.push_back(passage);
  } while (numbers.Mark(","));
  // Refuses leftovers such as the ":2" of "3:16:2" instead of dropping them.
  if (!numbers.AtEnd()) return std::nullopt;
  return passages;
}

ReferenceError NotAReference(const std::string& shown) {
  return ReferenceError{
      shown +
      ": não é uma referência (escreva, por exemplo, «João 3:16», «João 3:16-18», "
      "«João 3:35-4:2» ou «Salmos 23»)"};
}

}  // namespace

std::variant<std::vector<Passage>, ReferenceError> ParseReferences(std::string_view list,
                                                                   const BookNames& books) {
  if (Trim(list).empty()) {
    return ReferenceError{
        "nenhuma referência foi dada (escreva, por exemplo, «João 3:16; Salmos 23»)"};
  }
  std::vector<Passage> passages;
  std::string book;
  while (true) {
    const std::size_t semicolon = list.find(';');
    const std::string_view reference = Trim(list.substr(0, semicolon));
    const std::string shown = "«" + std::string(reference) + "»";
    if (reference.empty()) {
      if (semicolon == std::string_view::npos && !passages.empty()) break;
      return ReferenceError{"falta uma referência entre os «;»"};
    }
    const std::size_t start = NumbersStart(reference);
    const std::string_view name = Trim(reference.substr(0, start));
    if (start == reference.size()) return NotAReference(shown);
    if (!name.empty()) {
      auto found = books.Find(name);
      if (auto* notFound = std::get_if<BookNotFound>(&found)) {
        return ReferenceError{shown + ": " + notFound->reason};
      }
      book = std::get<std::string>(found);
    } else if (book.empty()) {
      return ReferenceError{shown + ": falta o nome do livro"};
    }
    auto read = ReadNumbers(reference.substr(start), book);
    if (!read) return NotAReference(shown);
    for (Passage& passage : *read) {
      // Passages from one reference all carry its full text: "João 3:16,18-19" gives two, both
      // with that wording.
      passage.written = reference;
      passages.push_back(std::move(passage));
    }
    if (semicolon == std::string_view::npos) break;
    list.remove_prefix(semicolon + 1);
    // One ";" at the very end is accepted, while an empty piece between two of them is an error.
    if (Trim(list).empty()) break;
  }
  return passages;
}

}  // namespace checker::bible
