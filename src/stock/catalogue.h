#pragma once

#include "stock/label_stock.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The label stocks the program can print on: read from the label template
// folder that Debian's glabels-data package installs, with a short built-in
// list where that folder is missing.

namespace stock {

inline constexpr const char* kTemplateDir = "/usr/share/libglabels-3.0/templates";

struct Catalogue {
    // Sorted by brand, then part, each without regard to ASCII case; no two
    // names are equal without regard to ASCII case.
    std::vector<LabelStock> stocks;
    // One line per file, folder or template passed over: the file's or
    // folder's path, ": " and why (for a template its line, brand and part
    // first). The texts are the files' own bytes and may hold any character.
    std::vector<std::string> problems;
    // False when the built-in list stands in for the folder's.
    bool complete = false;
    // True when the folder exists, whether or not it could be read.
    bool installed = false;
};

// Reads "paper-sizes.xml" and every "*-templates.xml" in templateDir (files in
// name order; of two stocks with one name the first read counts) as
// parseTemplates (stock/template_file.h) describes. Only regular files of up
// to 16 MiB are read, and nothing waits on a FIFO or a device in the folder.
// An unreadable or refused file and a template refused for its sizes are
// named in problems and passed over. When no stock could be read (the folder
// is missing, unreadable or holds nothing usable) the built-in list stands in
// and complete is false; a missing folder is no problem. Throws nothing but
// std::bad_alloc.
Catalogue loadCatalogue(const std::filesystem::path& templateDir = kTemplateDir);

// The built-in list, complete and installed false, no problems: the stocks of the
// package's templates Avery 5160 (3 x 10 on US Letter, 2.625 x 1 in),
// JAC 7029 (3 x 10 on A4, 70 x 29.7 mm) and Avery L7160 (3 x 7 on A4, sold
// as 63.5 x 38.1 mm, 181.4 x 108 pt in its template).
Catalogue builtInCatalogue();

// The stock whose name() equals name without regard to ASCII case, or
// nullptr. The pointer lives as long as the catalogue's stocks are unchanged.
const LabelStock* findStock(const Catalogue& catalogue, std::string_view name);

// The stock to start with: Avery 5160 when letter is true (see
// systemPaperIsLetter in stock/system_paper.h), else JAC 7029 — taken from
// the catalogue, or from the built-in list where the catalogue lacks it, so
// the reference lives as long as the catalogue or the program.
const LabelStock& defaultStock(const Catalogue& catalogue, bool letter);

}  // namespace stock
