// SPDX-License-Identifier: MIT
// A verse's raw text before the plain render (see verse_text.h).
#include "checker/sources/sword/verse_text.h"

#include <array>

namespace checker::bible {

namespace {

// Prepares a verse's markup by cutting out the parts marked as before the verse, then putting a
// blank in front of each note that alone parts two words. The notes themselves stay in the text.
// VerseForRender walks them from left to right, and Before and After look past the neighbouring
// tags to find the characters that decide.
struct NoteMarks {
  std::string_view open, close;
};
constexpr std::array<NoteMarks, 2> kNotes{{{"<note", "</note>"}, {"<RF>", "<Rf>"}}};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> starts) {
  for (std::string_view start : starts) {
    if (text.starts_with(start)) return true;
  }
  return false;
}
bool EndsWithAny(std::string_view text, std::initializer_list<std::string_view> ends) {
  for (std::string_view end : ends) {
    if (text.ends_with(end)) return true;
  }
  return false;
}

// The text before `at` with the tags at its end passed over.
std::string_view Before(std::string_view raw, std::size_t at) {
  // Cuts closing and opening tags alike, so "casa</i>" is judged by the "a" of "casa".
  std::string_view text = raw.substr(0, at);
  while (text.ends_with('>')) {
    const std::size_t open = text.rfind('<');
    if (open == std::string_view::npos) break;
    text = text.substr(0, open);
  }
  return text;
}

// The text from `at` with the tags and notes at its start passed over.
std::string_view After(std::string_view raw, std::size_t at) {
  std::string_view text = raw.substr(at);
  while (text.starts_with('<')) {
    std::size_t end = text.find('>');
    for (const NoteMarks& note : kNotes) {
      // A note is passed over with its content up to its closing mark, while one that closes
      // itself with "/>" ends at its own tag.
      if (text.starts_with(note.open) &&
          text.substr(0, end + 1).find("/>") == std::string_view::npos) {
        end = text.find(note.close);
        if (end != std::string_view::npos) end += note.close.size() - 1;
      }
    }
    // A tag or note that never ends leaves nothing to judge, so no blank is added.
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  return text;
}

bool EndsAWord(std::string_view before) {
  return !before.empty() && !IsBlank(before.back()) &&
         !EndsWithAny(before, {"(", "[", "\"", "'", "“", "‘", "«", "—", "-"});
}
bool StartsAWord(std::string_view after) {
  return !after.empty() && !IsBlank(after.front()) &&
         !StartsWithAny(after, {",", ".", ";", ":", "!", "?", ")", "]", "\"", "'", "”", "’", "»",
                                "…", "—", "-", "&"});
}

// The raw text without its part before the verse.
std::string WithoutPreverse(std::string_view raw) {
  std::string body(raw);
  // Each round erases from the "<" of the start marker to the ">" of the matching end marker, so
  // the text shrinks until no pair is left. A start without its end stops the loop and stays in
  // the text.
  for (std::size_t start;
       (start = body.find("subType=\"x-preverse\" sID=")) != std::string::npos;) {
    const std::size_t open = body.rfind('<', start);
    const std::size_t close = body.find("subType=\"x-preverse\" eID=", start);
    const std::size_t end = close == std::string::npos ? close : body.find('>', close);
    if (open == std::string::npos || end == std::string::npos) break;
    body.erase(open, end + 1 - open);
  }
  return body;
}

}  // namespace

std::string VerseForRender(std::string_view whole) {
  // Kept in a variable because raw is a view into it.
  const std::string body = WithoutPreverse(whole);
  const std::string_view raw = body;
  std::string kept;
  std::size_t from = 0;
  while (from < raw.size()) {
    std::size_t at = std::string_view::npos;
    const NoteMarks* found = nullptr;
    for (const NoteMarks& note : kNotes) {
      const std::size_t here = raw.find(note.open, from);
      // npos is larger than any position, so this picks the nearest note and passes over a kind
      // that does not occur.
      if (here < at) {
        at = here;
        found = &note;
      }
    }
    if (found == nullptr) break;
    const std::size_t tagEnd = raw.find('>', at);
    std::size_t end = tagEnd;
    if (tagEnd != std::string_view::npos && raw[tagEnd - 1] != '/') {
      end = raw.find(found->close, at);
      if (end != std::string_view::npos) end += found->close.size() - 1;
    }
    // A note without its end stops the walk, and the rest is appended unchanged below.
    if (end == std::string_view::npos) break;
    kept.append(raw.substr(from, at - from));
    // "casa<note>x</note>grande" gets a blank before the note, so the words stay apart without it;
    // with "," after the note none is added.
    if (EndsAWord(Before(raw, at)) && StartsAWord(After(raw, end + 1))) kept += ' ';
    kept.append(raw.substr(at, end + 1 - at));
    from = end + 1;
  }
  kept.append(raw.substr(std::min(from, raw.size())));
  return kept;
}

}  // namespace checker::bible
