// SPDX-License-Identifier: MIT
// The books of the Bible by the names people type: Portuguese names and
// abbreviations, with or without accents, in any case, and the names of
// other languages that the SWORD library's locales give (added by the
// module's reader, see bible_module.h).
//
// A typed name is looked for tier by tier (Portuguese first, then the
// module's language, then English), and in each tier: as a name, letters
// compared in capitals; then as the same with the accents dropped ("Joao"
// is João, while "Jó" and "Jo" stay Job and João); then as the start of
// names ("Gên", "1 Cor"). The first of these that finds one book gives it;
// one that finds several says which, and a Portuguese name thus beats the
// same letters in another language ("Jn" is Jonas, "Ju" Judas, Judite or
// Juízes). A leading "I", "II" or "III" counts as 1, 2 or 3; blanks and
// dots are ignored.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace checker::bible {

// The name under which the verse file shows a book ("João", "1 Coríntios"),
// from its OSIS name ("John", "1Cor"); empty for a book this table lacks.
std::string PortugueseBookName(std::string_view osis);

struct BookNotFound {
  std::string reason;  // in Portuguese
};

class BookNames {
 public:
  // Tier 0 holds the Portuguese names and abbreviations already.
  BookNames();
  void Add(std::string_view name, std::string_view osis, int tier);
  // Forgets the books that a module's versification lacks.
  void KeepOnly(const std::set<std::string>& osisNames);
  // The OSIS name of the book, or why none is.
  std::variant<std::string, BookNotFound> Find(std::string_view typed) const;

 private:
  struct Known {
    std::string osis;
    int tier;
  };
  std::multimap<std::string, Known> exact_, folded_;
};

}  // namespace checker::bible
