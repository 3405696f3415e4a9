// SPDX-License-Identifier: MIT
// A verse's raw text made ready for the SWORD library's own render to
// plain text.
//
// The part that a module marks as coming before the verse (an
// OSIS "x-preverse" milestone: a heading, a psalm's title) is left out, as
// the library itself leaves it out of the verse; and a note (OSIS and ThML
// "<note>", GBF "<RF>…<Rf>") that sits between two words with no blank
// around it gets a blank in front. The render drops the note and everything
// in it, and without that blank the words around it would run into one
// ("only born<note>…</note>Son" would read "bornSon"). No blank goes in
// where the note stands before a comma, a full stop or a closing quote.
#pragma once

#include <string>
#include <string_view>

namespace checker::bible {

std::string VerseForRender(std::string_view raw);

}  // namespace checker::bible
