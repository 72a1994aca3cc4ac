#pragma once

#include "cli/rig_rdm_command.h"
#include "picture/label_job.h"
#include "picture/patch_sheet.h"
#include "rig/rig_labels.h"
#include "stock/label_stock.h"

#include <filesystem>
#include <optional>
#include <ostream>

// The rig from the command line: read a rig file, print its problems, write
// its labels, its patch sheet and the rig file again.

namespace cli {

struct RigCommand {
    std::filesystem::path rigFile = {};
    bool check = false;                                    // print every problem, one a line
    std::optional<std::filesystem::path> labelsPdf = {};   // the labels on stock
    std::optional<std::filesystem::path> patchSheet = {};  // the patch sheet PDF
    // The rig file written again, or a .qxw or .mvr: into the workspace or
    // scene the rig was read from where that is the file, else a new one.
    std::optional<std::filesystem::path> savedRig = {};
    rig::LabelOrder order = rig::LabelOrder::Rig;
    rig::LabelLayout layout = rig::LabelLayout::Fill;  // for labelsPdf
    stock::LabelStock stock = {};                              // for labelsPdf
    picture::PrintOptions print = {};  // start label, offsets; sheets play no part
    picture::PatchPaper paper = picture::PatchPaper::A4;
    // The profiles file whose profiles join the built-in ones; none: the built-in ones alone.
    std::optional<std::filesystem::path> profilesFile = {};
    // The file of the colours chosen for types; none: every type its own name's colour.
    std::optional<std::filesystem::path> typeColoursFile = {};
    std::optional<RigRdmCommand> rdm = {};  // address the fixtures by RDM
    // The fixture definitions the fixtures are matched to: the package's
    // folder and the user's own; empty paths: none.
    std::filesystem::path packageFixtures = {};
    std::filesystem::path ownFixtures = {};
};

// With rdm, first reads its order file: one that cannot be read or is
// malformed ends here with its message on err and kExitBadArguments. Reads
// the rig file; a file that cannot be read or holds no rig ends here
// with its message on err and kExitFailure; a savedRig that
// rigFileOutputRefusal refuses ends here as a refusal (kExitBadArguments).
// Every text from the files goes to out and err escaped (printLines). The profiles in force are the
// built-in ones and those of profilesFile, whose problems go to err
// ("DipProfiles.ini: line 3, [A] ..."); the checks, labels and patch sheet
// use them, and the colours typeColoursFile chooses (its problems to err
// likewise). Each fixture is matched to its definition (fixtures/matching.h,
// the scene's GDTF types first); one whose footprint is not known takes its
// mode's, and the import's report says so; the checks and the patch sheet
// name footprints other than the mode's; what the library says of itself
// goes to err. Rows that cannot be read are
// named on err ("rig.csv: Line 7: why") and the others kept. With check,
// every row that could not be read and every problem of the rig goes to out,
// one a line. With rdm, then addresses the rig by RDM (runRigRdm), which
// stores the UIDs it found in the rig written afterwards. Then writes the
// labels, the patch sheet and the rig file, in that order, each as the
// command line writes its outputs (writeOutputFile; the PDFs page by page);
// the first write that fails ends it with the error box's text on err,
// naming the file and the cause, and kExitFailure. With labels, err names
// each fixture left out of them and why, after the count ("20 labels; 1
// fixture has no label: 104, address 0"), and each label whose name is
// shortened to fit ("rig.csv: fixture 12 "Moving Head Stage Left": name
// shortened to fit its label"). A rig without fixtures writes nothing: err
// says so and it ends with kExitFailure, as do labels asked of a rig none of
// whose fixtures gets one.
// A workspace or scene saved into says on err what changed; one changed on
// disk since it was read is not written (kExitFailure).
// Returns kExitFailure when check found a problem or the RDM run failed, or
// kExitSuccess. Needs a QGuiApplication for the PDFs.
int runRigCommand(const RigCommand& command, std::ostream& out, std::ostream& err);

}  // namespace cli
