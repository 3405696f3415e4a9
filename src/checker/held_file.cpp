// SPDX-License-Identifier: MIT
// The held file (see held_file.h): a plain form until the locked write with
// an unnamed temporary file takes its place. It reads the file whole, keeps
// what it was (inode, size, time), and replaces it through WriteNewFile only
// while the file at its path is still that one.
#include "checker/held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "checker/cp1252_text.h"
#include "checker/file_errors.h"
#include "checker/verse_file.h"

namespace checker {

struct HeldFile::State {
  std::string path;
  std::string bytes;
  bool existed = false;
  struct stat read {};
  int lock = -1;
  ~State() {
    if (lock >= 0) ::close(lock);
  }
};

namespace {

bool IsTheFileRead(const struct stat& read, const struct stat& now) {
  return read.st_dev == now.st_dev && read.st_ino == now.st_ino && read.st_size == now.st_size &&
         read.st_mtim.tv_sec == now.st_mtim.tv_sec && read.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

}  // namespace

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&&) noexcept = default;
HeldFile& HeldFile::operator=(HeldFile&&) noexcept = default;
HeldFile::~HeldFile() = default;

std::variant<HeldFile, HeldFile::Refusal> HeldFile::Open(const std::string& path,
                                                         std::size_t limit) {
  auto state = std::make_unique<State>();
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 && errno != ENOENT) {
    const int error = errno;
    if (const std::string folder = FolderNotEntered(path); !folder.empty()) {
      return Refusal{2,
                     ShowPath(path) + ": sem permissão para entrar na pasta " + ShowPath(folder)};
    }
    return Refusal{2, ShowPath(path) + ": " + DescribeErrno(error)};
  }
  std::error_code error;
  state->path = std::filesystem::weakly_canonical(path, error).string();
  if (error || state->path.empty()) state->path = path;
  state->existed = ::stat(state->path.c_str(), &info) == 0;
  const std::string shown = ShowPath(state->path);
  if (state->existed && ::access(state->path.c_str(), W_OK) != 0) {
    return Refusal{2, shown + ": sem permissão para alterar o arquivo"};
  }
  if (::access(FolderOf(state->path).c_str(), W_OK) != 0) {
    return Refusal{
        2, shown + ": sem permissão para escrever na pasta " + ShowPath(FolderOf(state->path))};
  }
  if (!state->existed) return HeldFile(std::move(state));
  state->lock = ::open(state->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (state->lock >= 0) {
    while (::flock(state->lock, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  auto read = ReadWholeFile(state->path, limit);
  if (auto* refusal = std::get_if<ReadRefusal>(&read)) {
    return Refusal{refusal->exitCode, shown + ": " + refusal->error};
  }
  state->bytes = std::move(std::get<std::string>(read));
  ::stat(state->path.c_str(), &state->read);
  return HeldFile(std::move(state));
}

const std::string& HeldFile::Bytes() const { return state_->bytes; }
bool HeldFile::Existed() const { return state_->existed; }
const std::string& HeldFile::Path() const { return state_->path; }

WriteResult HeldFile::Replace(std::string_view bytes) {
  struct stat now {};
  const bool there = ::stat(state_->path.c_str(), &now) == 0;
  if (state_->existed && (!there || !IsTheFileRead(state_->read, now))) {
    return {WriteResult::Outcome::kFailed,
            "o arquivo mudou desde que foi lido (outro programa o salvou): ele ficou como "
            "está agora, e nada foi acrescentado"};
  }
  return WriteNewFile(state_->path, bytes, state_->existed);
}

}  // namespace checker
