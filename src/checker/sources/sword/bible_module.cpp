// SPDX-License-Identifier: MIT
// The SWORD library's modules, found, opened and read (see bible_module.h).
#include "checker/sources/sword/bible_module.h"

#include <gbffootnotes.h>
#include <gbfheadings.h>
#include <gbfmorph.h>
#include <gbfstrongs.h>
#include <localemgr.h>
#include <markupfiltmgr.h>
#include <osisfootnotes.h>
#include <osisheadings.h>
#include <osislemma.h>
#include <osismorph.h>
#include <osismorphsegmentation.h>
#include <osisscripref.h>
#include <osisstrongs.h>
#include <osisvariants.h>
#include <swlocale.h>
#include <swmgr.h>
#include <swmodule.h>
#include <thmlfootnotes.h>
#include <thmlheadings.h>
#include <thmllemma.h>
#include <thmlmorph.h>
#include <thmlscripref.h>
#include <thmlstrongs.h>
#include <thmlvariants.h>
#include <unistd.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <filesystem>
#include <set>

#include "checker/cp1252_text.h"
#include "checker/sources/source_lines.h"
#include "checker/sources/sword/verse_text.h"
#include "checker/wording.h"

namespace checker::bible {

namespace {

// What a verse's plain text leaves out.
constexpr std::pair<const char*, const char*> kOptions[] = {
    {"Footnotes", "Off"},
    {"Cross-references", "Off"},
    {"Strong's Numbers", "Off"},
    {"Morphological Tags", "Off"},
    {"Lemmas", "Off"},
    {"Headings", "Off"},
    {"Glosses", "Off"},
    {"Enumerations", "Off"},
    {"Transliterated Forms", "Off"},
    {"Morpheme Segmentation", "Off"},
    {"Words of Christ in Red", "Off"},
    {"Textual Variants", "Primary Reading"},
    {"Hebrew Vowel Points", "On"},
    {"Hebrew Cantillation", "Off"},
    {"Greek Accents", "On"},
};

// Makes a library of its own for each caller, with filters that render plain text. The SWMgr takes
// over the filter manager and deletes it. The options are set on the library and reach the filters
// it loaded itself; those added by Open are set in PlainFilters.
std::unique_ptr<::sword::SWMgr> Library() {
  auto library = std::make_unique<::sword::SWMgr>(new ::sword::MarkupFilterMgr(::sword::FMT_PLAIN));
  for (auto [option, value] : kOptions) library->setGlobalOption(option, value);
  return library;
}

bool IsBible(const ::sword::SWModule& module) {
  // The view makes this compare characters and not pointers.
  return std::string_view(module.getType()) == ::sword::SWMgr::MODTYPE_BIBLES;
}

// A module without a CipherKey entry is not encrypted, and one with an empty entry waits for its
// key.
bool IsLocked(const ::sword::SWModule& module) {
  const char* key = module.getConfigEntry("CipherKey");
  return key != nullptr && *key == '\0';
}

// Gives the kind with its article, to end the sentence "não é uma Bíblia: é ..."; a type not
// listed is quoted as it is.
std::string Kind(std::string_view type) {
  if (type == ::sword::SWMgr::MODTYPE_COMMENTARIES) return "um comentário";
  if (type == ::sword::SWMgr::MODTYPE_LEXDICTS) return "um dicionário";
  if (type == ::sword::SWMgr::MODTYPE_GENBOOKS) return "um livro";
  if (type == ::sword::SWMgr::MODTYPE_DAILYDEVOS) return "um devocional";
  return "do tipo «" + std::string(type) + "»";
}

// The module's data folder holds at least one file that can be read.
bool HasData(const ::sword::SWModule& module) {
  const char* path = module.getConfigEntry("AbsoluteDataPath");
  if (path == nullptr) return false;
  std::error_code error;
  // With the error code, a folder that is missing or cannot be opened gives an empty loop, so
  // false, and no exception.
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    // Files in subfolders are not looked for.
    if (entry.is_regular_file(error) && ::access(entry.path().c_str(), R_OK) == 0) return true;
  }
  return false;
}

::sword::SWModule* FindModule(::sword::SWMgr& library, const std::string& name) {
  // The exact name goes first, so that ignoring case cannot pick another module; after that "kjv"
  // finds "KJV". The module belongs to the library and lives as long as it does.
  if (::sword::SWModule* module = library.getModule(name.c_str())) return module;
  for (auto& [key, module] : library.getModules()) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return module;
  }
  return nullptr;
}

