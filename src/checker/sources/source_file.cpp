// SPDX-License-Identifier: MIT
// A source file imported (see source_file.h).
#include "checker/sources/source_file.h"

#include <variant>

#include "checker/cp1252_text.h"
#include "checker/sources/readers.h"
#include "checker/verse_file.h"

namespace checker {

namespace {

// Refuses a source that cannot be imported, tells the format of any other, and hands its entries
// to ImportEntries one pull at a time. ImportVerses makes the checks on the whole bytes, then
// moves them into a SourceFile, whose constructor picks one reader by name and content. From then
// on Next forwards to that reader and copies the line counts into the caller's SourceFacts, so
// those must outlive the SourceFile.
bool EndsInCsv(std::string_view name) {
  // A shorter name would make size() - 4 wrap around and substr throw.
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  return end == ".csv";
}

// Looked for in the lines the reader gets: a "%" behind the byte-order mark
// is one.
bool HasPercentLine(std::string_view bytes) {
  AuthorLines lines(sources::WithoutByteOrderMark(bytes));
  for (std::string_view line; lines.Next(&line);) {
    if (sources::IsPercentLine(line)) return true;
  }
  return false;
}

ImportOutcome Refused(int exitCode, std::string error) {
  ImportOutcome outcome;
  outcome.exitCode = exitCode;
  outcome.error = std::move(error);
  return outcome;
}

// The source's reader, with the source's bytes in its keeping.
class SourceFile final : public EntrySource {
 public:
  SourceFile(std::string bytes, std::string_view name, SourceFacts* facts)
      : bytes_(std::move(bytes)), facts_(facts) {
    sources::SourceLines lines(bytes_);
    // Taken before lines is moved into a reader; the counts are shared, so this pointer sees what
    // the reader goes on to count.
    tally_ = lines.Tally();
    // The name is asked first: a ".csv" file with a line holding only "%" is still CSV.
    if (EndsInCsv(name)) {
      facts_->format = SourceFormat::kCsv;
      reader_ = sources::CsvEntries(std::move(lines));
    } else if (HasPercentLine(bytes_)) {
      facts_->format = SourceFormat::kFortune;
      reader_ = sources::FortuneEntries(std::move(lines));
    } else {
      reader_ = sources::PlainLineEntries(std::move(lines));
    }
  }

  bool Next(ImportEntry& entry) override {
    // The counts are copied after the pull, also when it returns false, so that lines read behind
    // the last entry are in them.
    const bool more = reader_->Next(entry);
    facts_->utf8Lines = tally_->utf8;
    facts_->cp1252Lines = tally_->cp1252;
    return more;
  }
  std::string Refusal() const override { return reader_->Refusal(); }
  // A verse line is the reference's 24 columns, the text and CR LF.
  std::size_t SizeHint() const override { return bytes_.size() + bytes_.size() / 4; }

 private:
  std::string bytes_;
  SourceFacts* facts_;
  std::shared_ptr<const sources::SourceLines::Encodings> tally_;
  std::unique_ptr<EntrySource> reader_;
};

}  // namespace

ImportOutcome ImportVerses(const std::string& sourcePath, const std::string& verseFile,
                           bool transliterate, SourceFacts* facts) {
  SourceFacts ignored;
  if (!facts) facts = &ignored;
  *facts = {};
  // Compared before anything is read, so a file is never added to itself.
  if (SameFile(sourcePath, verseFile))
    return Refused(1, "a fonte é o próprio arquivo de versículos");
  auto read = ReadWholeFile(sourcePath);
  if (auto* refusal = std::get_if<ReadRefusal>(&read)) {
    return Refused(refusal->exitCode,
                   ShowPath(sourcePath) + ": não foi possível ler a fonte: " + refusal->error);
  }
  std::string& bytes = std::get<std::string>(read);
  // Asked before the search for null bytes, which UTF-16 text is usually full of: the other order
  // would give the vaguer message.
  if (LooksLikeUtf16(bytes)) {
    return Refused(1, ShowPath(sourcePath) + ": a fonte parece UTF-16 (começa com " +
                          HexBytes(std::string_view(bytes).substr(0, 2)) +
                          "): salve-a como UTF-8 e rode de novo");
  }
  if (bytes.find('\0') != std::string::npos) {
    return Refused(
        1, ShowPath(sourcePath) + ": a fonte tem bytes nulos: não parece um arquivo de texto");
  }
  facts->read = true;
  // bytes is moved from here on and must not be used again.
  SourceFile source(std::move(bytes), sourcePath, facts);
  return ImportEntries(source, verseFile, {transliterate});
}

}  // namespace checker
