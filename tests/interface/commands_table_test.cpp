#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "commands_fixture.h"

// Every button of the shipped interface has its command, and every command a control;
// the two crown pictures are buttons that only show a picture.
TEST(CommandTable, CoversTheShippedInterface) {
    const auto Data = std::filesystem::path(QUILLORA_CONTENT_DATA) / "game/interface.dat";
    std::ifstream In(Data);
    ASSERT_TRUE(In) << Data;
    std::vector<std::string> Lines;
    for (std::string Line; std::getline(In, Line);) Lines.push_back(Line);
    TDDForm Form;
    Form.ReadInterfaceLines("interface.dat", Lines);

    std::vector<std::pair<std::string, TDDForm::TCommand>> Table;
    TDDForm::AddMenuCommands(Table);
    TDDForm::AddResultCommands(Table);
    std::set<std::string> Names;
    for (const auto& Entry : Table) EXPECT_TRUE(Names.insert(Entry.first).second) << Entry.first;

    const std::set<std::string> PictureOnly = {"LevelCompletePictureRang",
                                               "GameCompletePictureRang"};
    // The rules' caption bars are there for their hints only.
    const std::set<std::string> HintOnly = {"RuleBar1", "RuleBar2", "RuleBar3", "RuleBar4"};
    std::set<std::string> Controls;
    for (const TGButton& B : Form.Interface.Buttons) {
        Controls.insert(B.Name);
        if (B.Kind == bkButton && !PictureOnly.contains(B.Name) && !HintOnly.contains(B.Name)) {
            EXPECT_TRUE(Names.contains(B.Name)) << B.Name;
        }
    }
    for (const std::string& Name : Names) EXPECT_TRUE(Controls.contains(Name)) << Name;
}
