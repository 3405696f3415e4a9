// SPDX-License-Identifier: MIT
// Why a file cannot be opened, read or written, in Portuguese.
#pragma once

#include <sys/types.h>

#include <string>

namespace checker {

// For a file that the program's file service would not open: dosCode is the
// code it gave; the kind of the file (a folder, a FIFO, a device) is looked up.
std::string DescribeOpenFailure(const std::string& path, int dosCode);
// What a file that is no regular file is, by its mode: "uma pasta", "um
// FIFO (pipe)", "um dispositivo", "um socket", "um link".
std::string KindOf(mode_t mode);
// Why a file of this mode is no regular file: "é uma pasta, não um arquivo",
// "é um FIFO (pipe), não um arquivo comum".
std::string NotARegularFile(mode_t mode);
// Where path leads once every link on the way is followed, whether or not a
// file is there; path itself when it is no link.
std::string LinkEnd(const std::string& path);
// For a read that the file service refused.
std::string DescribeReadFailure(int dosCode);
// For a system call of the fix that failed.
std::string DescribeErrno(int errnoValue);

}  // namespace checker
