// SPDX-License-Identifier: MIT
// The readers of source files, each yielding entries as the import pulls
// them, with the reference where the source gives one:
//  - fortune (entries between lines holding only "%"): a last line
//    "-- Autor" (or "— Autor") of at most 22 characters gives "Autor"; a
//    longer one stays at the end of the text;
//  - plain lines, one verse a line: a start of the line such as "João 3:16"
//    or "1 Co 13:4-7" (see SplitLeadingReference);
//  - CSV (see csv.cpp).
// An entry's lines, and every run of blanks in them, become one space.
#pragma once

#include <memory>
#include <string_view>

#include "checker/import.h"
#include "checker/sources/source_lines.h"

namespace checker::sources {

std::unique_ptr<EntrySource> FortuneEntries(SourceLines lines);
std::unique_ptr<EntrySource> PlainLineEntries(SourceLines lines);
std::unique_ptr<EntrySource> CsvEntries(SourceLines lines);

// A line holding only "%" (and blanks): the fortune files' separator.
bool IsPercentLine(std::string_view line);

}  // namespace checker::sources
