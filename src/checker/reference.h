// SPDX-License-Identifier: MIT
// Whether a verse line holds its reference in columns 1 to 24 and its text
// from column 25, as the program takes them apart.
//
// The heuristic, on a verse line that is not blank (code page 1252; a UTF-8
// line is judged as it reads once converted):
//  1. A line of 24 characters or fewer has no text.
//  2. Columns 1 to 24 all blank: no reference, which is no problem (the
//     program shows the text and the blanks as written); the check counts
//     such lines in a note.
//  3. The reference's end is found as its chapter and verse: the first group
//     "digits [:.,] digits", with more "[-–,.] digits" behind, that starts in
//     columns 1 to 24. When it runs past column 24, the reference is too long
//     and its end shows at the start of the text.
//  4. A reference field that ends in two blanks (columns 23 and 24) is padded
//     and fine. One that does not is checked for a text that starts early: a
//     character before column 25 behind a blank that follows the chapter and
//     verse, or else one behind a run of two or more blanks that follows the
//     reference. A reference field of 23 or 24 characters with no such sign is
//     taken as it is.
//  5. A blank at column 25 means the text starts late.
//  6. A display text cut at 255 characters must not lose more than the blanks
//     at the end of the reference.
// Blanks are spaces and tabs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checker/findings.h"

namespace checker {

struct ReferenceProblem {
  FindingKind kind{};  // kShortLine or kReferenceMisaligned
  std::string message;
};
std::optional<ReferenceProblem> CheckReference(std::string_view verseLine);

// A verse line longer than 24 characters with only blanks in columns 1 to
// 24: it has no reference, and the program shows its text and the blanks as
// written (step 2).
bool HasNoReference(std::string_view verseLine);

}  // namespace checker
