#pragma once

#include <QIcon>
#include <QImage>

// The window's pictures, painted in code so that they stay crisp at every
// device pixel ratio. Each icon holds pixmaps for 1x and 2x.

namespace window {

QIcon floppyDiskIcon();     // 16 x 16: the save button
QIcon labelCardsIcon();     // 17 x 17: four label cards with a blue dash, the redraw button
QIcon printerIcon();        // 16 x 16: a printer with a printed sheet, the print labels button
QIcon plugAndWaveIcon();    // 16 x 16: a plug under a signal wave, the RDM button
QIcon rigIcon();            // 16 x 16: three fixtures hanging from a bar, the rig button
QIcon gearChecklistIcon();  // the window icon: a grey gear beside a checklist, 16, 32 and 48

// The window icon painted afresh for a square of pixelSize x pixelSize pixels
// (pixelSize >= 1) on a transparent background, ARGB32 premultiplied: the
// drawing scales to the size, it is never resampled from another size.
QImage gearChecklistImage(int pixelSize);

}  // namespace window
