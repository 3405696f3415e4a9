// SPDX-License-Identifier: MIT
// The verse file that the Debian package installs as a configuration file,
// how to bring its sample verses back once it has been deleted by hand, and
// the personal folder that a user of the package reads verses from instead.
#pragma once

#include <sys/types.h>

#include <string>

namespace checker {

// /etc/lumevaw/LUMEVAW.TXT, when the checker was built for the package;
// otherwise empty.
std::string PackageVerseFile();

// How to bring the package's sample back, when missing, the file a check
// found missing, is the package's verse file and is indeed not there;
// otherwise nothing. dpkg puts back a deleted configuration file only when
// told to: a plain reinstall leaves it deleted.
std::string RestoreAdvice(const std::string& missing, const std::string& packageFile);

// The file that lumevaw-menu --pasta-pessoal writes first into a personal
// folder.
inline constexpr char kPersonalMark[] = ".lumevaw-pasta-pessoal";

// The personal folder that the menu entry `entry` opens: the folder of the
// launcher its TryExec names, when lumevaw-menu --pasta-pessoal made it (its
// mark, a file of the user's, is there) and it is the user's alone: a real
// folder of theirs that no one else may write, within folders of theirs or
// root's in which no one else may rename it (not writable by others, or
// sticky). Otherwise empty. A folder that someone else could change would
// hand them the verses that this user's commands read and write.
std::string PersonalFolderOf(const std::string& entry, uid_t user);

// Whether the checker in `folder` is the package's own command, on PATH:
// built for the package, and not a personal folder's copy of it.
bool IsPackageChecker(const std::string& folder);

// The personal folder that the running user's menu entry opens, for the
// package's checker in `folder`, which then serves that folder's verses, as
// the menu does; empty for any other checker, or when the menu opens none.
std::string MenuPersonalFolder(const std::string& folder);

}  // namespace checker
