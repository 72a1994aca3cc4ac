// The command line's modes read without starting the program: the refusals
// that need the catalogue, and the runtime folder Qt is given.
#include "cli/offscreen_session.h"
#include "cli/run.h"
#include "cli/sheet_export.h"
#include "stock/catalogue.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>
#include <variant>

namespace {

namespace fs = std::filesystem;

// chooseStock gives either a Refusal or a pointer to the chosen stock. A named stock is matched
// regardless of case. With no stock named, letterPaper picks the default. The start label must lie
// within the chosen stock's page, and the refusal says whether that stock was named or chosen by
// default for Letter or other paper.
TEST(ChooseStock, givesTheStockOrSaysWhyNot)
{
    const struct {
        const char* name;
        const char* stock;  // as --stock names it; nullptr for none
        int startLabel;
        bool letterPaper;
        std::string chosen;   // the chosen stock's name, or empty
        std::string refusal;  // the refusal's message, or empty
    } rows[] = {
        {"named, any case", "avery l7160", 21, true, "Avery L7160", ""},
        {"default on Letter paper", nullptr, 1, true, "Avery 5160", ""},
        {"default on A4 paper", nullptr, 30, false, "JAC 7029", ""},
        {"not in the catalogue", "Nobody 1", 1, true, "",
            "--stock takes a stock that 'Tessarund --list-stock' lists, not \"Nobody 1\""},
        {"start label past the page", "Avery L7160", 22, false, "",
            "--start-label takes 1 to 21 for Avery L7160, the stock --stock names"},
        {"start label past the default page", nullptr, 31, true, "",
            "--start-label takes 1 to 30 for Avery 5160, the default stock where the locale's paper is Letter "
            "(--stock picks another)"},
        {"start label past the default A4 page", nullptr, 31, false, "",
            "--start-label takes 1 to 30 for JAC 7029, the default stock where the locale's paper is not Letter "
            "(--stock picks another)"},
    };
    const stock::Catalogue catalogue = stock::builtInCatalogue();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        cli::StockOptions options;
        if (row.stock)
            options.stock = row.stock;
        options.startLabel = row.startLabel;
        const auto chosen = cli::chooseStock(catalogue, options, row.letterPaper);
        // Each row expects exactly one outcome. The checks on the unused column keep a row from
        // listing both a stock and a refusal.
        if (const auto* refusal = std::get_if<cli::Refusal>(&chosen)) {
            EXPECT_EQ(refusal->message, row.refusal);
            EXPECT_EQ(row.chosen, "");
        } else {
            EXPECT_EQ(std::get<const stock::LabelStock*>(chosen)->name(), row.chosen);
            EXPECT_EQ(row.refusal, "");
        }
    }
}

TEST(Refuse, printsTheMessageAndThePointerToHelp)
{
    std::ostringstream err;
    // The message gets the program's name in front of it and is followed by a pointer to the help.
    // The exit status returned is 2.
    EXPECT_EQ(cli::refuse(cli::Refusal{"--count takes a whole number from 1 to 30, not \"31\""}, err), 2);
    EXPECT_EQ(err.str(),
        "Tessarund: --count takes a whole number from 1 to 30, not \"31\"\n"
        "Try 'Tessarund --help' for more information.\n");
}

// Only the first row is usable: an absolute path to a folder the current user owns with mode 0700.
// Each other row breaks one condition: group or others have access, the owner cannot write, the
// sticky bit is set, it is not a folder, it does not exist, the path is relative, or the path is
// empty.
TEST(RuntimeFolder, isUsableOnlyWhenPrivateToTheUser)
{
    tests::TempDir dir;
    const auto folderWithMode = [&](const char* name, unsigned mode) {
        const fs::path folder = dir.path() / name;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms(mode));
        return folder;
    };
    tests::writeFile(dir.path() / "file", "");
    ::chmod((dir.path() / "file").c_str(), 0700);
    const struct {
        const char* name;
        fs::path folder;
        bool usable;
    } rows[] = {
        {"private", folderWithMode("private", 0700), true},
        {"others may read", folderWithMode("open", 0755), false},
        {"the owner may not write", folderWithMode("read-only", 0500), false},
        {"sticky", folderWithMode("sticky", 01700), false},
        {"a file", dir.path() / "file", false},
        {"missing", dir.path() / "missing", false},
        {"relative", fs::relative(dir.path() / "private", fs::current_path()), false},
        {"unset", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cli::isUsableRuntimeFolder(row.folder), row.usable);
    }
    // Handing a folder to another user needs root. Without root, this case is skipped with a note
    // on standard output instead of a failure.
    if (::geteuid() == 0) {
        const fs::path others = folderWithMode("others", 0700);
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(cli::isUsableRuntimeFolder(others)) << "another user's";
    } else {
        std::cout << "another user's folder: not tried, needs root\n";
    }
}

}  // namespace
