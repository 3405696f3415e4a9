// SPDX-License-Identifier: MIT
// The books by their Portuguese names, and the search by typed name (see
// book_names.h).
#include "checker/sources/sword/book_names.h"

#include <array>
#include <set>

#include "checker/cp1252_text.h"
#include "checker/sources/source_lines.h"

namespace checker::bible {

namespace {

// Builds a search index of book names and looks typed names up in it. The constructor loads the
// Portuguese table as tier 0 and Add puts in further tiers; each name is stored twice, under a key
// with its accents and under one without. Find turns the typed text into the same two keys, so
// stored and typed names must both go through Key or they no longer meet. KeepOnly drops entries
// present when it is called, so names added after it are not filtered.
struct PortugueseBook {
  std::string_view osis;
  std::string_view name;
  // Common abbreviations and other names, separated by "|".
  std::string_view others;
};

// Names as Brazilian Bibles print them today; the abbreviations of their
// tables, and the older spellings people still type.
constexpr std::array<PortugueseBook, 84> kBooks{{
    {"Gen", "Gênesis", "Gn"},
    {"Exod", "Êxodo", "Ex"},
    {"Lev", "Levítico", "Lv"},
    {"Num", "Números", "Nm"},
    {"Deut", "Deuteronômio", "Dt"},
    {"Josh", "Josué", "Js"},
    {"Judg", "Juízes", "Jz"},
    {"Ruth", "Rute", "Rt"},
    {"1Sam", "1 Samuel", "1Sm"},
    {"2Sam", "2 Samuel", "2Sm"},
    {"1Kgs", "1 Reis", "1Rs"},
    {"2Kgs", "2 Reis", "2Rs"},
    {"1Chr", "1 Crônicas", "1Cr"},
    {"2Chr", "2 Crônicas", "2Cr"},
    {"Ezra", "Esdras", "Ed|Esd"},
    {"Neh", "Neemias", "Ne"},
    {"Esth", "Ester", "Et|Est"},
    {"Job", "Jó", "Jb"},
    {"Ps", "Salmos", "Sl|Salmo"},
    {"Prov", "Provérbios", "Pv"},
    {"Eccl", "Eclesiastes", "Ec|Ecl"},
    {"Song", "Cânticos", "Ct|Cântico dos Cânticos|Cantares"},
    {"Isa", "Isaías", "Is"},
    {"Jer", "Jeremias", "Jr"},
    {"Lam", "Lamentações", "Lm"},
    {"Ezek", "Ezequiel", "Ez"},
    {"Dan", "Daniel", "Dn"},
    {"Hos", "Oseias", "Os|Oséias"},
    {"Joel", "Joel", "Jl"},
    {"Amos", "Amós", "Am"},
    {"Obad", "Obadias", "Ob|Abd"},
    {"Jonah", "Jonas", "Jn"},
    {"Mic", "Miqueias", "Mq|Miquéias"},
    {"Nah", "Naum", "Na"},
    {"Hab", "Habacuque", "Hc"},
    {"Zeph", "Sofonias", "Sf"},
    {"Hag", "Ageu", "Ag"},
    {"Zech", "Zacarias", "Zc"},
    {"Mal", "Malaquias", "Ml"},
    {"Matt", "Mateus", "Mt"},
    {"Mark", "Marcos", "Mc"},
    {"Luke", "Lucas", "Lc"},
    {"John", "João", "Jo"},
    {"Acts", "Atos", "At"},
    {"Rom", "Romanos", "Rm"},
    {"1Cor", "1 Coríntios", "1Co"},
    {"2Cor", "2 Coríntios", "2Co"},
    {"Gal", "Gálatas", "Gl"},
    {"Eph", "Efésios", "Ef"},
    {"Phil", "Filipenses", "Fp|Fl"},
    {"Col", "Colossenses", "Cl"},
    {"1Thess", "1 Tessalonicenses", "1Ts"},
    {"2Thess", "2 Tessalonicenses", "2Ts"},
    {"1Tim", "1 Timóteo", "1Tm"},
    {"2Tim", "2 Timóteo", "2Tm"},
    {"Titus", "Tito", "Tt"},
    {"Phlm", "Filemom", "Fm|Filemon"},
    {"Heb", "Hebreus", "Hb"},
    {"Jas", "Tiago", "Tg"},
    {"1Pet", "1 Pedro", "1Pe"},
    {"2Pet", "2 Pedro", "2Pe"},
    {"1John", "1 João", "1Jo"},
    {"2John", "2 João", "2Jo"},
    {"3John", "3 João", "3Jo"},
    {"Jude", "Judas", "Jd"},
    {"Rev", "Apocalipse", "Ap"},
    {"Tob", "Tobias", "Tb"},
    {"Jdt", "Judite", "Jt"},
    {"AddEsth", "Ester (grego)", "Adições a Ester"},
    {"EsthGr", "Ester (grego)", ""},
    {"Wis", "Sabedoria", "Sb"},
    {"Sir", "Eclesiástico", "Eclo|Sirácida|Ben Sira"},
    {"Bar", "Baruc", "Br|Baruque"},
    {"EpJer", "Carta de Jeremias", "CtJr"},
    {"PrAzar", "Oração de Azarias", ""},
    {"Sus", "Susana", ""},
    {"Bel", "Bel e o Dragão", ""},
    {"1Macc", "1 Macabeus", "1Mc"},
    {"2Macc", "2 Macabeus", "2Mc"},
    {"3Macc", "3 Macabeus", "3Mc"},
    {"4Macc", "4 Macabeus", "4Mc"},
    {"1Esd", "1 Esdras", "1Esd"},
    {"2Esd", "2 Esdras", "2Esd"},
    {"PrMan", "Oração de Manassés", ""},
}};

// The capital of a Latin letter; dropAccent also takes its accent away.
char32_t Capital(char32_t c, bool dropAccent) {
  // The accent goes first, so that a letter left plain by it is then raised by the a-z test below.
  if (dropAccent) c = sources::WithoutAccent(c);
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  // In this range a small letter lies 0x20 above its capital: "ã" (0xE3) becomes "Ã" (0xC3). 0xF7
  // is the division sign, which has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;
  return c;
}

// A name as it is compared: capitals, no blanks or dots, "I"/"II"/"III" as
// digits in front.
std::string Key(std::string_view name, bool dropAccent) {
  // The blank is part of each numeral, so a name that merely starts with "I", such as "Isaías", is
  // left whole and "III " is not taken for "II ". "II Samuel" becomes "2" and the key of "Samuel",
  // thus "2SAMUEL", the same key as that of "2 Samuel".
  for (auto [roman, digit] : {std::pair{"III ", "3"}, {"II ", "2"}, {"I ", "1"}}) {
    const std::string_view r(roman);
    if (name.substr(0, r.size()) == r) {
      return digit + Key(name.substr(r.size()), dropAccent);
    }
  }
  std::string key;
  for (std::size_t i = 0; i < name.size();) {
    const Utf8Sequence at = CharacterAt(name, i);
    // Steps by whole UTF-8 characters, since an accented letter takes more than one byte.
    i += at.length;
    if (at.character == ' ' || at.character == '.' || at.character == '\t') continue;
    AppendUtf8(&key, Capital(at.character, dropAccent));
  }
  return key;
}

// Joins the names for the message about an ambiguous search: three of them read "Judas, Judite ou
// Juízes". The set puts them in byte order of the shown name, not of the OSIS name.
std::string Alternatives(const std::set<std::string>& osisNames) {
  std::set<std::string> names;
  for (const std::string& osis : osisNames) {
    const std::string name = PortugueseBookName(osis);
    // A book that the Portuguese table lacks is still listed, by its OSIS name.
    names.insert(name.empty() ? osis : name);
  }
  std::string text;
  std::size_t n = 0;
  for (const std::string& name : names) {
    text += (n == 0 ? "" : n + 1 == names.size() ? " ou " : ", ") + name;
    ++n;
  }
  return text;
}

}  // namespace

// Compares the OSIS name byte for byte, case included; typed names belong in BookNames::Find
// instead.
std::string PortugueseBookName(std::string_view osis) {
  for (const PortugueseBook& book : kBooks) {
    if (book.osis == osis) return std::string(book.name);
  }
  return {};
}

BookNames::BookNames() {
  for (const PortugueseBook& book : kBooks) {
    Add(book.name, book.osis, 0);
    // The OSIS name is a tier 0 name too, so "Matt" finds Mateus without any English names added.
    Add(book.osis, book.osis, 0);
    std::string_view others = book.others;
    while (!others.empty()) {
      const std::size_t bar = others.find('|');
      // Without a bar, find gives npos and substr takes all that is left: "Ed|Esd" adds "Ed", then
      // "Esd", and then the loop ends.
      Add(others.substr(0, bar), book.osis, 0);
      others = bar == std::string_view::npos ? std::string_view() : others.substr(bar + 1);
    }
  }
}

void BookNames::Add(std::string_view name, std::string_view osis, int tier) {
  // A name of blanks and dots alone has an empty key, which would answer a search for blank text.
  if (Key(name, false).empty()) return;
  // The maps are multimaps because one key may belong to several books or tiers: "Jó" and "Jo"
  // share the folded key "JO" but have different exact ones.
  exact_.emplace(Key(name, false), Known{std::string(osis), tier});
  folded_.emplace(Key(name, true), Known{std::string(osis), tier});
}

void BookNames::KeepOnly(const std::set<std::string>& osisNames) {
  // Both maps must lose the same books, or a folded search would still give one that the exact
  // search no longer knows.
  for (auto* names : {&exact_, &folded_}) {
    std::erase_if(*names,
                  [&](const auto& entry) { return !osisNames.contains(entry.second.osis); });
  }
}

std::variant<std::string, BookNotFound> BookNames::Find(std::string_view typed) const {
  const std::string shown = "«" + std::string(typed) + "»";
  const std::string exact = Key(typed, false), folded = Key(typed, true);
  // Reading the tiers from exact_ alone is enough, as Add fills both maps together. The set is
  // sorted, so the lowest tier is tried first.
  std::set<int> tiers;
  for (const auto& [name, known] : exact_) tiers.insert(known.tier);
  for (int tier : tiers) {
    // The books of this tier whose name is the key, or starts with it.
    auto matching = [&](const std::multimap<std::string, Known>& names, const std::string& key,
                        bool start) {
      // A set of books, not of names: "Salm" starts both "SALMOS" and "SALMO", yet counts as one
      // find.
      std::set<std::string> books;
      // Keys are sorted, so those equal to the key or starting with it stand together from
      // lower_bound on, and the first mismatch ends the walk. An entry of another tier is only
      // skipped, since one of this tier may follow.
      for (auto at = names.lower_bound(key); at != names.end(); ++at) {
        if (start ? at->first.compare(0, key.size(), key) != 0 : at->first != key) break;
        if (at->second.tier == tier) books.insert(at->second.osis);
      }
      return books;
    };
    // The order decides: "Jo" is found by its exact key as João before the folded key could also
    // bring Jó. A folded key of one byte is not tried as a start.
    for (const std::set<std::string>& books :
         {matching(exact_, exact, false), matching(folded_, folded, false),
          folded.size() >= 2 ? matching(folded_, folded, true) : std::set<std::string>()}) {
      if (books.size() == 1) return *books.begin();
      // Several books at one step end the search here; neither a looser step nor a later tier gets
      // to settle it.
      if (books.size() > 1) {
        return BookNotFound{shown + " pode ser " + Alternatives(books) + ": escreva mais do nome"};
      }
    }
  }
  return BookNotFound{shown + " não é o nome de um livro da Bíblia"};
}

}  // namespace checker::bible
