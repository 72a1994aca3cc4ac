#include "cli/rdm_command.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct InputCase {
    std::string name;
    std::string orderFile;  // contents
    bool fileExists;
    std::string error;  // expected on err, with @ for the order file's path
};

class RdmCommandInput : public ::testing::TestWithParam<InputCase> { };

// Each of these is turned down before any daemon is asked: an attempt to
// connect would end in exit status 1 with a different message.
TEST_P(RdmCommandInput, isTurnedDownAsBadInput)
{
    const InputCase& c = GetParam();
    tests::TempDir dir;
    cli::RdmCommand command;
    command.action = cli::RdmAction::Assign;
    const std::filesystem::path order = dir.path() / "order.txt";
    command.orderFile = order;
    if (c.fileExists)
        tests::writeFile(order, c.orderFile);
    std::ostringstream out, err;

    EXPECT_EQ(cli::runRdmCommand(command, out, err), cli::kExitBadArguments);

    std::string expected = c.error;
    if (const auto at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, order.string());
    EXPECT_EQ(err.str(), expected);
    EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, RdmCommandInput,
    ::testing::Values(InputCase{"orderFileMissing", "", false, "Cannot read the order file @\n"},
        InputCase{"orderLineNotAUid", "7a70:ffffff00\n  # a comment\n7a70-ffffff01\n", true,
            "@:3: not a UID: \"7a70-ffffff01\"\n"},
        // A terminal's escape sequence in the file reaches the terminal escaped.
        InputCase{
            "orderLineWithAnEscapeSequence", "\x1b]0;title\x07\n", true, "@:1: not a UID: \"\\x1B]0;title\\x07\"\n"},
        // The same UID written in capitals and with blanks around it.
        InputCase{
            "uidListedTwice", "7a70:ffffff00\n\n  7A70:FFFFFF00 \n", true, "@:3: 7a70:ffffff00 is listed twice\n"}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return info.param.name; });

}  // namespace
