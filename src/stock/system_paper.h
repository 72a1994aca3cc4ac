#pragma once

// The system's default paper size.

namespace stock {

// True when the C library's paper size for this process's environment is US
// Letter (216 x 279 mm). It reads the LC_PAPER category of the locale the
// environment names (LC_ALL, then LC_PAPER, then LANG), as glibc reports it
// through nl_langinfo(_NL_PAPER_WIDTH / _NL_PAPER_HEIGHT), without changing
// the process's own locale. False for every other size, and when that locale
// is not installed.
bool systemPaperIsLetter();

}  // namespace stock
