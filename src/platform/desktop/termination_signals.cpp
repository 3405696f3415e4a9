// SPDX-License-Identifier: MIT
// The termination signals, through a pipe to the message loop.
#include "platform/desktop/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

int terminationPipe[2] = {-1, -1};

// The byte only wakes the loop: when the pipe is full, one is waiting
// already and this one is dropped, never waited for.
void OnTerminationSignal(int) {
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
  auto* notifier = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [onSignal = std::move(onSignal)] {
    char bytes[64];
    while (::read(terminationPipe[0], bytes, sizeof bytes) > 0) {
    }
    onSignal();
  });
}

}  // namespace platform
