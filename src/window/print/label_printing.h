#pragma once

#include "stock/label_stock.h"

#include <string>

class QPrinter;

// Label pages on the system's printers: the job asks for the stock's own
// paper, standing as the stock's paper stands, with no margins and no scaling,
// so the labels land where the PDF puts them.

namespace window {

// Sets printer to the stock's paper: its size, portrait or landscape, the
// whole sheet printable and no margins.
void setStockPaper(QPrinter& printer, const stock::LabelStock& stock);

// Whether the chosen printer offers the stock's paper: one of its paper sizes
// matches it within a point (either way round), or it takes custom sizes that
// span it. A PDF file takes any paper.
bool offersStockPaper(const QPrinter& printer, const stock::LabelStock& stock);

// What the user is told when the printer does not offer the paper.
std::string paperNotOfferedText(const std::string& printerName, const stock::LabelStock& stock);

}  // namespace window
