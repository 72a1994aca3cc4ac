/*
 * Gives rig window tests a window built in a scratch folder, with every dialog and file chooser
 * replaced by a lambda that answers from the public members. A test sets those members, then calls
 * makeWindow and clicks. The lambdas read the members at call time and record what the window
 * asked, so the test checks the records afterwards. kRigFile is a three-fixture rig whose third
 * row cannot be read.
 */
#pragma once

#include "support/error_boxes.h"
#include "support/temp_dir.h"
#include "window/print/print_dialog.h"
#include "window/rig/add_run_dialog.h"
#include "window/rig/rig_window.h"

#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Fixture 3's address cannot be read.
inline const std::string kRigFile = "Fixture,Name,Type,Universe,Address,Channels,Gel\r\n"
                                    "1,Spot,Mac,1,1,16,L201\r\n"
                                    "2,Wash,Aura,2,1,14,\r\n"
                                    "3,Bad,Mac,1,zz,1,\r\n";

// A rig window in a scratch folder with its dialogs scripted: each answers
// what the test sets in the members below.
class RigWindowTest : public ::testing::Test {
protected:
    std::filesystem::path path(const char* name) const { return dir_.path() / name; }

    // Each call replaces the previous window and destroys it, so a reference from an earlier call
    // must not be used afterwards; the settings file stays in the scratch folder, so settings
    // carry over to the next window.
    window::RigWindow& makeWindow()
    {
        window_ = std::make_unique<window::RigWindow>(window::RigWindowEnvironment{
            .settingsFile = path("Tessarund.ini"),
            .catalogue = [this]() -> const stock::Catalogue& { return catalogue_; },
            .currentRun =
                [] {
                    // Each "Add this run" adds three Pumps of two channels: from start 1 with
                    // length 2 they take addresses 1, 3 and 5, numbered 10 to 12 in an empty rig,
                    // as addThisRunSortRemoveAndSave checks with the last at 5 numbered 12.
                    return window::RunToAdd{
                        .params = {.start = 1, .length = 2, .count = 3, .rows = 10, .firstNumber = 10},
                        .typeText = "Pump",
                        .nameText = "P",
                        .typeColor = {0, 0, 128}};
                },
            .printChoices = {},
            .chooseOpenPath = [this](QWidget*, const std::filesystem::path&) { return openPath; },
            .chooseSavePath =
                [this](QWidget*, const std::filesystem::path& proposed) {
                    proposedSave = proposed;
                    return savePath;
                },
            .choosePdfPath = [this](QWidget*, const std::filesystem::path&) { return pdfPath; },
            .runAddRunDialog =
                [this](window::AddRunDialog& dialog) {
                    // With no universe the dialog is rejected and nothing is added; otherwise the
                    // universe is set first, so the summary and problems texts are read after that
                    // change.
                    if (!universe)
                        return int(QDialog::Rejected);
                    dialog.universe->setValue(*universe);
                    addRunSummary = dialog.summary->text().toStdString();
                    addRunProblems = dialog.problems->text().toStdString();
                    return int(QDialog::Accepted);
                },
            .chooseExportPath =
                [this](QWidget*, const std::filesystem::path& proposed) {
                    proposedExports.push_back(proposed);
                    return exportPath;
                },
            .askSaveBack =
                [this](QWidget*, const QString& question, const QString& details, bool warning) {
                    saveBackQuestions.push_back({question.toStdString(), details.toStdString(), warning});
                    return saveBack;
                },
            .askUnsaved =
                [this](QWidget*) {
                    // Counts every unsaved-changes prompt, each answered with answer.
                    ++questions;
                    return answer;
                },
            .runPrintDialog = [this](window::PrintLabelsDialog& dialog) { printDialog(dialog); },
            .runProfileDialog = [this](window::ProfileDialog& dialog) { return profileDialog(dialog); },
            .chooseTypeColour = [this](QWidget*, const QString& type,
                                    types::Rgb now) -> std::optional<types::Rgb> {
                askedColours.push_back(type.toStdString());
                offeredColour = now;
                return typeColour;
            },
            .packageFixtures = packageFixtures,
        });
        return *window_;
    }

    std::optional<std::filesystem::path> openPath;
    std::optional<std::filesystem::path> savePath;
    std::filesystem::path proposedSave;  // what the last save dialog proposed
    std::optional<std::filesystem::path> pdfPath;
    std::optional<std::filesystem::path> exportPath;
    std::vector<std::filesystem::path> proposedExports;  // what each export's file dialog proposed
    struct SaveBackQuestion {
        std::string question, details;
        bool warning;
    };
    std::vector<SaveBackQuestion> saveBackQuestions;
    bool saveBack = false;  // the answer to "Save the rig into …?"
    std::optional<int> universe = 3;  // picked in "Add this run"; nullopt cancels
    std::string addRunSummary;
    std::string addRunProblems;
    // Cancel unless a test chooses otherwise, so closing with changes keeps the window.
    window::UnsavedAnswer answer = window::UnsavedAnswer::Cancel;
    int questions = 0;
    std::function<void(window::PrintLabelsDialog&)> printDialog = [](window::PrintLabelsDialog&) {};
    std::function<int(window::ProfileDialog&)> profileDialog = [](window::ProfileDialog&) { return 0; };
    std::filesystem::path packageFixtures;
    tests::ErrorBoxes errorBoxes;
    std::optional<types::Rgb> typeColour;  // chosen in "Type colour…"; nullopt cancels
    std::vector<std::string> askedColours;
    types::Rgb offeredColour;

private:
    // Declared before window_, so the window is destroyed first while the folder and catalogue_ it
    // refers to still exist.
    tests::TempDir dir_;
    stock::Catalogue catalogue_ = stock::loadCatalogue();
    std::unique_ptr<window::RigWindow> window_;
};

