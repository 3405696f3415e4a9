// SPDX-License-Identifier: MIT
// The personal folder that the package's checker serves, found through the
// user's menu entry: only a folder that lumevaw-menu --pasta-pessoal made
// (its mark) and that is the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "checker/package_file.h"
#include "support/verse_fixtures.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with a personal folder as lumevaw-menu makes it (mode
// 0755, the mark inside) and the menu entry that opens its launcher, whose
// TryExec is spelled as lumevaw-menu spells it.
struct MenuAndFolder {
  fixtures::ScratchDir scratch;
  std::string folder, entry;

  explicit MenuAndFolder(const std::string& name = "Lumeva") : folder(scratch.File(name)) {
    fs::create_directory(folder);
    ::chmod(folder.c_str(), 0755);
    scratch.Write(name + "/" + checker::kPersonalMark, "feita por lumevaw-menu\n");
    WriteEntry(Spelled(folder + "/lumevaw"));
  }
  void WriteEntry(const std::string& tryExec) {
    entry = scratch.Write("org.example.lumevaw.desktop",
                          "[Desktop Entry]\nType=Application\nName=Lumeva For Windows\nTryExec=" +
                              tryExec + "\nExec=lumevaw\nX-Lumevaw-Made-Folders=\n");
  }
  std::string Found() const { return checker::PersonalFolderOf(entry, ::getuid()); }
  std::string Scratch() const { return fs::path(folder).parent_path().string(); }

  // A path as a desktop entry's string value holds it.
  static std::string Spelled(const std::string& path) {
    std::string spelled;
    for (char c : path) {
      spelled += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\t' ? "\\t" : std::string(1, c);
    }
    return spelled;
  }
};

TEST(PersonalFolder, FoundWhereTheMenuEntryOpensIt) {
  for (const char* name : {"Lumeva", "Linha\nquebrada \\ fé\tok"}) {
    const MenuAndFolder menu(name);
    EXPECT_EQ(menu.Found(), menu.folder) << name;
  }
}

// What makes the folder that the entry names no personal folder of the
// user's, or lets it stay one.
TEST(PersonalFolder, OnlyOneThatLumevawMenuMadeAndNoOneElseMayChange) {
  struct Case {
    const char* what;
    std::function<void(MenuAndFolder&)> change;
    bool found;
  };
  const Case cases[] = {
      {"without its mark",
       [](MenuAndFolder& m) { fs::remove(m.folder + "/" + checker::kPersonalMark); }, false},
      {"its mark a link",
       [](MenuAndFolder& m) {
         const std::string mark = m.folder + "/" + checker::kPersonalMark;
         fs::rename(mark, m.scratch.File("mark"));
         fs::create_symlink(m.scratch.File("mark"), mark);
       },
       false},
      {"its mark a folder",
       [](MenuAndFolder& m) {
         const std::string mark = m.folder + "/" + checker::kPersonalMark;
         fs::remove(mark);
         fs::create_directory(mark);
       },
       false},
      {"writable by its group", [](MenuAndFolder& m) { ::chmod(m.folder.c_str(), 0775); }, false},
      {"writable by others", [](MenuAndFolder& m) { ::chmod(m.folder.c_str(), 0757); }, false},
      {"in a folder that others may write",
       [](MenuAndFolder& m) { ::chmod(m.Scratch().c_str(), 0777); }, false},
      {"in a sticky folder that others may write, as /tmp",
       [](MenuAndFolder& m) { ::chmod(m.Scratch().c_str(), 01777); }, true},
      {"a link to a personal folder",
       [](MenuAndFolder& m) {
         fs::rename(m.folder, m.scratch.File("real"));
         fs::create_symlink(m.scratch.File("real"), m.folder);
       },
       false},
      {"named by an entry that is a link",
       [](MenuAndFolder& m) {
         fs::rename(m.entry, m.scratch.File("real.desktop"));
         fs::create_symlink(m.scratch.File("real.desktop"), m.entry);
       },
       false},
      {"named by an entry whose TryExec is the program, not the launcher",
       [](MenuAndFolder& m) { m.WriteEntry(m.folder + "/LUMEVAW.EXE"); }, false},
      {"named by an entry whose TryExec is the command lumevaw",
       [](MenuAndFolder& m) { m.WriteEntry("lumevaw"); }, false},
      {"named with a .. on the way",
       [](MenuAndFolder& m) {
         m.WriteEntry(m.Scratch() + "/../" + fs::path(m.Scratch()).filename().string() +
                      "/Lumeva/lumevaw");
       },
       false},
  };
  for (const Case& c : cases) {
    MenuAndFolder menu;
    c.change(menu);
    EXPECT_EQ(menu.Found(), c.found ? menu.folder : "") << c.what;
  }
  MenuAndFolder menu;
  EXPECT_EQ(checker::PersonalFolderOf(menu.scratch.File("none.desktop"), ::getuid()), "")
      << "without a menu entry";
  EXPECT_EQ(checker::PersonalFolderOf(menu.entry, ::getuid() + 1), "") << "another user's folder";
}

}  // namespace
