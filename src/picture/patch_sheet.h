#pragma once

#include "fixtures/types_used.h"
#include "rig/fixture.h"
#include "rig/rig_view.h"

#include "platform/atomic_file.h"

#include <QByteArray>
#include <QDate>

#include <filesystem>
#include <string>

class QPagedPaintDevice;

// The patch sheet of a rig, for the crew. Every page is headed by the rig's
// title, the date, "page n of N" and the universes it shows. Each universe
// is headed by a bar of its 512 channels (one cell per channel, each
// fixture's channels in its colour, channels taken twice crossed in red),
// then a table of its fixtures by address (address, last channel, fixture
// number, name, type, mode, channels, position, the DIP switches that are
// ON), each problem in red on a line under the row it concerns. A universe
// follows the one before on the same page where it fits on the rest of it,
// and starts a new page where it does not; one longer than a page goes on
// over the next, headed "Universe n (continued)". Each fixture's last
// channel, switches, profile and colour are those of the rig's view; under
// the row of a fixture with a profile other than "10-way" a line names the
// profile and its fixed switches ("Profile "9-way 10 ON": 10 ON: DMX mode"),
// and under that of a checked fixture its live check's result ("Check: seen
// 2026-12-18 01:23", a fault in red); where any fixture was checked, each
// page's head counts the results ("Check: 2 seen, 1 fault, 3 not checked").
// With the types a rig uses, the universes are followed by a page for each
// type: its definition and mode, the fixtures of that type, and its channels
// in order (the channel's number on the line, its name, what it does: the
// definition's group, preset and colour, or a GDTF channel's attribute; its
// ranges of values and what each does, its default); then a page naming the
// fixtures matched to no type and why. Text is real text, 9 pt at least.

namespace picture {

enum class PatchPaper { A4, Letter };

struct PatchSheetTitle {
    std::string title;  // UTF-8: the rig file's name
    QDate date = QDate::currentDate();
};

// Paints the patch sheet on a device set to paper, no margins, page after
// page as it goes; with the pages of types where types is given (its
// fixtures index rig's).
void paintPatchSheet(QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view,
    const PatchSheetTitle& title, const fixtures::TypesUsed* types = nullptr);

// The patch sheet as a PDF document on paper; one page saying the rig is
// empty when it has no fixture.
QByteArray patchSheetPdf(const rig::Rig& rig, const rig::RigView& view, PatchPaper paper, const PatchSheetTitle& title,
    const fixtures::TypesUsed* types = nullptr);

// Writes the document patchSheetPdf makes to path page by page, replacing the
// file as a whole; errors as writePdfFile's.
void writePatchSheetPdf(const std::filesystem::path& path, const rig::Rig& rig, const rig::RigView& view,
    PatchPaper paper, const PatchSheetTitle& title, const fixtures::TypesUsed* types = nullptr,
    platform::ReadOnlyFolder whenReadOnly = platform::ReadOnlyFolder::WriteInPlace);

}  // namespace picture