// Adds the book names and abbreviations of one SWORD locale, each with the OSIS name of its book.
// Names passes tier 1 for the module's language and 2 for English.
void AddLocale(BookNames& names, const char* localeName, int tier) {
  ::sword::SWLocale* locale = ::sword::LocaleMgr::getSystemLocaleMgr()->getLocale(localeName);
  // A locale that is not installed adds nothing and is no error.
  if (locale == nullptr) return;
  int count = 0;
  const ::sword::abbrev* abbreviations = locale->getBookAbbrevs(&count);
  for (int i = 0; i < count; ++i) names.Add(abbreviations[i].ab, abbreviations[i].osis, tier);
}

// The book's place in the versification, from 0; -1 when it lacks the book.
int BookIndex(const ::sword::VersificationMgr::System& system, const std::string& osis) {
  const int number = system.getBookNumberByOSISName(osis.c_str());  // from 1
  // Both ends are checked, as the library may answer with a number that is no book; the first
  // book, 1, becomes 0, which getBook takes.
  return number >= 1 && number <= system.getBookCount() ? number - 1 : -1;
}

}  // namespace

// Locked and broken Bibles are listed too, with their flags. The library is destroyed on return,
// so a listing must hold copies and no pointers into a module.
std::vector<BibleListing> InstalledBibles() {
  auto library = Library();
  std::vector<BibleListing> bibles;
  for (auto& [name, module] : library->getModules()) {
    if (!IsBible(*module)) continue;
    bibles.push_back({name.c_str(), module->getLanguage(), module->getDescription(),
                      IsLocked(*module), !HasData(*module)});
  }
  return bibles;
}

namespace {

// The library's own filters that take notes, Strong's numbers and the like
// out of a text of the module's markup. A module's .conf names those it
// needs (GlobalOptionFilter), but one that names none would show them in
// its plain text: they are added whatever the .conf says, turned off.
std::vector<std::unique_ptr<::sword::SWOptionFilter>> PlainFilters(char markup) {
  std::vector<std::unique_ptr<::sword::SWOptionFilter>> filters;
  // Each new filter goes straight into a unique_ptr; the parameter is auto because every filter
  // has its own class.
  auto add = [&](auto* filter) { filters.emplace_back(filter); };
  if (markup == ::sword::FMT_OSIS) {
    add(new ::sword::OSISFootnotes);
    add(new ::sword::OSISStrongs);
    add(new ::sword::OSISMorph);
    add(new ::sword::OSISLemma);
    add(new ::sword::OSISHeadings);
    add(new ::sword::OSISScripref);
    add(new ::sword::OSISMorphSegmentation);
    add(new ::sword::OSISVariants);
  } else if (markup == ::sword::FMT_THML) {
    add(new ::sword::ThMLFootnotes);
    add(new ::sword::ThMLStrongs);
    add(new ::sword::ThMLMorph);
    add(new ::sword::ThMLLemma);
    add(new ::sword::ThMLHeadings);
    add(new ::sword::ThMLScripref);
    add(new ::sword::ThMLVariants);
  } else if (markup == ::sword::FMT_GBF) {
    add(new ::sword::GBFFootnotes);
    add(new ::sword::GBFStrongs);
    add(new ::sword::GBFMorph);
    add(new ::sword::GBFHeadings);
  }
  for (auto& filter : filters) {
    const std::string name = filter->getOptionName();
    // The variants filter chooses between readings and has no "Off", so the main reading is asked
    // for.
    filter->setOptionValue(name == "Textual Variants" ? "Primary Reading" : "Off");
  }
  return filters;
}

}  // namespace

// Lives on the heap behind state_, so the pointers in it stay good when a BibleModule is moved.
struct BibleModule::State {
  // Destroyed after the library, whose module uses them.
  std::vector<std::unique_ptr<::sword::SWOptionFilter>> filters;
  std::unique_ptr<::sword::SWMgr> library;
  ::sword::SWModule* module = nullptr;
  // Belongs to the library's system-wide versification manager and is not freed here.
  const ::sword::VersificationMgr::System* system = nullptr;
};

