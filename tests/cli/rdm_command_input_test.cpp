#include "cli/rdm_command.h"
#include "rdm/order_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Puts something at path for the order file, or gives the path to use instead.
using Setup = std::function<fs::path(const fs::path& path)>;

Setup text(std::string contents)
{
    return [contents](const fs::path& path) {
        tests::writeFile(path, contents);
        return path;
    };
}

struct InputCase {
    std::string name;
    Setup orderFile;
    std::string error;  // expected on err, with @ for the order file's path
};

void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.name;
}

class RdmCommandInput : public ::testing::TestWithParam<InputCase> { };

// Each of these is turned down before any daemon is asked: an attempt to
// connect would end in exit status 1 with a different message.
TEST_P(RdmCommandInput, isTurnedDownAsBadInput)
{
    const InputCase& c = GetParam();
    tests::TempDir dir;
    cli::RdmCommand command;
    command.action = cli::RdmAction::Assign;
    command.orderFile = c.orderFile(dir.path() / "order.txt");
    std::ostringstream out, err;

    EXPECT_EQ(cli::runRdmCommand(command, out, err), cli::kExitBadArguments);

    std::string expected = c.error;
    if (const auto at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, command.orderFile->string());
    EXPECT_EQ(err.str(), expected);
    EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, RdmCommandInput,
    ::testing::Values(InputCase{"orderFileMissing", [](const fs::path& path) { return path; },
                          "Cannot read the order file @: No such file or directory\n"},
        InputCase{"orderLineNotAUid", text("7a70:ffffff00\n  # a comment\n7a70-ffffff01\n"),
            "@:3: not a UID: \"7a70-ffffff01\"\n"},
        // The same UID written in capitals and with blanks around it.
        InputCase{
            "uidListedTwice", text("7a70:ffffff00\n\n  7A70:FFFFFF00 \n"), "@:3: 7a70:ffffff00 is listed twice\n"},
        // A terminal's escape sequence in the file reaches the terminal escaped.
        InputCase{
            "orderLineWithAnEscapeSequence", text("\x1b]0;title\x07\n"), "@:1: not a UID: \"\\x1B]0;title\\x07\"\n"},
        // Each of the following was once read as an empty order, and every
        // device on the line was then assigned in UID order.
        InputCase{"orderFileIsAFolder",
            [](const fs::path& path) {
                fs::create_directory(path);
                return path;
            },
            "The order file @ is a folder\n"},
        InputCase{"orderFileIsAnEndlessDevice", [](const fs::path&) { return fs::path("/dev/zero"); },
            "The order file @ is not a regular file\n"},
        // With no writer, opening a FIFO to read would wait for ever.
        InputCase{"orderFileIsAFifo",
            [](const fs::path& path) {
                EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                return path;
            },
            "The order file @ is not a regular file\n"},
        InputCase{"orderFileIsEmpty", text(""), "The order file @ lists no UID\n"},
        InputCase{"orderFileListsNoUid", text("# the stage door\n\n   \n# the back wall\n"),
            "The order file @ lists no UID\n"},
        InputCase{"orderLineTooLong", text("7a70:ffffff00\n#" + std::string(1024, 'x') + "\n"),
            "@:2: the line is longer than 1024 bytes\n"},
        InputCase{"orderFileTooLarge", text(std::string(256 * 1024 + 1, '\n')),
            "The order file @ is larger than 262144 bytes\n"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
