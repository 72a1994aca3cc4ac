#pragma once

#include "main.h"
#include "platform/application.h"
#include "platform/save_dialog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A save dialog that answers as the test says and remembers what it was asked.
class ScriptedSaveDialog : public platform::SaveDialog {
public:
    std::optional<std::string> answer;       // the confirmed path, or cancel when empty
    std::vector<std::string> proposedNames;  // fileName() at every run

    bool execute() override
    {
        proposedNames.push_back(fileName());
        if (!answer)
            return false;
        setFileName(*answer);
        return true;
    }
};

// A window in a scratch directory that stands in for the executable's own,
// with the error box replaced by a list of the texts it would show.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        platform::setErrorBoxPresenter(
            [this](const std::string&, const std::string& text) { errorBoxes.push_back(text); });
    }

    void TearDown() override
    {
        form.reset();
        platform::setErrorBoxPresenter({});
    }

    std::filesystem::path directory() const { return dir_.path().toStdString(); }
    std::filesystem::path settingsPath() const { return directory() / "Tessarund.ini"; }

    void writeSettings(const std::string& content) const
    {
        std::ofstream(settingsPath(), std::ios::binary) << content;
    }

    std::string readSettings() const
    {
        std::ifstream in(settingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TFormMain& createForm()
    {
        form = std::make_unique<TFormMain>(FormEnvironment{
            .executablePath = directory() / "Tessarund",
            .makeSaveDialog =
                [this](QWidget*) {
                    auto scripted = std::make_unique<ScriptedSaveDialog>();
                    dialog = scripted.get();
                    return scripted;
                },
        });
        return *form;
    }

    std::unique_ptr<TFormMain> form;
    ScriptedSaveDialog* dialog = nullptr;
    std::vector<std::string> errorBoxes;

private:
    QTemporaryDir dir_;
};
