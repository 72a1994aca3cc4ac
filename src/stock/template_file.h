#pragma once

#include "stock/label_stock.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of a label template folder, read from their bytes: the table of
// paper sizes ("paper-sizes.xml") and the template files ("*-templates.xml").
// Element and attribute names are matched exactly, without regard to an XML
// namespace. Lengths follow parseLength (stock/length.h). A file whose
// elements nest more than kMaxNesting deep is refused.

namespace stock {

struct PaperSize {
    double width = 0;  // points, above zero
    double height = 0;
};

// Paper sizes by their id ("A4", "US-Letter").
using PaperSizes = std::map<std::string, PaperSize, std::less<>>;

struct PaperSizesFile {
    PaperSizes sizes;                    // empty when the file is refused
    std::optional<std::string> problem;  // why the file is refused: "line 4: ..."
};

// A <Glabels-paper-sizes> root holding <Paper-size id width height/>
// elements; other elements are passed over, and of two sizes with one id the
// first counts. The file is refused when it is no well-formed XML, has
// another root, or a size lacks its id or has a width or height that is no
// length above zero.
PaperSizesFile parsePaperSizes(std::string_view xml);

struct TemplateFile {
    std::vector<LabelStock> stocks;      // in file order; empty when the file is refused
    std::optional<std::string> problem;  // why the file is refused: "line 12: ..."
    // The templates passed over for their sizes, each "line 12: BRAND PART: "
    // and why (see sizeProblem in stock/label_stock.h).
    std::vector<std::string> refusedTemplates;
};

// A <Glabels-templates> root holding <Template> elements.
//
// A template has a brand, a part, a description ("_description" or
// "description", may be missing) and a paper size: an id from papers, or
// "Other" with its width and height on the template itself. It becomes a
// stock when it holds exactly one label element, that label is a
// <Label-rectangle width height round> and the rectangle holds exactly one
// <Layout nx ny x0 y0 dx dy>; the first <Markup-margin size> in it gives the
// markup margin. Other templates (round, ellipse or CD labels, several
// layouts) are passed over without complaint, and without reading their
// values.
//
// A template that would become a stock but whose sizes make no sense (see
// sizeProblem in stock/label_stock.h) is passed over and named in
// refusedTemplates; the rest of the file is read.
//
// A template with an "equiv" attribute is another part of the same brand with
// the geometry and description of an earlier template of that brand in the
// file (the first of that part, found in logarithmic time, so that long
// chains of equivs cost no more than as many templates); it is passed over
// when that one is.
//
// The round corner, markup margin, x0, y0, dx and dy read as 0 when missing
// or empty; every other length must be given. The whole file is refused when
// it is no well-formed XML or has another root, when a template lacks its
// brand or part or has an equiv that names no earlier template, or when a
// template that becomes a stock lacks its paper size or names one that papers
// lacks, has a size that is no length above zero, another length that is
// negative or no length, or an nx or ny that is no whole number from 1 to
// kMaxGridCount.
TemplateFile parseTemplates(std::string_view xml, const PaperSizes& papers);

// Far above any real sheet (the largest holds 32 rows), and small enough that
// labelsPerPage() cannot overflow.
inline constexpr int kMaxGridCount = 1000;

// The deepest element a file may hold, the root being 1: the package's files
// go 4 deep.
inline constexpr int kMaxNesting = 32;

}  // namespace stock
