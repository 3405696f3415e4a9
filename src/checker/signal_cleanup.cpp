// SPDX-License-Identifier: MIT
// The signal handler that removes the temporary file, and what installs it.
#include "checker/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace checker {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler reads: the name is written only while the signals are
// held back.
char temporaryName[PATH_MAX];
volatile sig_atomic_t temporaryNamed = 0;

sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

extern "C" {
static void RemoveTemporaryAndEnd(int signal) {
  if (temporaryNamed) ::unlink(temporaryName);
  // SA_RESETHAND has put the default action back: raised again, the signal
  // ends the checker once this handler returns.
  ::raise(signal);
}
}

SignalCleanup::SignalCleanup() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndEnd;
  action.sa_mask = Signals();
  action.sa_flags = SA_RESETHAND;
  for (int i = 0; i < 3; ++i) {
    if (::sigaction(kSignals[i], nullptr, &before_[i]) != 0) continue;
    if (before_[i].sa_handler == SIG_IGN) continue;
    installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

SignalCleanup::~SignalCleanup() {
  Forget();
  for (int i = 0; i < 3; ++i) {
    if (installed_[i]) ::sigaction(kSignals[i], &before_[i], nullptr);
  }
}

SignalCleanup::Held::Held() {
  const sigset_t signals = Signals();
  ::sigprocmask(SIG_BLOCK, &signals, &before_);
}

SignalCleanup::Held::~Held() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

void SignalCleanup::Remove(const std::string& temporary) {
  if (temporary.size() >= sizeof temporaryName) return;  // mkstemp makes no such name
  temporaryNamed = 0;
  std::memcpy(temporaryName, temporary.c_str(), temporary.size() + 1);
  temporaryNamed = 1;
}

void SignalCleanup::Forget() { temporaryNamed = 0; }

}  // namespace checker
