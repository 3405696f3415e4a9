// SPDX-License-Identifier: MIT
// The Bibles that the SWORD library finds (its system folder, ~/.sword and
// SWORD_PATH), and the verses of one of them as plain text.
//
// A module is opened only when it can give its verses: one that is no
// Bible, one locked (its .conf has an empty CipherKey) and one whose data
// is missing are refused, each with its reason in Portuguese.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "checker/sources/sword/book_names.h"
#include "checker/sources/sword/references.h"

namespace sword {
class SWMgr;
class SWModule;
}  // namespace sword

namespace checker::bible {

struct BibleListing {
  std::string name, language, description;
  bool locked = false;
  bool broken = false;  // its data missing
};
std::vector<BibleListing> InstalledBibles();

struct VerseAt {
  std::string book;  // OSIS name
  int chapter = 0, verse = 0;
};

struct ModuleRefusal {
  std::string reason;  // in Portuguese
};

class BibleModule {
 public:
  static std::variant<BibleModule, ModuleRefusal> Open(const std::string& name);
  BibleModule(BibleModule&&) noexcept;
  BibleModule& operator=(BibleModule&&) noexcept;
  ~BibleModule();

  const std::string& Name() const { return name_; }
  // Portuguese names first, then those of the module's language, then the
  // English ones; only the books of the module's versification.
  BookNames Names() const;
  // The verses of the passages, in order, or the first passage that runs
  // outside the book (a chapter or verse its versification lacks).
  std::variant<std::vector<VerseAt>, ReferenceError> Verses(
      const std::vector<Passage>& passages) const;
  // "João 3:16".
  std::string PortugueseReference(const VerseAt& verse) const;
  // The verse as plain text (see verse_text.h); nothing when the module
  // lacks it.
  std::optional<std::string> Text(const VerseAt& verse);

 private:
  struct State;
  explicit BibleModule(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  std::string name_;
};

}  // namespace checker::bible
