// SPDX-License-Identifier: MIT
// Starts a program and reports how long it took to map its first top-level
// window and to finish painting it, and then its peak resident memory; then
// ends it with SIGTERM.
//
//   map_watch SETTLE_MS PROGRAM [ARGUMENT...]
//
// Prints one line: "mapped_us=N painted_us=N hwm_kb=N exit=N". The X server
// is meant to be a private one with no other client mapping windows, so the
// first MapNotify of a window that is not override-redirect is the
// program's: no property of the window has to be read, which keeps the
// watcher's own cost out of the figure and works the same for any toolkit.
// The paint is seen through the damage extension: every top-level window is
// watched from its creation, and the first paint is finished at the last
// drawing into a window before the program falls quiet.
// SETTLE_MS is how long the program runs on after mapping (its first paint)
// before its high-water mark of resident memory is read; a drawing later
// than that is not counted.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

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

// What the watcher has seen of the program's windows.
struct Watch {
  xcb_connection_t* x = nullptr;
  uint8_t damageEvent = 0;  // the event code of a damage notification
  bool mapped = false;
  Clock::time_point mappedAt, paintedAt;
};

// Takes the events that have arrived: a new top-level window is watched for
// drawing into it, the first map of a managed top-level window and the
// latest drawing are noted.
void TakeEvents(Watch& watch) {
  while (xcb_generic_event_t* raw = xcb_poll_for_event(watch.x)) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{raw, &std::free};
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
      xcb_damage_create(watch.x, xcb_generate_id(watch.x), create->window,
                        XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
      xcb_flush(watch.x);
    } else if (type == XCB_MAP_NOTIFY) {
      auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
      if (!map->override_redirect && !watch.mapped) {
        watch.mapped = true;
        watch.mappedAt = watch.paintedAt = Clock::now();
      }
    } else if (type == watch.damageEvent) {
      if (watch.mapped) watch.paintedAt = Clock::now();
    }
  }
}

// Takes events until `done` holds or the deadline passes; false on a broken
// connection.
template <class Done>
bool WatchUntil(Watch& watch, Clock::time_point deadline, Done done) {
  pollfd watched{xcb_get_file_descriptor(watch.x), POLLIN, 0};
  for (;;) {
    TakeEvents(watch);
    if (xcb_connection_has_error(watch.x)) return false;
    if (done()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return true;
    if (::poll(&watched, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) return false;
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
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damage || !damage->present) Die("the X server has no damage extension");
  std::free(xcb_damage_query_version_reply(
      x, xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  if (xcb_generic_error_t* error = xcb_request_check(
          x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
    std::free(error);
    Die("cannot watch the root window");
  }
  Watch watch;
  watch.x = x;
  watch.damageEvent = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);

  const auto started = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) Die("fork failed");
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // goes when the watcher goes
    ::execvp(argv[2], argv + 2);
    std::perror("map_watch: exec");
    ::_exit(127);
  }

  const bool watching = WatchUntil(watch, started + std::chrono::milliseconds(kMapTimeoutMs),
                                   [&] { return watch.mapped; });
  if (!watching || !watch.mapped) {
    EndAndReap(pid);
    Die("the program mapped no window");
  }
  if (!WatchUntil(watch, watch.mappedAt + std::chrono::milliseconds(settleMs),
                  [] { return false; })) {
    EndAndReap(pid);
    Die("lost the X server while the program painted");
  }
  const long peakKb = PeakResidentKb(pid);
  const int exitCode = EndAndReap(pid);
  xcb_disconnect(x);

  const auto us = [&](Clock::time_point at) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::microseconds>(at - started).count());
  };
  std::printf("mapped_us=%lld painted_us=%lld hwm_kb=%ld exit=%d\n", us(watch.mappedAt),
              us(watch.paintedAt), peakKb, exitCode);
  return 0;
}
