#pragma once

#include "platform/application.h"

#include <string>
#include <vector>

namespace tests {

// Collects the texts of the error boxes shown while it lives, in place of the boxes.
class ErrorBoxes {
public:
    ErrorBoxes()
    {
        platform::setErrorBoxPresenter([this](const std::string&, const std::string& text) { texts.push_back(text); });
    }
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;
    ~ErrorBoxes() { platform::setErrorBoxPresenter({}); }

    std::vector<std::string> texts;
};

}  // namespace tests
