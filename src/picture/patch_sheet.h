#pragma once

#include "rig/fixture.h"
#include "rig/rig_view.h"

#include <QByteArray>

#include <filesystem>
#include <optional>
#include <span>

class QPagedPaintDevice;

// The patch sheet of a rig, for the crew: each universe on pages of its own,
// headed by a bar of its 512 channels (one cell per channel, each fixture's
// channels in its colour, channels taken twice crossed in red), then a table
// of its fixtures by address (address, last channel, fixture number, name,
// type, mode, channels, position, the DIP switches that are ON), each
// problem in red on a line under the row it concerns. Each fixture's last
// channel, switches, profile and colour are those of the rig's view; under
// the row of a fixture with a profile other than "10-way" a line names the
// profile and its fixed switches ("Profile "9-way 10 ON": 10 ON: DMX mode").
// Text is real text.

namespace picture {

enum class PatchPaper { A4, Letter };

// Paints the patch sheet on a device set to paper, no margins.
void paintPatchSheet(QPagedPaintDevice& device, const rig::Rig& rig, const rig::RigView& view);

// The patch sheet as a PDF document on paper; one page saying the rig is
// empty when it has no fixture.
QByteArray patchSheetPdf(const rig::Rig& rig, const rig::RigView& view, PatchPaper paper);

// Writes patchSheetPdf to path, replacing the file as a whole. Errors as writeBmp's.
void writePatchSheetPdf(
    const std::filesystem::path& path, const rig::Rig& rig, const rig::RigView& view, PatchPaper paper);

}  // namespace picture
