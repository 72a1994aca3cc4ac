#pragma once

#include "platform/save_dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace tests {

// A save dialog that answers as the test says and remembers what it was asked.
class FakeSaveDialog : public platform::SaveDialog {
public:
    std::optional<std::string> answer;       // the confirmed path; cancel when empty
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

}  // namespace tests
