#pragma once

#include <QColor>

// The colours the RDM tables mark their rows with.

namespace window {

inline const QColor kIdentifyBackground(255, 249, 140);  // a device that flashes
inline const QColor kVerifiedText(0, 110, 0);
inline const QColor kFailedText(170, 0, 0);

}  // namespace window
