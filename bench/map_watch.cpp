// Starts a program and reports how long it took to map its first top-level
// window, and then its peak resident memory; then ends it with SIGTERM.
//
//   map_watch SETTLE_MS PROGRAM [ARGUMENT...]
//
// Prints one line: "mapped_us=N hwm_kb=N exit=N". The X server is meant to
// be a private one with no other client mapping windows, so the first
// MapNotify of a window that is not override-redirect is the program's: no
// property of the window has to be read, which keeps the watcher's own cost
// out of the figure and works the same for any toolkit.
// SETTLE_MS is how long the program runs on after mapping (its first paint)
// before its high-water mark of resident memory is read.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMapTimeoutMs = 20'000;

[[noreturn]] void Die(const char* what) {
  std::fprintf(stderr, "map_watch: %s\n", what);
  std::exit(2);
}

// The peak resident set of a process, in kB, or -1.
long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// Waits for the first MapNotify of a managed top-level window; false on
// timeout or a broken connection.
bool WaitForMap(xcb_connection_t* x, Clock::time_point deadline) {
  pollfd watched{xcb_get_file_descriptor(x), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t* raw = xcb_poll_for_event(x)) {
      std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{raw, &std::free};
      if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (!map->override_redirect) return true;
    }
    if (xcb_connection_has_error(x)) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (::poll(&watched, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
}

int EndAndReap(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Die("usage: map_watch SETTLE_MS PROGRAM [ARGUMENT...]");
  const int settleMs = std::atoi(argv[1]);

  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) Die("cannot connect to the X server");
  ::fcntl(xcb_get_file_descriptor(x), F_SETFD, FD_CLOEXEC);
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (xcb_generic_error_t* error = xcb_request_check(
          x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(error);
    Die("cannot watch the root window");
  }

  const auto started = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) Die("fork failed");
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // goes when the watcher goes
    ::execvp(argv[2], argv + 2);
    std::perror("map_watch: exec");
    ::_exit(127);
  }

  const bool mapped = WaitForMap(x, started + std::chrono::milliseconds(kMapTimeoutMs));
  const auto mappedAt = Clock::now();
  if (!mapped) {
    EndAndReap(pid);
    Die("the program mapped no window");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  const long peakKb = PeakResidentKb(pid);
  const int exitCode = EndAndReap(pid);
  xcb_disconnect(x);

  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(mappedAt - started);
  std::printf("mapped_us=%lld hwm_kb=%ld exit=%d\n", static_cast<long long>(us.count()), peakKb,
              exitCode);
  return 0;
}
