/*
 * Answers only the tooltip wake-up delay with a fixed half second and hands every other style hint
 * to the proxied style unchanged.
 */
#include "window/hint_timing_style.h"

namespace window {

namespace {
constexpr int kHintWakeUpDelayMs = 500;
}

int HintTimingStyle::styleHint(
    StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return kHintWakeUpDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace window
