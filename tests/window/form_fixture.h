#pragma once

#include "support/error_boxes.h"
#include "support/fake_save_dialog.h"
#include "support/temp_dir.h"
#include "window/main/form_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A window in a scratch folder that stands in for the executable's own, with
// a fake save dialog, the error box replaced by a list of the texts it would
// show, counts of the window's redraws and sheet compositions, and the RDM
// bus a test gives it.
class FormFixture : public ::testing::Test {
protected:
    void TearDown() override { form.reset(); }

    std::filesystem::path directory() const { return dir_.path(); }
    std::filesystem::path settingsPath() const { return directory() / "Tessarund.ini"; }
    void writeSettings(const std::string& content) const { tests::writeFile(settingsPath(), content); }
    std::string readSettings() const { return tests::readFile(settingsPath()); }

    window::TFormMain& createForm() { return createFormIn(directory()); }

    // A window whose executable lies in programFolder.
    window::TFormMain& createFormIn(const std::filesystem::path& programFolder)
    {
        form = std::make_unique<window::TFormMain>(window::FormEnvironment{
            .executablePath = programFolder / "Tessarund",
            .settingsFile = settingsFile,
            .pictureFolder = pictureFolder,
            .makeSaveDialog =
                [this](QWidget*) {
                    auto fake = std::make_unique<tests::FakeSaveDialog>();
                    dialog = fake.get();
                    return fake;
                },
            .onRedraw = [this] { ++redraws; },
            .makeRdmBus = makeRdmBus,
            .onCompose = [this] { ++compositions; },
        });
        return *form;
    }

    tests::ErrorBoxes errorBoxes;
    std::unique_ptr<window::TFormMain> form;
    tests::FakeSaveDialog* dialog = nullptr;
    int redraws = 0;                                        // RepaintAddrDMX runs since the window's creation began
    int compositions = 0;                                   // sheets composed into BmpFull since then
    std::function<std::unique_ptr<rdm::Bus>()> makeRdmBus;  // set before createForm; empty connects to olad
    std::filesystem::path settingsFile;                     // empty: beside the executable
    std::filesystem::path pictureFolder;                    // empty: the executable's folder

private:
    tests::TempDir dir_;
};