// Needs a state whose module is set, which Open makes sure of. The name is taken from the module,
// so messages show it as installed and not as typed.
BibleModule::BibleModule(std::unique_ptr<State> state) : state_(std::move(state)) {
  name_ = state_->module->getName();
}
// These are defaulted here, below State, since deleting a State needs its full definition. A
// BibleModule moved from has no state and must not be asked for anything.
BibleModule::BibleModule(BibleModule&&) noexcept = default;
BibleModule& BibleModule::operator=(BibleModule&&) noexcept = default;
BibleModule::~BibleModule() = default;

// Checks from the general to the particular: the module is found, is a Bible, has its key, has its
// files, and has a known versification. The first check that fails gives the reason, and the
// state, with the library in it, goes when the function returns.
std::variant<BibleModule, ModuleRefusal> BibleModule::Open(const std::string& name) {
  auto state = std::make_unique<State>();
  state->library = Library();
  state->module = FindModule(*state->library, name);
  const std::string shown = "o módulo «" + name + "»";
  if (state->module == nullptr) {
    // The library drops a module it cannot load but keeps the section of its .conf, which tells a
    // damaged installation from a missing one.
    const auto& sections = state->library->config->getSections();
    if (sections.find(name.c_str()) != sections.end()) {
      return ModuleRefusal{shown +
                           " está instalado, mas a biblioteca SWORD não o abre: o seu "
                           ".conf está estragado (veja ModDrv e DataPath)"};
    }
    return ModuleRefusal{shown +
                         " não está instalado (veja os instalados com lumevaw-check --bibles)"};
  }
  ::sword::SWModule& module = *state->module;
  if (!IsBible(module)) {
    return ModuleRefusal{shown + " não é uma Bíblia: é " + Kind(module.getType())};
  }
  if (IsLocked(module)) {
    return ModuleRefusal{shown +
                         " está trancado: falta a chave (CipherKey) no seu .conf, que quem o "
                         "distribui dá"};
  }
  if (!HasData(module)) {
    return ModuleRefusal{shown + " está estragado: os seus arquivos não estão em " +
                         ShowPath(module.getConfigEntry("AbsoluteDataPath")
                                      ? module.getConfigEntry("AbsoluteDataPath")
                                      : "?")};
  }
  state->filters = PlainFilters(module.getMarkup());
  // The module gets bare pointers, while state keeps the filters.
  for (auto& filter : state->filters) module.addOptionFilter(filter.get());
  // A module that names no versification uses the library's default, KJV.
  const char* versification = module.getConfigEntry("Versification");
  state->system = ::sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
      versification != nullptr ? versification : "KJV");
  if (state->system == nullptr) {
    return ModuleRefusal{shown + " usa uma versificação que a biblioteca SWORD não conhece: «" +
                         versification + "»"};
  }
  return BibleModule(std::move(state));
}

// Collects the names under which a reference may give a book of this module.
BookNames BibleModule::Names() const {
  BookNames names;
  const std::string language = state_->module->getLanguage();
  // A module in Portuguese adds no locale of its own language here.
  if (!language.empty() && !language.starts_with("pt")) {
    // The locale may be installed under either name: for "sv" both "sv-utf8" and "sv" are tried.
    AddLocale(names, (language + "-utf8").c_str(), 1);
    AddLocale(names, language.c_str(), 1);
  }
  AddLocale(names, "en_US", 2);
  std::set<std::string> books;
  for (int i = 0; i < state_->system->getBookCount(); ++i) {
    const auto* book = state_->system->getBook(i);
    books.insert(book->getOSISName());
    names.Add(book->getLongName(), book->getOSISName(), 2);
  }
  // Comes after the last Add, since the locales also bring names of books that this versification
  // may lack.
  names.KeepOnly(books);
  return names;
}

