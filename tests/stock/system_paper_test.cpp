/*
 * Checks that stock::systemPaperIsLetter takes the paper size from whichever locale the
 * environment names. LC_ALL wins over LC_PAPER, which wins over LANG. C, unset and uninstalled
 * locales all count as not Letter. A US locale is compiled with localedef into a temporary folder
 * that LOCPATH points to, so the test does not need one installed on the machine.
 */
#include "stock/system_paper.h"

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// All four are cleared before each case, so a value from the real environment cannot reach a case.
const std::vector<std::string> kLocaleVariables = {"LOCPATH", "LC_ALL", "LC_PAPER", "LANG"};

struct PaperCase {
    std::string name;
    std::map<std::string, std::string> environment;  // the locale variables set; the others unset
    bool letter;
};

TEST(SystemPaper, readsTheLetterSizeFromTheLocaleTheEnvironmentNames)
{
    // The machine need not have a US locale installed: the test compiles one
    // into its own folder, where LOCPATH sends the C library.
    const tests::TempDir dir;
    const std::string command = "localedef -i en_US -f UTF-8 '" + (dir.path() / "en_US.UTF-8").string() + "'";
    // Every Letter case needs the compiled locale, so a failed localedef ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // The paired cases set a higher variable to a non-Letter locale, which shows it still wins
    // over a lower one naming en_US.
    const std::vector<PaperCase> cases = {
        {"allCategories", {{"LC_ALL", "en_US.UTF-8"}}, true},
        {"paperCategory", {{"LC_PAPER", "en_US.UTF-8"}, {"LANG", "C"}}, true},
        {"language", {{"LANG", "en_US.UTF-8"}}, true},
        {"allCategoriesOverridePaper", {{"LC_ALL", "C"}, {"LC_PAPER", "en_US.UTF-8"}}, false},
        {"paperOverridesLanguage", {{"LC_PAPER", "C.UTF-8"}, {"LANG", "en_US.UTF-8"}}, false},
        {"cLocaleIsA4", {{"LC_ALL", "C"}}, false},
        {"nothingSet", {}, false},
        {"localeNotInstalled", {{"LC_ALL", "xx_XX.UTF-8"}}, false},
    };
    for (const PaperCase& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScopedEnvironment environment;
        for (const std::string& name : kLocaleVariables)
            environment.unset(name);
        // LOCPATH is set after the clearing loop, because that loop unsets it too.
        environment.set("LOCPATH", dir.path().string());
        for (const auto& [name, value] : c.environment)
            environment.set(name, value);
        EXPECT_EQ(stock::systemPaperIsLetter(), c.letter);
    }
}

}  // namespace
