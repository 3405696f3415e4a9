// SPDX-License-Identifier: MIT
// The file a command reads and replaces, held from the read to the swap.
#include "checker/held_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "checker/cp1252_text.h"
#include "checker/edit_advice.h"
#include "checker/file_errors.h"
#include "checker/verse_file.h"
#include "services/posix_services.h"

namespace checker {

struct HeldFile::State {
  std::string path;
  HeldPath held;
  std::string bytes;
  bool existed = false;
};

namespace {

using Refusal = HeldFile::Refusal;

Refusal Refuse(int exitCode, const std::string& path, const std::string& reason) {
  return {exitCode, ShowPath(path) + ": " + reason};
}

// Why the one who runs the command may not replace the file at path (or,
// when there is none, make it), as the system decides for them: the file's
// write right, and the right to write in its folder, where the copy is made
// and trades places with it. advise: the reason is a want of rights, which
// the administrator or a personal folder gets round.
struct NotReplaceable {
  std::string reason;
  bool advise = false;
};
NotReplaceable MayNotReplace(const std::string& path, bool exists) {
  const auto denied = [] { return errno == EACCES || errno == EPERM; };
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    if (!denied()) return {DescribeErrno(errno)};
    return {"sem permissão para alterar o arquivo", true};
  }
  const std::string folder = FolderOf(path);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    if (!denied()) return {DescribeErrno(errno)};
    return {exists ? "sem permissão para escrever na pasta " + ShowPath(folder) +
                         ", onde a cópia nova é escrita antes de tomar o lugar dele"
                   : "sem permissão para criar o arquivo na pasta " + ShowPath(folder),
            true};
  }
  return {};
}

// The advice that the plain check gives, without its last line end.
std::string Advice(const std::string& path) {
  services::PosixProgramModule program;
  std::string advice = EditAdvice(path, program);
  if (!advice.empty() && advice.back() == '\n') advice.pop_back();
  return advice;
}

std::optional<Refusal> Unreplaceable(const std::string& path, bool exists) {
  const NotReplaceable no = MayNotReplace(path, exists);
  if (no.reason.empty()) return std::nullopt;
  Refusal refusal = Refuse(2, path, no.reason);
  if (no.advise) refusal.error.append("\n").append(Advice(path));
  return refusal;
}

// Reads the held file whole, from its start; 0 or an errno, EFBIG past limit.
int ReadAll(int fd, std::size_t limit, std::string* bytes) {
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes->size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (bytes->size() + static_cast<std::size_t>(n) > limit) return EFBIG;
    bytes->append(chunk, static_cast<std::size_t>(n));
  }
}

// Where the file at path really is: a link is followed, for what changes is
// the file it leads to, never the link. A path that names no file stays as
// it is given; one that names no regular file is refused.
std::variant<std::string, Refusal> Locate(const std::string& path, bool* exists) {
  struct stat info {};
  *exists = ::lstat(path.c_str(), &info) == 0;
  if (!*exists) {
    if (errno == EACCES) return Refuse(2, path, DescribeOpenFailure(path, 5));
    if (errno != ENOENT) return Refuse(2, path, DescribeErrno(errno));
    return path;
  }
  std::error_code error;
  const std::string real = std::filesystem::canonical(path, error).string();
  if (error) {
    return Refuse(
        2, path,
        error.value() == ENOENT ? DescribeOpenFailure(path, 2) : DescribeErrno(error.value()));
  }
  if (::stat(real.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    return Refuse(2, real, NotARegularFile(info.st_mode));
  }
  return real;
}

}  // namespace

std::variant<HeldFile, Refusal> HeldFile::Open(const std::string& path, std::size_t limit) {
  auto state = std::make_unique<State>();
  bool exists = false;
  auto located = Locate(path, &exists);
  if (auto* refusal = std::get_if<Refusal>(&located)) return *refusal;
  state->path = std::get<std::string>(located);
  // Looked at before the wait, so that a refusal does not wait for another
  // command, and again after it when a file was made or removed meanwhile.
  if (std::optional<Refusal> refusal = Unreplaceable(state->path, exists)) return *refusal;
  if (const int error = HoldPath(state->path, &state->held); error != 0) {
    return Refuse(2, state->path, DescribeHoldFailure(error));
  }
  state->existed = state->held.file >= 0;
  if (state->existed != exists) {
    if (std::optional<Refusal> refusal = Unreplaceable(state->path, state->existed)) {
      return *refusal;
    }
  }
  if (!state->existed) return HeldFile(std::move(state));
  const std::string tooLarge = TooLargeToRead(limit);
  if (static_cast<std::uintmax_t>(state->held.info.st_size) > limit) {
    return Refuse(1, state->path, tooLarge);
  }
  if (const int error = ReadAll(state->held.file, limit, &state->bytes); error != 0) {
    return error == EFBIG ? Refuse(1, state->path, tooLarge)
                          : Refuse(2, state->path, "a leitura falhou: " + DescribeErrno(error));
  }
  return HeldFile(std::move(state));
}

HeldFile::HeldFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
HeldFile::HeldFile(HeldFile&&) noexcept = default;
HeldFile& HeldFile::operator=(HeldFile&&) noexcept = default;
HeldFile::~HeldFile() = default;

const std::string& HeldFile::Bytes() const { return state_->bytes; }
bool HeldFile::Existed() const { return state_->existed; }
const std::string& HeldFile::Path() const { return state_->path; }

WriteResult HeldFile::Replace(std::string_view bytes) {
  WriteResult written = ReplaceHeld(state_->path, bytes, state_->held);
  if (written.outcome == WriteResult::Outcome::kExists) {
    // Held as a new file, it was made meanwhile by another program.
    written = {WriteResult::Outcome::kFailed,
               "outro programa criou o arquivo enquanto este era escrito; ele ficou como o outro "
               "programa o deixou: tente de novo"};
  }
  return written;
}

}  // namespace checker
