#pragma once

#include "types/rgb.h"
#include "types/switch_row.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <string_view>
#include <vector>

class QPainter;

// A fixture's label laid out for the label's own area rather than scaled
// from the sheet's tile: black on white, so that it reads in black and
// white, with the type's colour in a band. All lengths are in points; H is
// the room's height (the label less its margin).
//
// - A band of the colour down the left edge, 0.12 H wide (at most 0.08 of the
//   room's width); the content starts 0.05 H right of it and ends at the
//   room's right edge.
// - Top 0.32 H: the address in bold at the left, and the fixture number in
//   bold, framed, at the right, always whole: shrunk, then squeezed across,
//   to fit beside the address.
// - 0.35 H to 0.69 H: the switches. Their numbers take the top 30 %, the
//   slots the rest. n slots stand at an even pitch from the content's left:
//   the content's width less the ON word's room, over n, and at most
//   the slots' height. Each slot is 0.62 of the pitch wide, centred in its
//   pitch, with switch n at the left and switch 1 at the right. A knob fills
//   0.38 of a slot's height at its lower end when the switch is ON, at its
//   upper end when OFF; a fixed switch's slot is hatched behind its knob; a
//   free switch has no knob. The ON word stands right of the last slot, at
//   its lower end.
// - 0.72 H to H: the name, on as many lines as fit, at the largest size from
//   11 pt down to 6 pt at which it fits whole; where it does not fit at 6 pt,
//   its last line ends in an ellipsis.

namespace picture {

struct LabelFace {
    std::string_view address;  // UTF-8, as printed: "2.045", "045"
    std::string_view number;   // UTF-8; empty: no frame
    std::string_view name;     // UTF-8
};

// A text at its baseline's left end, size in points, squeezed across by
// squeeze (1: not at all).
struct PlacedText {
    QString text;
    QPointF baseline;
    double size;
    bool bold = false;
    double squeeze = 1;
};

struct FilledLabel {
    QRectF band;
    QRectF numberFrame;  // empty without a number
    std::vector<QRectF> switchSlots;
    std::vector<QRectF> knobs;
    std::vector<QRectF> hatched;  // the slots of fixed switches
    std::vector<PlacedText> texts;
    bool nameShortened = false;  // the name ends in an ellipsis
};

inline constexpr double kLeastNameSize = 6;  // points: the smallest a name is printed
inline constexpr double kLargestNameSize = 11;

// The label's layout in room. Needs a QGuiApplication for the font's metrics.
FilledLabel fillLabel(const QRectF& room, const LabelFace& face, const types::SwitchRow& switches);

// Whether face's name would end in an ellipsis in a room of that size.
bool nameShortened(const QSizeF& room, std::string_view name);

// Paints a layout, the band in colour. Leaves the painter's pen, brush and
// font changed: a caller painting other things saves the state around it.
void paintFilledLabel(QPainter& painter, const FilledLabel& label, types::Rgb colour);

}  // namespace picture
