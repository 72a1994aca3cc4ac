#include "cli/rig_command.h"

#include "cli/command_line.h"
#include "picture/label_pages.h"
#include "picture/rig_label_job.h"
#include "platform/application.h"
#include "rig/checks.h"
#include "rig/rig_file.h"

#include <exception>

namespace cli {

int runRigCommand(const RigCommand& command, std::ostream& out, std::ostream& err)
{
    rig::ReadRig read;
    try {
        read = rig::readRigFile(command.rigFile);
    } catch (const rig::RigFileError& error) {
        err << "Tessarund: " << error.what() << '\n';
        return kExitFailure;
    }
    std::size_t problems = read.problems.size();
    for (const rig::RowProblem& problem : read.problems) {
        const std::string text = rig::rowProblemText(problem);
        err << command.rigFile.string() << ": " << text << '\n';
        if (command.check)
            out << text << '\n';
    }
    if (command.check) {
        const std::vector<rig::Problem> found = rig::checkRig(read.rig);
        for (const rig::Problem& problem : found)
            out << problem.text << '\n';
        problems += found.size();
    }
    try {
        if (command.labelsPdf)
            picture::writeTilesPdf(
                *command.labelsPdf, picture::rigLabelJob(read.rig, command.order, command.stock, command.print));
        if (command.patchSheet)
            picture::writePatchSheetPdf(*command.patchSheet, read.rig, command.paper);
        if (command.savedRig)
            rig::writeRigFile(*command.savedRig, read.rig);
    } catch (const std::exception& error) {
        err << platform::errorBoxText(error.what()) << '\n';
        return kExitFailure;
    }
    return command.check && problems > 0 ? kExitFailure : kExitSuccess;
}

}  // namespace cli
