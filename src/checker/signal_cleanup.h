// SPDX-License-Identifier: MIT
// The temporary file of a write, removed when SIGINT, SIGTERM or SIGHUP ends
// the checker halfway.
#pragma once

#include <signal.h>

#include <string>

namespace checker {

// While one lives, SIGINT, SIGTERM and SIGHUP remove the temporary file it
// was told of, then end the checker as they would have. A signal that the
// checker was started to ignore stays ignored. One at a time; the checker
// has one thread.
class SignalCleanup {
 public:
  SignalCleanup();
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

  // Holds those signals back while it lives: around the making of the file
  // and the telling of its name, and around its rename and the forgetting
  // of it, so that no signal comes between the two.
  class Held {
   public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    sigset_t before_;
  };

  // The file a signal removes from now on.
  void Remove(const std::string& temporary);
  // No file to remove any more: it has its name, or is gone.
  void Forget();

 private:
  struct sigaction before_[3];
  bool installed_[3] = {};
};

}  // namespace checker
