// A "/Name:N" option of the console tools.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cwchar>

// True when `arg` is the option `name` (its prefix, such as L"/Port:"), its number stored in
// `*out`. A value that is no whole number ends the tool `tool` with exit code 2.
inline bool TakeNumberOption(const wchar_t* tool, const wchar_t* arg, const wchar_t* name, int* out) {
  const size_t n = wcslen(name);
  if (_wcsnicmp(arg, name, n) != 0) return false;
  wchar_t* end = nullptr;
  const long v = wcstol(arg + n, &end, 10);
  if (end == arg + n || *end) {
    fwprintf(stderr, L"%ls: bad value in %ls\n", tool, arg);
    exit(2);
  }
  *out = int(v);
  return true;
}
