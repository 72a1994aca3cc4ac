#pragma once

#include "types/rgb.h"
#include "types/switch_row.h"

#include <QRectF>

#include <string_view>

class QPainter;

// One device label drawn as vectors: the tile's rectangles and real text,
// scaled uniformly from the tile's 150 x 55 units to fit a label and centred
// on it, so that it is sharp at any resolution.

namespace picture {

struct VectorLabel {
    int address;                // 1 .. 509
    int number;                 // the running number
    std::string_view nameText;  // UTF-8, taken whole
    types::Rgb typeColor;
};

// A tile with its caption given whole, as a rig fixture's label has it.
struct TileFace {
    int address;               // what the DIP switches show, 0 .. 1023 (bit 9 is switch 10)
    std::string_view caption;  // UTF-8
    types::Rgb colour;
};

// The tile's 150 x 55 units placed inside area less margin on every side,
// scaled uniformly and centred. A margin that leaves no room gives an empty rectangle.
QRectF fitTile(const QRectF& area, double margin);

// Paints the label into area (in the painter's current coordinates) less
// margin, as fitTile places it, with the sheet's 10-way switches set to its
// address. Leaves the painter's state as it was.
void paintVectorLabel(QPainter& painter, const QRectF& area, double margin, const VectorLabel& label);

// Paints a tile as paintVectorLabel does, with the caption given.
void paintTileFace(QPainter& painter, const QRectF& area, double margin, const TileFace& face);

// The same with switches (1 .. 12 of them) in place of the 10-way switches:
// the highest-numbered switch at the left, address switches as on the tile,
// fixed switches hatched behind their knob, free switches without a knob,
// and switches.onWord beside them; face.address plays no part. Ten address
// switches set to the address draw exactly the label above.
void paintVectorLabel(
    QPainter& painter, const QRectF& area, double margin, const VectorLabel& label, const types::SwitchRow& switches);
void paintTileFace(
    QPainter& painter, const QRectF& area, double margin, const TileFace& face, const types::SwitchRow& switches);

}  // namespace picture
