// SPDX-License-Identifier: MIT
// Writing through a copy beside the file, and a rename or a trade of places.
#include "checker/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <utility>

#include "checker/cp1252_text.h"
#include "checker/file_errors.h"
#include "checker/signal_cleanup.h"

namespace checker {

namespace {

// How often a lock is taken again because the file waited for was replaced
// meanwhile: once for each command that wrote it during the wait.
constexpr int kLooks = 1000;
// How often a file that another program saved is traded back into its place
// while yet another trades things there.
constexpr int kTradesBack = 16;

constexpr char kChanged[] =
    "outro programa mudou o arquivo enquanto este era escrito; ele ficou como o outro programa "
    "o deixou: tente de novo";

std::string TemporaryPattern(const std::string& path) {
  return (std::filesystem::path(FolderOf(path)) / ".lumevaw-check-XXXXXX").string();
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Waits for the exclusive lock. On a file system without locks there is
// none to have, and the check before the trade still guards the file.
void Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Still the file that was held: no other program saved it since.
bool Unchanged(const struct stat& held, const struct stat& now) {
  return SameInode(held, now) && held.st_size == now.st_size &&
         held.st_mtim.tv_sec == now.st_mtim.tv_sec && held.st_mtim.tv_nsec == now.st_mtim.tv_nsec;
}

// While the path names no file, the lock is on its folder: two commands that
// would make the file take turns too. A folder that may not be read gives no
// lock; the copy then still never replaces a file that appears.
int HoldFolder(const std::string& path, HeldPath* held) {
  held->folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (held->folder < 0) return errno == EACCES ? 0 : errno;
  Lock(held->folder);
  return 0;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The permissions a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the copy the permissions of the regular file it is to replace, and
// that file's owner and group as far as the caller may give them (root may;
// anyone may give a group of their own): a private file stays private. A
// set-id bit is not carried over. A new file gets 0666 less the umask.
int TakeOver(int fd, const struct stat* old) {
  if (old == nullptr) return ::fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  mode_t mode = old->st_mode & 0777;
  // Where the owner cannot be kept, the copy is the caller's own. Where the
  // group cannot be kept either, the copy's group is the caller's, and the
  // rights meant for the old group are given to none.
  if (::fchown(fd, old->st_uid, old->st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
    mode &= ~static_cast<mode_t>(S_IRWXG);
  }
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// The copy: unnamed until it takes its place where the file system has
// O_TMPFILE, so that a checker killed halfway, even by SIGKILL, leaves
// nothing; elsewhere under a temporary name that SIGINT, SIGTERM and SIGHUP
// remove.
struct Copy {
  int fd = -1;
  std::string name;  // empty while unnamed
};

// How an unnamed copy is reached to give it a name.
std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int OpenCopy(const std::string& path, SignalCleanup& cleanup, Copy* copy) {
  copy->fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (copy->fd >= 0) {
    if (::access("/proc/self/fd", X_OK) == 0) return 0;
    Close(copy->fd);
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
    return errno;
  }
  std::string name = TemporaryPattern(path);
  const SignalCleanup::Held held;
  copy->fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (copy->fd < 0) return errno;
  cleanup.Remove(name);
  copy->name = std::move(name);
  return 0;
}

int Fill(const Copy& copy, std::string_view bytes, const struct stat* old) {
  int error = WriteAll(copy.fd, bytes);
  if (error == 0) error = TakeOver(copy.fd, old);
  if (error == 0 && ::fsync(copy.fd) != 0) error = errno;
  return error;
}

// Gives the unnamed copy the name `name`; EEXIST when something has it.
int Link(const Copy& copy, const std::string& name) {
  const std::string unnamed = ProcPath(copy.fd);
  if (::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Gives the unnamed copy a temporary name of its own beside path, for the
// trade: the name lives only for the trade, with the signals held back.
int LinkUnderTemporaryName(Copy* copy, const std::string& path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryPattern(path);
    for (std::size_t i = name.size() - 6; i < name.size(); ++i) name[i] = kLetters[letter(random)];
    const int error = Link(*copy, name);
    if (error == 0) copy->name = std::move(name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// Gives the named copy its name, without replacing what is there.
int LinkWithoutReplacing(const std::string& temporary, const std::string& path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: link, then drop the temporary name.
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

// The copy becomes the new file at path; EEXIST when one appeared.
int PlaceNew(Copy* copy, const std::string& path) {
  if (copy->name.empty()) return Link(*copy, path);
  const int error = LinkWithoutReplacing(copy->name, path);
  if (error != 0) ::unlink(copy->name.c_str());
  copy->name.clear();
  return error;
}

// Where the file system cannot trade places: path is looked at once more
// just before the rename.
int RenameIfUnchanged(const std::string& name, const std::string& path, const struct stat& old,
                      bool* changed) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0 || !Unchanged(old, now)) {
    *changed = true;
    ::unlink(name.c_str());
    return 0;
  }
  if (::rename(name.c_str(), path.c_str()) == 0) return 0;
  const int error = errno;
  ::unlink(name.c_str());
  return error;
}

// Puts back the file found at path, which the trade has put at name, and
// removes the copy once it is at name again. Should yet another program
// trade things at path meanwhile, what it put there is never removed: when
// the copy does not come back, the file at name stays, and stranded names it.
void TradeBack(int copyFd, const std::string& name, const std::string& path,
               std::string* stranded) {
  struct stat ours {};
  if (::fstat(copyFd, &ours) == 0) {
    for (int trade = 0; trade < kTradesBack; ++trade) {
      if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) break;
      struct stat here {};
      if (::lstat(name.c_str(), &here) == 0 && SameInode(here, ours)) {
        ::unlink(name.c_str());
        return;
      }
    }
  }
  *stranded = name;
}

// The copy trades places with the file at path, which then leaves, but only
// when that is the file held; otherwise changed is set and the file found is
// put back.
// The trade needs two names, so an unnamed copy takes one here, just before
// the trade, and the old file loses its name just after it, with one lstat
// between: SIGINT, SIGTERM and SIGHUP wait meanwhile, but a SIGKILL in those
// few microseconds leaves the name behind (the copy's before the trade, the
// old file's after it), and nothing can close that.
int Trade(Copy* copy, const std::string& path, const struct stat& old, bool* changed,
          std::string* stranded) {
  if (copy->name.empty()) {
    if (const int error = LinkUnderTemporaryName(copy, path); error != 0) return error;
  }
  const std::string name = std::exchange(copy->name, {});
  if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
    const int error = errno;
    if (error == EINVAL || error == ENOSYS) return RenameIfUnchanged(name, path, old, changed);
    ::unlink(name.c_str());
    if (error != ENOENT) return error;
    *changed = true;  // the file held was removed
    return 0;
  }
  struct stat out {};
  if (::lstat(name.c_str(), &out) == 0 && Unchanged(old, out)) {
    ::unlink(name.c_str());
    return 0;
  }
  *changed = true;
  TradeBack(copy->fd, name, path, stranded);
  return 0;
}

WriteResult Failed(const std::string& what, int error) {
  return {WriteResult::Outcome::kFailed, what + ": " + DescribeErrno(error)};
}

// Why the copy may not take the place of what stands at path, or nothing
// when path names no file or a regular file. A link is neither followed nor
// replaced: /dev/stdout is one.
std::string InTheWay(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (!S_ISLNK(info.st_mode)) return "é " + KindOf(info.st_mode) + ", não um arquivo comum";
  std::error_code error;
  const std::string target = std::filesystem::read_symlink(path, error).string();
  return "é um link para " + ShowPath(target) +
         ", não um arquivo comum; um link não é seguido nem substituído: dê o nome do arquivo "
         "a escrever";
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

HeldPath::HeldPath(HeldPath&& other) noexcept
    : file(std::exchange(other.file, -1)),
      folder(std::exchange(other.folder, -1)),
      info(other.info) {}

HeldPath& HeldPath::operator=(HeldPath&& other) noexcept {
  if (this != &other) {
    Release();
    file = std::exchange(other.file, -1);
    folder = std::exchange(other.folder, -1);
    info = other.info;
  }
  return *this;
}

HeldPath::~HeldPath() { Release(); }

void HeldPath::Release() {
  Close(file);
  Close(folder);
}

int HoldPath(const std::string& path, HeldPath* held) {
  for (int look = 0; look < kLooks; ++look) {
    held->Release();
    struct stat now {};
    if (::lstat(path.c_str(), &now) != 0) {
      if (errno != ENOENT) return errno;
      if (const int error = HoldFolder(path, held); error != 0) return error;
      if (::lstat(path.c_str(), &now) != 0 && errno == ENOENT) return 0;
      continue;  // made while this one waited: hold that file instead
    }
    if (!S_ISREG(now.st_mode)) return S_ISLNK(now.st_mode) ? ELOOP : EINVAL;
    held->file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (held->file < 0) {
      if (errno == ENOENT) continue;
      return errno;
    }
    if (::fstat(held->file, &held->info) != 0) return errno;
    if (!S_ISREG(held->info.st_mode)) return EINVAL;
    Lock(held->file);
    if (::fstat(held->file, &held->info) != 0) return errno;
    if (::lstat(path.c_str(), &now) == 0 && SameInode(now, held->info)) return 0;
  }
  held->Release();
  return EAGAIN;
}

std::string DescribeHoldFailure(int error) {
  switch (error) {
    case EINVAL:
      return "não é um arquivo comum";
    case ELOOP:
      return "é um link";
    case EAGAIN:
      return "o arquivo foi trocado vezes demais enquanto esperava a vez de ser escrito";
    default:
      return DescribeErrno(error);
  }
}

WriteResult ReplaceHeld(const std::string& path, std::string_view bytes, HeldPath& held) {
  const struct stat* old = held.file >= 0 ? &held.info : nullptr;
  SignalCleanup cleanup;
  Copy copy;
  int error = OpenCopy(path, cleanup, &copy);
  if (error != 0) return Failed("não foi possível criar o arquivo temporário ao lado dele", error);
  error = Fill(copy, bytes, old);
  bool changed = false;
  std::string stranded;
  if (error == 0) {
    // No other command gets the new file before this one lets it go.
    Lock(copy.fd);
    const SignalCleanup::Held signalsHeld;
    error = old != nullptr ? Trade(&copy, path, *old, &changed, &stranded) : PlaceNew(&copy, path);
    cleanup.Forget();
  } else {
    const SignalCleanup::Held signalsHeld;
    if (!copy.name.empty()) ::unlink(copy.name.c_str());
    cleanup.Forget();
    Close(copy.fd);
    return Failed("a escrita falhou", error);
  }
  if (error != 0 || changed) {
    Close(copy.fd);
    if (changed) {
      return {WriteResult::Outcome::kFailed,
              kChanged + (stranded.empty()
                              ? std::string()
                              : "; o arquivo que ele pôs lá está em " + ShowPath(stranded))};
    }
    if (error == EEXIST && old == nullptr) {
      return {WriteResult::Outcome::kExists, DescribeErrno(error)};
    }
    return Failed("não foi possível dar o nome ao arquivo", error);
  }
  held.Release();
  held.file = copy.fd;
  if (::fstat(held.file, &held.info) != 0) held.info = {};
  return {WriteResult::Outcome::kWritten, {}};
}

WriteResult WriteNewFile(const std::string& path, std::string_view bytes, bool replace) {
  if (std::string kind = InTheWay(path); !kind.empty()) {
    return {WriteResult::Outcome::kFailed, kind};
  }
  HeldPath held;
  if (replace) {
    if (const int error = HoldPath(path, &held); error != 0) {
      std::string kind = InTheWay(path);
      if (kind.empty())
        kind = "não foi possível abrir o arquivo a trocar: " + DescribeHoldFailure(error);
      return {WriteResult::Outcome::kFailed, kind};
    }
  }
  return ReplaceHeld(path, bytes, held);
}

}  // namespace checker
