#pragma once

#include "rig/rig_labels.h"
#include "sheet/label_plan.h"
#include "sheet/sheet_params.h"
#include "stock/label_stock.h"
#include "types/rgb.h"
#include "types/switch_row.h"

#include <QRectF>

#include <optional>
#include <string>
#include <vector>

// What to print on label stock, and where each label lands on which page.

namespace picture {

inline constexpr double kMaxOffsetMm = 10.0;  // a printer offset lies within -10 .. 10 mm

struct PrintOptions {
    std::optional<int> sheets = 1;  // sheets of the run; nullopt: to the end of the line
    int startLabel = 1;             // the first cell to use on the first page, one based
    double offsetXMm = 0;           // moves everything right, in mm
    double offsetYMm = 0;           // moves everything down, in mm
    bool outlines = false;          // thin grey label outlines, for trial prints on plain paper
};

struct LabelJob {
    stock::LabelStock stock;
    sheet::SheetParams params;  // the run's first sheet
    std::string nameText;       // UTF-8, taken whole
    types::Rgb typeColor;
    PrintOptions options;
};

// A label given whole: what its DIP switches show, its caption and its colour.
struct TileLabel {
    int address;          // 0 .. 1023
    std::string caption;  // UTF-8
    types::Rgb colour;
    // The switches drawn in place of the 10-way switches set to address.
    std::optional<types::SwitchRow> switches = {};
    // What a label that fills its label shows besides (UTF-8): the address as
    // printed ("2.045", "045"), the fixture number and the name.
    std::string addressText = {};
    std::string number = {};
    std::string name = {};
    friend bool operator==(const TileLabel&, const TileLabel&) = default;
};

// Labels given whole on label stock; options.sheets plays no part.
struct TileJob {
    stock::LabelStock stock;
    std::vector<TileLabel> labels;
    PrintOptions options;
    rig::LabelLayout layout = rig::LabelLayout::Tile;
};

struct PlacedTile {
    QRectF cell;        // the label on the paper, in points from its top-left corner, offset included
    std::size_t label;  // index into the job's labels
};

struct TilePage {
    std::vector<PlacedTile> tiles;
};

// The labels fill the stock's cells in order, down each column and then the
// next, page after page; the first page starts at its cell startLabel
// (clamped into 1 .. labels per page). A job without labels gives no page.
std::vector<TilePage> layoutTiles(const TileJob& job);

// The run's labels of a job as tiles with their captions, on the same stock and options.
TileJob tileJob(const LabelJob& job);

// Cell index (zero based, column by column) of the stock, in points, offset included.
QRectF cellRect(const stock::LabelStock& stock, const PrintOptions& options, int cell);

}  // namespace picture
