#include "support/olad_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using OladFixture = tests::OladTest;

// The configuration must disable every plugin this olad has, not only the
// ones that would show a device: in the private network the network plugins
// may start without one. A plugin missing from kOtherPlugins shows here as
// enabled.
TEST_F(OladFixture, everyPluginButTheDummyIsDisabled)
{
    const tests::CommandResult plugins = tests::runTool("ola_plugin_info");
    ASSERT_EQ(plugins.exitCode, 0) << plugins.output;
    std::istringstream lines(plugins.output);
    int checked = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int id = 0;
        std::string name;
        if (!(fields >> id) || !std::getline(fields >> std::ws, name))
            continue;
        SCOPED_TRACE(name);
        const std::string state = tests::runTool("ola_plugin_state --plugin-id " + std::to_string(id)).output;
        const bool dummy = name == "Dummy";
        EXPECT_EQ(state.rfind(name + "\nEnabled: " + (dummy ? "True" : "False") + "\n", 0), 0u) << state;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(tests::kOtherPlugins.size()) + 1) << plugins.output;
}

}  // namespace
