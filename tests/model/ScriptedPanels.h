#pragma once

#include "model/ProjectPackage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamrix::test {

// Answers the panels with what the test put in, and notes what it was asked.
class ScriptedPanels : public ProjectFilePanels {
  public:
    std::optional<std::filesystem::path> openAnswer;
    std::optional<std::filesystem::path> saveAnswer;
    std::vector<std::string> proposedNames;
    int openCalls = 0;

    std::optional<std::filesystem::path> chooseProjectToOpen() override {
        ++openCalls;
        return openAnswer;
    }
    std::optional<std::filesystem::path> chooseSaveLocation(const std::string& proposedName) override {
        proposedNames.push_back(proposedName);
        return saveAnswer;
    }
};

} // namespace tamrix::test
