// SPDX-License-Identifier: MIT
// The verse file that the Debian package installs as a configuration file,
// and how to bring its sample verses back once it has been deleted by hand.
#pragma once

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

}  // namespace checker
