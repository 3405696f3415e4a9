// SPDX-License-Identifier: MIT
// The references of --import-bible read into passages, and a verse's raw
// text made ready for the plain render: tables of what people write.
#include <gtest/gtest.h>

#include "checker/sources/source_lines.h"
#include "checker/sources/sword/references.h"
#include "checker/sources/sword/verse_text.h"

namespace checker::bible {
namespace {

// Writes both ends of each passage in full, even for a single verse, so that the tables show what
// was filled in. Verse 0 is how a whole chapter reads: "Sl 1-2" becomes "Ps 1:0-2:0".
std::string Shown(const std::vector<Passage>& passages) {
  std::string text;
  for (const Passage& p : passages) {
    if (!text.empty()) text += "; ";
    text += p.book + " " + std::to_string(p.chapter) + ":" + std::to_string(p.verse) + "-" +
            std::to_string(p.endChapter) + ":" + std::to_string(p.endVerse);
  }
  return text;
}

std::string Parsed(const std::string& list) {
  // Stands in for the names that other languages add. The Portuguese ones are not added here, yet
  // the cases count on them, and they win: "Jn" is added for John, but "Jn 1:1" must read as
  // Jonah.
  BookNames names;
  names.Add("John", "John", 2);
  names.Add("Psalms", "Ps", 2);
  names.Add("Juan", "John", 1);
  names.Add("Ju", "Judg", 2);  // an English abbreviation: Portuguese decides first
  names.Add("Jn", "John", 2);
  auto parsed = ParseReferences(list, names);
  // Errors and passages both become text, so one kind of table serves both tests; no list of
  // passages starts with "erro: ".
  if (auto* error = std::get_if<ReferenceError>(&parsed)) return "erro: " + error->message;
  return Shown(std::get<std::vector<Passage>>(parsed));
}

TEST(BibleReferences, ReadsWhatPeopleWrite) {
  // Accents may be left out ("joao"), but where they tell two books apart they decide: "Jo" is
  // John and "Jó" is Job. After a comma the book and chapter carry over, so "Jo 3:16,18-19" goes
  // on in John 3; after a semicolon only the book does, as in "Jo 3:16; 4:1".
  const std::pair<const char*, const char*> cases[] = {
      {"João 3:16", "John 3:16-3:16"},
      {"joao 3:16", "John 3:16-3:16"},
      {"JOÃO 3.16", "John 3:16-3:16"},
      {"Jo 3:16", "John 3:16-3:16"},
      {"Jó 3:16", "Job 3:16-3:16"},
      {"Jn 1:1", "Jonah 1:1-1:1"},
      {"John 3:16", "John 3:16-3:16"},
      {"Juan 3:16", "John 3:16-3:16"},
      {"Est 2:1", "Esth 2:1-2:1"},
      {"Salmos 23", "Ps 23:0-23:0"},
      {"Sl 1-2", "Ps 1:0-2:0"},
      {"Salmo 23", "Ps 23:0-23:0"},
      {"1 Coríntios 13:4-7", "1Cor 13:4-13:7"},
      {"1Co 13:4–7", "1Cor 13:4-13:7"},
      {"1 Cor. 13:4", "1Cor 13:4-13:4"},
      {"I Coríntios 13:4", "1Cor 13:4-13:4"},
      {"Gên 1:1", "Gen 1:1-1:1"},
      {"Genesis 1:1", "Gen 1:1-1:1"},
      {"Êx 20:3", "Exod 20:3-20:3"},
      {"Jo 3:35-4:2", "John 3:35-4:2"},
      {"Jo 3:16,18-19", "John 3:16-3:16; John 3:18-3:19"},
      {"João 3:16; Salmos 23; 1 Coríntios 13:4-7", "John 3:16-3:16; Ps 23:0-23:0; 1Cor 13:4-13:7"},
      {"Jo 3:16; 4:1", "John 3:16-3:16; John 4:1-4:1"},
      {" Jo 3:16 ; ", "John 3:16-3:16"},
  };
  for (auto [written, expected] : cases) {
    EXPECT_EQ(Parsed(written), expected) << written;
  }
}

TEST(BibleReferences, SaysWhatItCannotRead) {
  // "Ju" fits three Portuguese names, and the added English "Ju" must not settle it. An empty
  // place between two semicolons is an error, while one after the last reference is accepted, as
  // the table above shows.
  const std::pair<const char*, const char*> cases[] = {
      {"Hezequias 1:1", "erro: «Hezequias 1:1»: «Hezequias» não é o nome de um livro da Bíblia"},
      {"Ju 1:1", "erro: «Ju 1:1»: «Ju» pode ser Judas, Judite ou Juízes: escreva mais do nome"},
      {"João três", "erro: «João três»: não é uma referência"},
      {"João", "erro: «João»: não é uma referência"},
      {"João 3:", "erro: «João 3:»: não é uma referência"},
      {"João 0:1", "erro: «João 0:1»: não é uma referência"},
      {"3:16", "erro: «3:16»: falta o nome do livro"},
      {"João 3:16;; Sl 23", "erro: falta uma referência entre os «;»"},
      {"", "erro: nenhuma referência foi dada"},
      {" \t", "erro: nenhuma referência foi dada"},
  };
  for (auto [written, expected] : cases) {
    // Only the start of the message is compared, cut to the length expected, so a message may go
    // on after it. One that is shorter than expected still fails.
    EXPECT_EQ(Parsed(written).substr(0, std::string(expected).size()), expected) << written;
  }
}

TEST(BibleVerseText, KeepsTheWordsAroundANoteApart) {
  const std::pair<const char*, const char*> cases[] = {
      // The note between two words: a blank in front of it.
      {"only born</q><note placement=\"foot\">x</note><q><w>Son</w>,",
       "only born</q> <note placement=\"foot\">x</note><q><w>Son</w>,"},
      {"conceived,<note>x</note>and", "conceived, <note>x</note>and"},
      {"God<RF>x<Rf>created", "God <RF>x<Rf>created"},
      // Beside a blank, or before a comma or a closing quote: none.
      {"born <note>x</note>Son", "born <note>x</note>Son"},
      {"born<note>x</note> Son", "born<note>x</note> Son"},
      {"world<note>x</note>, that", "world<note>x</note>, that"},
      {"life.<note>x</note>”", "life.<note>x</note>”"},
      {"<note>x</note>First", "<note>x</note>First"},
      // A heading before the verse is no part of it.
      {"<div type=\"x-milestone\" subType=\"x-preverse\" sID=\"p1\"/><title>A Psalm</title>"
       "<div type=\"x-milestone\" subType=\"x-preverse\" eID=\"p1\"/>Yahweh",
       "Yahweh"},
      {"no markup at all", "no markup at all"},
  };
  // The markup must come through unchanged, since removing it is left to the render. A blank is
  // added just where the words would otherwise run together: "conceived,and" without it, but
  // "world , that" if one were put before a comma.
  for (auto [raw, expected] : cases) EXPECT_EQ(VerseForRender(raw), expected) << raw;
}

// The rendered text's blanks and line ends, as the verse's text takes them.
TEST(BibleVerseText, CollapsesBlanks) {
  const auto collapsed = [](std::string_view rendered) {
    std::string text;
    // Appending to an empty text: blanks in front must add nothing, and inside, a run such as
    // blank, tab, blank counts as one.
    sources::AppendJoined(&text, rendered);
    return text;
  };
  EXPECT_EQ(collapsed("  Yahweh, how\nmany \t are they!  \n"), "Yahweh, how many are they!");
  EXPECT_EQ(collapsed(" \n "), "");
}

}  // namespace
}  // namespace checker::bible
