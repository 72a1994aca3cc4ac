#pragma once

#include <QIcon>

// The window's pictures, painted in code so that they stay crisp at every
// device pixel ratio. Each icon holds pixmaps for 1x and 2x.

namespace window {

QIcon floppyDiskIcon();     // 16 x 16: the save button
QIcon labelCardsIcon();     // 17 x 17: four label cards with a blue dash, the redraw button
QIcon gearChecklistIcon();  // the window icon: a grey gear beside a checklist

}  // namespace window
