#pragma once

#include "stock/label_stock.h"

#include <gtest/gtest.h>

// Compares every field of two stocks, naming the field that differs. Lengths
// agree within a few units in the last place, so that a length worked out by
// hand in another order of operations still matches.

namespace tests {

inline void expectSameStock(const stock::LabelStock& got, const stock::LabelStock& want)
{
    SCOPED_TRACE(want.name());
    EXPECT_EQ(got.brand, want.brand);
    EXPECT_EQ(got.part, want.part);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.paperName, want.paperName);
    EXPECT_DOUBLE_EQ(got.paperWidth, want.paperWidth) << "paperWidth";
    EXPECT_DOUBLE_EQ(got.paperHeight, want.paperHeight) << "paperHeight";
    EXPECT_DOUBLE_EQ(got.labelWidth, want.labelWidth) << "labelWidth";
    EXPECT_DOUBLE_EQ(got.labelHeight, want.labelHeight) << "labelHeight";
    EXPECT_DOUBLE_EQ(got.cornerRadius, want.cornerRadius) << "cornerRadius";
    EXPECT_DOUBLE_EQ(got.markupMargin, want.markupMargin) << "markupMargin";
    EXPECT_EQ(got.columns, want.columns) << "columns";
    EXPECT_EQ(got.rows, want.rows) << "rows";
    EXPECT_DOUBLE_EQ(got.x0, want.x0) << "x0";
    EXPECT_DOUBLE_EQ(got.y0, want.y0) << "y0";
    EXPECT_DOUBLE_EQ(got.dx, want.dx) << "dx";
    EXPECT_DOUBLE_EQ(got.dy, want.dy) << "dy";
}

// Worked out by hand from the templates' own numbers (1 in = 72 pt,
// 1 mm = 72 / 25.4 pt).
inline constexpr double kLetterWidth = 612;             // 8.5 in
inline constexpr double kLetterHeight = 792;            // 11 in
inline constexpr double kA4Width = 595.2755905511812;   // 210 mm
inline constexpr double kA4Height = 841.8897637795276;  // 297 mm

// Avery 5160: 2.625 x 1 in labels, round 0.0625 in, margin 0.0625 in,
// 3 x 10 from (0.15625 in, 0.5 in) at a pitch of 2.78125 x 1 in.
inline stock::LabelStock avery5160()
{
    return {.brand = "Avery",
        .part = "5160",
        .description = "Address Labels",
        .paperName = "US-Letter",
        .paperWidth = kLetterWidth,
        .paperHeight = kLetterHeight,
        .labelWidth = 189,
        .labelHeight = 72,
        .cornerRadius = 4.5,
        .markupMargin = 4.5,
        .columns = 3,
        .rows = 10,
        .x0 = 11.25,
        .y0 = 36,
        .dx = 200.25,
        .dy = 72};
}

// JAC 7029: 70 x 29.7 mm labels, square, margin 2 mm, 3 x 10 from the
// corner, edge to edge.
inline stock::LabelStock jac7029()
{
    return {.brand = "JAC",
        .part = "7029",
        .description = "Rectangular labels",
        .paperName = "A4",
        .paperWidth = kA4Width,
        .paperHeight = kA4Height,
        .labelWidth = 198.42519685039372,
        .labelHeight = 84.18897637795277,
        .cornerRadius = 0,
        .markupMargin = 5.669291338582678,
        .columns = 3,
        .rows = 10,
        .x0 = 0,
        .y0 = 0,
        .dx = 198.42519685039372,
        .dy = 84.18897637795277};
}

// Avery L7160, read from glabels-data's avery-iso-templates.xml, where it is
// <Template brand="Avery" part="L7160" equiv="7160"/> of
// <Template brand="Avery" part="7160" size="A4" _description="Mailing labels">
//   <Label-rectangle id="0" width="181.4" height="108.0" round="5">
//     <Markup-margin size="5"/>
//     <Layout nx="3" ny="7" x0="21.2" y0="43.9" dx="187.2" dy="108.0"/>
// in points, as written. Checked by hand: 108 pt is the 38.1 mm (1.5 in) the
// labels are sold as; 21.2 + 2 x 187.2 + 181.4 = 577 pt lies within A4's
// 595.3, and 43.9 + 7 x 108 = 799.9 pt within its 841.9.
inline stock::LabelStock averyL7160()
{
    return {.brand = "Avery",
        .part = "L7160",
        .description = "Mailing labels",
        .paperName = "A4",
        .paperWidth = kA4Width,
        .paperHeight = kA4Height,
        .labelWidth = 181.4,
        .labelHeight = 108,
        .cornerRadius = 5,
        .markupMargin = 5,
        .columns = 3,
        .rows = 7,
        .x0 = 21.2,
        .y0 = 43.9,
        .dx = 187.2,
        .dy = 108};
}

}  // namespace tests
