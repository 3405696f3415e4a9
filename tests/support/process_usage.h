// SPDX-License-Identifier: MIT
// What the test's own process holds: the bytes of heap in use and the peak
// resident size, to show that picks leave nothing behind and that a huge
// verse file is read in bounded memory.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's runtime exports this; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace fixtures {

// The bytes of heap in use. Under AddressSanitizer its allocator keeps the
// heap, not the C library's; under valgrind neither tells: nothing then.
inline std::optional<std::int64_t> HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  // Large blocks are mapped apart from the heap's arena, and count too.
  const auto inUse = [] {
    const auto usage = mallinfo2();
    return usage.uordblks + usage.hblkhd;
  };
  // A measure that does not see a block of its own making sees nothing.
  static void* volatile probe;  // volatile: the block must really be made
  const auto before = inUse();
  probe = std::malloc(4096);
  const auto during = inUse();
  std::free(probe);
  if (during < before + 4096) return std::nullopt;
  return static_cast<std::int64_t>(inUse());
#endif
}

// The peak resident size of the process so far, in kilobytes.
inline std::int64_t PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace fixtures
