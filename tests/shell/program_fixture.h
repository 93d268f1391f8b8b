#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "shell/dd_form.h"
#include "support/temp_folder.h"

// A program folder of its own with the archives the build packed, and the player's files.
class ProgramFolderTest : public testing::Test {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path Built = QUILLORA_BUILT_PROGRAM_DIR;
        fs::create_directories(Temp.Path / "game");
        fs::create_directories(Temp.Path / "levels");
        fs::create_directories(Temp.Path / "saves");
        fs::copy_file(Built / "game" / "GameFF.zxc", Temp.Path / "game" / "GameFF.zxc");
        fs::copy_file(Built / "levels" / "TriSqrFF.zxc", Temp.Path / "levels" / "TriSqrFF.zxc");
        Folder = Temp.Path.string() + "/";
    }

    // A form over this folder, made as the program block makes it.
    void Create(TDDForm& Form) {
        Form.ProgramFolder = Folder;
        Form.Application.CreateForm(Form);
    }

    // The same, run to its start menu and ready to compose.
    void CreateToStartMenu(TDDForm& Form) {
        Create(Form);
        ASSERT_TRUE(Form.Application.RunPasses(2, 0));
        ASSERT_TRUE(Form.CanCompose());
    }

    // The player's files as a test leaves them before a start.
    void WritePlayerFiles() {
        WriteFile(Temp.File("options.cfg"), "[Options]\nPlayerName=Ann\nFullScreenMode=1\n");
        WriteFile(Temp.File("HighScores.dat"), "kept scores");
        WriteFile(Temp.File("saves/one.sav"), "kept save");
    }
    void ExpectPlayerFilesKept() {
        EXPECT_EQ(ReadFile(Temp.File("options.cfg")),
                  "[Options]\nPlayerName=Ann\nFullScreenMode=1\n");
        EXPECT_EQ(ReadFile(Temp.File("HighScores.dat")), "kept scores");
        EXPECT_EQ(ReadFile(Temp.File("saves/one.sav")), "kept save");
        EXPECT_FALSE(std::filesystem::exists(Temp.File("saves/autosave.sav")));
    }

    TempFolder Temp;
    std::string Folder;
};

inline const TSurface* SurfaceNamed(const TDDForm& Form, const std::string& Name) {
    const int I = Form.SurfEngine.IndexOfSurface(Name);
    return I < 0 ? nullptr : &Form.SurfEngine.Surfaces[size_t(I)];
}

inline uint32_t PixelOf(const IDirectDrawSurface7& S, int32_t X, int32_t Y) {
    uint32_t V = 0;
    const int32_t Bytes = S.BitCount() / 8;
    std::memcpy(&V, S.Pixels() + Y * S.Pitch() + X * Bytes, size_t(Bytes));
    return V;
}
