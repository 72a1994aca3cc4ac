#pragma once

#include <optional>
#include <string>

// One kind of label sheet: the paper, the label and the grid the labels sit
// on. Every length is in points (1/72 inch), measured on the sheet as it comes
// out of the printer, from the top left corner of the paper.

namespace stock {

struct LabelStock {
    std::string brand;        // "Avery"
    std::string part;         // "5160"
    std::string description;  // "Address Labels"; may be empty
    std::string paperName;    // the template's paper id: "US-Letter", "A4", or "Other" for a custom size
    double paperWidth = 0;
    double paperHeight = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double cornerRadius = 0;
    double markupMargin = 0;  // the distance from the label's edge that printing should keep
    int columns = 0;          // labels across the sheet, at least 1
    int rows = 0;             // labels down the sheet, at least 1
    double x0 = 0;            // left edge of the first label
    double y0 = 0;            // top edge of the first label
    double dx = 0;            // from one label's left edge to the next one's
    double dy = 0;            // from one label's top edge to the next one's

    // Brand and part with one space between: "Avery 5160".
    std::string name() const;
    int labelsPerPage() const;
};

// Sizes a stock must keep to, in millimetres: each side of the paper from
// kMinPaperSideMm to kMaxPaperSideMm, each side of a label at least
// kMinLabelSideMm, and every label on the paper, give or take kEdgeToleranceMm
// (templates round their lengths; the package's worst is 0.6 mm).
inline constexpr double kMinPaperSideMm = 5;
inline constexpr double kMaxPaperSideMm = 2000;
inline constexpr double kMinLabelSideMm = 1;
inline constexpr double kEdgeToleranceMm = 1;

// Why stock breaks those limits, as one phrase with the sizes in mm ("the
// labels reach 25.4 mm past the paper's right edge"); nullopt when it keeps
// them. The lengths of stock are finite and none is negative.
std::optional<std::string> sizeProblem(const LabelStock& stock);

}  // namespace stock
