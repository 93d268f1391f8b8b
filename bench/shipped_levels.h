#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "archive/png_morf.h"
#include "shell/dd_form.h"

// The shipped level archive, converted as at the first start into a scratch folder of this
// process, and a form that has read its tables and its level map.
struct TShippedLevels {
    TDDForm Form;
    std::filesystem::path Folder;

    TShippedLevels() {
        Folder = std::filesystem::temp_directory_path() /
                 ("quillora-bench-levels-" + std::to_string(getpid()));
        std::filesystem::create_directories(Folder);
        const std::string Copy = (Folder / "TriSqrFF.zxc").string();
        TPNGMorf(90).MorphFile(QUILLORA_LEVEL_ARCHIVE, Copy);
        Form.Display.DDObject = std::make_shared<IDirectDraw7>(nullptr, 32);
        Form.LevelFolder = std::make_unique<TFileFolder>(Copy);
        Form.SurfEngine.LevelFolder = Form.LevelFolder.get();
        Form.LoadTilingTables();
        Form.ExpandFishkaTypes();
        Form.LoadLevelMap("levels.dat");
    }
    ~TShippedLevels() { std::filesystem::remove_all(Folder); }
    TShippedLevels(const TShippedLevels&) = delete;
    TShippedLevels& operator=(const TShippedLevels&) = delete;
};
