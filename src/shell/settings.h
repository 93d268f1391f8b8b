#pragma once

#include <array>
#include <cstdint>
#include <string>

// The user settings, kept in "options.cfg" in the program folder. The names are those of
// their keys.
struct TSettings {
    int ScreenWidth = 800;
    int ScreenHeight = 600;
    int BitsPerPixel = 32;
    uint16_t BonusTimeout = 10;
    int SoundVolumeIdx = 1;  // 1 to 6, into VolumePercents
    int MusicVolumeIdx = 1;
    int FullScreenMode = 1;  // 1 full screen, 0 windowed
    int WindowModeX = 0;
    int WindowModeY = 0;
    std::string PlayerName = "Player";
    bool ShowPrompting = true;
    bool MakeFishkaTransparent = true;
    bool ShowBonusEffects = true;
    bool ShowHintHelp = true;

    // Indexed by the volume indexes 1 to 6 (element 0 is unused); 6 is silence.
    static constexpr std::array<int, 7> VolumePercents = {0, 100, 80, 60, 40, 20, 0};
    // A hand-edited index outside the table is heard as silence, never read past it.
    static constexpr int VolumePercent(int Index) {
        return Index >= 1 && Index < int(VolumePercents.size()) ? VolumePercents[size_t(Index)] : 0;
    }

    // Copies taken by LoadOptions; the options window's Cancel restores them.
    int SavedSoundVolumeIdx = 1;
    int SavedMusicVolumeIdx = 1;
    // The window's position while windowed, written as WindowModeX and WindowModeY.
    int WindowLeft = 0;
    int WindowTop = 0;
    // At most 800 forces full screen; set from the desktop size before LoadOptions, which
    // also keeps the screen size and the window's position to what fits on the desktop.
    int DesktopWidth = 0;
    int DesktopHeight = 0;
    bool ShowFPS = false;

    // ProgramFolder is the folder of the executable; a trailing slash is optional.
    void LoadOptions(const std::string& ProgramFolder);
    void SaveOptions(const std::string& ProgramFolder) const;
};

// ProgramFolder joined with a file name.
std::string ProgramPath(const std::string& ProgramFolder, const std::string& Name);
