#pragma once
// What platform's own records hold of the operating system's files; the
// services themselves stay in platform/internal/os.h.
#include <cstdint>

using OsHandle = std::intptr_t;

// Which file an open handle leads to, so that a name can later be checked
// to still lead there.
struct OsFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Index = 0;
};