// Turns passages into single verses, in the order given, checked against the module's
// versification. The first passage that does not fit gives the error, and the verses gathered
// before it are dropped. Verses named by two passages appear twice.
std::variant<std::vector<VerseAt>, ReferenceError> BibleModule::Verses(
    const std::vector<Passage>& passages) const {
  std::vector<VerseAt> verses;
  for (const Passage& passage : passages) {
    const std::string shown = "«" + passage.written + "»: ";
    const int number = BookIndex(*state_->system, passage.book);
    if (number < 0) {
      return ReferenceError{shown + "o módulo " + name_ + " não tem o livro " +
                            PortugueseReference({passage.book, 0, 0})};
    }
    const auto* book = state_->system->getBook(number);
    const std::string bookName = PortugueseReference({passage.book, 0, 0});
    // Both chapters are checked before the first getVerseMax, which needs a chapter the book has.
    for (int chapter : {passage.chapter, passage.endChapter}) {
      if (chapter < 1 || chapter > book->getChapterMax()) {
        return ReferenceError{shown + bookName + " tem " +
                              Plural(book->getChapterMax(), "capítulo", "capítulos")};
      }
    }
    // An endVerse of 0 means up to the last verse of the end chapter.
    const int lastVerse =
        passage.endVerse > 0 ? passage.endVerse : book->getVerseMax(passage.endChapter);
    for (auto [chapter, verse] : {std::pair{passage.chapter, passage.verse},
                                  std::pair{passage.endChapter, passage.endVerse}}) {
      // A verse of 0 passes, as it stands for none given.
      if (verse > book->getVerseMax(chapter)) {
        return ReferenceError{shown + bookName + " " + std::to_string(chapter) + " tem " +
                              Plural(book->getVerseMax(chapter), "versículo", "versículos")};
      }
    }
    const int firstVerse = passage.verse > 0 ? passage.verse : 1;
    // Needs the two defaults filled in, or a whole chapter, with its endVerse of 0, would seem to
    // end before it starts.
    if (passage.endChapter < passage.chapter ||
        (passage.endChapter == passage.chapter && lastVerse < firstVerse)) {
      return ReferenceError{shown + "o fim vem antes do começo"};
    }
    // The first chapter starts at firstVerse, the last one ends at lastVerse, and those between
    // are taken whole. From 3:35 to 4:2 in a book whose chapter 3 has 36 verses, this gives 3:35,
    // 3:36, 4:1 and 4:2.
    for (int chapter = passage.chapter; chapter <= passage.endChapter; ++chapter) {
      const int from = chapter == passage.chapter ? firstVerse : 1;
      const int to = chapter == passage.endChapter ? lastVerse : book->getVerseMax(chapter);
      for (int verse = from; verse <= to; ++verse) verses.push_back({passage.book, chapter, verse});
    }
  }
  return verses;
}

// Takes the book's name from PortugueseBookName, or else from the library's Portuguese locale, or
// else leaves the OSIS name when the versification lacks the book.
std::string BibleModule::PortugueseReference(const VerseAt& verse) const {
  std::string book = PortugueseBookName(verse.book);
  if (book.empty()) {
    const int number = BookIndex(*state_->system, verse.book);
    book = number < 0 ? verse.book
                      : ::sword::LocaleMgr::getSystemLocaleMgr()->translate(
                            state_->system->getBook(number)->getLongName(), "pt_BR-utf8");
  }
  // Verses passes chapter 0 to get the book's name alone for its messages.
  if (verse.chapter == 0) return book;
  return book + " " + std::to_string(verse.chapter) + ":" + std::to_string(verse.verse);
}

std::optional<std::string> BibleModule::Text(const VerseAt& verse) {
  ::sword::VerseKey key;
  // Comes first: the book and chapter numbers set below have a meaning only within a
  // versification.
  key.setVersificationSystem(state_->system->getName());
  key.setIntros(false);
  // Must be off before the numbers are set, or the library would carry a verse past the end of a
  // chapter over into the next one and return another verse's text.
  key.setAutoNormalize(false);
  const int number = BookIndex(*state_->system, verse.book);
  // The number of books in the Old Testament, where the key's count of books starts again from 1.
  const int oldTestament = state_->system->getBMAX()[0];
  key.setTestament(number < oldTestament ? 1 : 2);
  // With 39 books in the Old Testament, index 0 is book 1 of testament 1, and index 42 is book 4
  // of testament 2.
  key.setBook(static_cast<char>(number < oldTestament ? number + 1 : number - oldTestament + 1));
  key.setChapter(verse.chapter);
  key.setVerse(verse.verse);
  ::sword::SWModule& module = *state_->module;
  module.setKey(key);
  // The versification may have verses that the module's text lacks; those end here without a text.
  if (!module.hasEntry(&key)) return std::nullopt;
  // Copied, because the same module is used again for the rendering below.
  const std::string raw = module.getRawEntry();
  // Every run of blanks and line ends one space, none at either end.
  std::string text;
  sources::AppendJoined(&text, module.renderText(VerseForRender(raw).c_str()).c_str());
  // An entry that leaves no text once rendered, such as one of markup alone, counts as a verse the
  // module does not have.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace checker::bible
