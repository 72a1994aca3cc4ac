#include "stock/system_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>

namespace stock {

namespace {

// glibc's LC_PAPER values for US Letter, in whole millimetres.
constexpr int kLetterWidthMm = 216;
constexpr int kLetterHeightMm = 279;

}  // namespace

bool systemPaperIsLetter()
{
    // A locale object of its own leaves setlocale's global state alone, which
    // Qt and other threads rely on.
    const locale_t locale = ::newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return false;
    // These two items are integers that glibc hands out in the pointer.
    const auto width = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    const auto height = static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
    ::freelocale(locale);
    return width == kLetterWidthMm && height == kLetterHeightMm;
}

}  // namespace stock
