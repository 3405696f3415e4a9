// SPDX-License-Identifier: MIT
// The checker names each byte by what the program's window draws for it:
// its messages quote the window's own conversion (Cp1252OnScreen), byte by
// byte, for control characters, undefined bytes and UTF-8 sequences read as
// code page 1252.
#include <gtest/gtest.h>

#include <string>

#include "checker/check.h"
#include "platform/widgets/cp1252_on_screen.h"
#include "support/verse_files.h"

namespace {

using K = checker::FindingKind;

std::string OnScreen(const std::string& bytes) {
  return platform::Cp1252OnScreen(bytes).toStdString();
}

// The message of the one finding of a kind in a verse line holding bytes.
std::string MessageFor(const std::string& bytes, K kind) {
  const std::string file = "1\r\n" + fixtures::Verse("Gn 1:1", "a" + bytes + "b") + "\r\n";
  const checker::CheckReport report = checker::CheckVerseBytes("LUMEVAW.TXT", file);
  for (const auto& finding : report.findings) {
    if (finding.kind == kind) return finding.message;
  }
  return "(no finding of that kind)";
}

TEST(ByteNames, AreWhatTheWindowDraws) {
  struct Case {
    std::string bytes;
    K kind;
    std::string shown;  // the bytes whose picture the message must quote
  };
  std::vector<Case> cases;
  for (int byte = 0; byte < 0x20; ++byte) {
    // A CR ends the line, a line feed and a Ctrl+Z have messages of their own.
    if (byte == '\r' || byte == '\n' || byte == '\t' || byte == 0x1A) continue;
    cases.push_back({std::string(1, static_cast<char>(byte)), K::kControlCharacter,
                     std::string(1, static_cast<char>(byte))});
  }
  cases.push_back({"\x7F", K::kControlCharacter, "\x7F"});
  for (const char* undefined : {"\x81", "\x8D", "\x8F", "\x90", "\x9D"}) {
    cases.push_back({undefined, K::kUndefinedByte, undefined});
  }
  // UTF-8 read as code page 1252: the soft hyphen's second byte is drawn as
  // a hyphen that breaks no word, not left out.
  cases.push_back({"\xC2\xAD", K::kUtf8, "\xC2\xAD"});
  cases.push_back({"\xC3\xA9", K::kUtf8, "\xC3\xA9"});
  // "Á" in UTF-8 ends in 0x81, a byte code page 1252 lacks: drawn as the
  // window draws such a byte, not as the escape a reader types back.
  cases.push_back({"\xC3\x81", K::kUtf8, "\xC3\x81"});
  for (const Case& c : cases) {
    const std::string message = MessageFor(c.bytes, c.kind);
    EXPECT_NE(message.find("o programa mostra «" + OnScreen(c.shown) + "»"), std::string::npos)
        << "byte " << static_cast<int>(static_cast<unsigned char>(c.bytes[0])) << ": " << message;
  }
}

}  // namespace
