// SPDX-License-Identifier: MIT
// The termination signals, through a pipe to the message loop.
#include "platform/desktop/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

int terminationPipe[2] = {-1, -1};

// Whether a message loop has run (a start-up box's own loop counts), and so
// reads the pipe. Until then the program may be waiting, with no limit, on
// something that never answers: a display, a bus, a font configuration
// file that is a FIFO.
std::atomic<bool> loopRuns{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Before any loop runs, nothing has been shown and nothing is to be kept:
// the program ends at once, as a normal end does. Once one runs, the byte
// only wakes it: when the pipe is full, one is waiting already and this one
// is dropped, never waited for.
void OnTerminationSignal(int) {
  if (!loopRuns.load(std::memory_order_relaxed)) ::_exit(0);
  const int savedErrno = errno;
  const char byte = 1;
  [[maybe_unused]] auto written = ::write(terminationPipe[1], &byte, 1);
  errno = savedErrno;
}

void CatchUnlessIgnored(int signal, const struct sigaction& action) {
  struct sigaction inherited {};
  if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchTerminationSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  if (terminationPipe[0] < 0 &&
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, terminationPipe) != 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  CatchUnlessIgnored(SIGINT, action);
  CatchUnlessIgnored(SIGHUP, action);
}

void WatchTerminationSignals(QObject* owner, std::function<void()> onSignal) {
  if (terminationPipe[0] < 0) return;
  // A loop waits for events only when it runs; from then on it reads the pipe.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    auto* once = new QObject(owner);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, once, [once] {
      loopRuns.store(true, std::memory_order_relaxed);
      once->deleteLater();
    });
  }
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal = std::move(onSignal)] {
    char bytes[64];
    while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
    }
    onSignal();
  });
}

}  // namespace platform
