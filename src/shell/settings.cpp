#include "shell/settings.h"

#include <algorithm>
#include <cstdint>

#include "platform/vcl/ini_file.h"

namespace {

const std::string OptionsFile = "options.cfg";

// Only a hand-edited file holds another index; anything outside the table is read as
// the loudest setting.
int VolumeIndex(int Value) { return Value >= 1 && Value <= 6 ? Value : 1; }

// A screen size of 1 up to the desktop's (or up to the default on a smaller one); anything
// else could never be set up.
int ScreenSide(int Value, int Desktop, int Default) {
    return Value >= 1 && Value <= std::max(Desktop, Default) ? Value : Default;
}

// The 800 x 600 window wholly on the desktop, or at the default corner.
int WindowPlace(int Value, int Desktop, int Side) {
    return Value >= 0 && int64_t{Value} + Side <= Desktop ? Value : 0;
}

}  // namespace

// Adds a slash only where one is needed: "/game" and "/game/" both give "/game/options.cfg", and
// an empty folder gives the bare name.
std::string ProgramPath(const std::string& ProgramFolder, const std::string& Name) {
    if (ProgramFolder.empty() || ProgramFolder.back() == '/') return ProgramFolder + Name;
    return ProgramFolder + "/" + Name;
}

void TSettings::LoadOptions(const std::string& ProgramFolder) {
    const TIniFile ini(ProgramPath(ProgramFolder, OptionsFile));
    ScreenWidth = ScreenSide(ini.ReadInteger("Options", "ScreenWidth", 800), DesktopWidth, 800);
    ScreenHeight = ScreenSide(ini.ReadInteger("Options", "ScreenHeight", 600), DesktopHeight, 600);
    BitsPerPixel = ini.ReadInteger("Options", "BitsPerPixel", 32);
    BonusTimeout = static_cast<uint16_t>(ini.ReadInteger("Game", "BonusTimeout", 10));
    SoundVolumeIdx = VolumeIndex(ini.ReadInteger("Options", "SoundVolumeIdx", 1));
    MusicVolumeIdx = VolumeIndex(ini.ReadInteger("Options", "MusicVolumeIdx", 1));
    FullScreenMode = ini.ReadInteger("Options", "FullScreenMode", 1);
    // Anything but 1 is windowed; keep it 0 so that the window position is kept and saved.
    if (FullScreenMode != 1) FullScreenMode = 0;
    if (DesktopWidth <= 800) FullScreenMode = 1;
    WindowModeX = WindowPlace(ini.ReadInteger("Options", "WindowModeX", 0), DesktopWidth, 800);
    WindowModeY = WindowPlace(ini.ReadInteger("Options", "WindowModeY", 0), DesktopHeight, 600);
    SavedSoundVolumeIdx = SoundVolumeIdx;
    SavedMusicVolumeIdx = MusicVolumeIdx;
    PlayerName = ini.ReadString("Options", "PlayerName", "Player");
    ShowPrompting = ini.ReadInteger("Options", "ShowPrompting", 1) == 1;
    MakeFishkaTransparent = ini.ReadInteger("Options", "MakeFishkaTransparent", 1) == 1;
    ShowBonusEffects = ini.ReadInteger("Options", "ShowBonusEffects", 1) == 1;
    ShowHintHelp = ini.ReadInteger("Options", "ShowHintHelp", 1) == 1;
}

void TSettings::SaveOptions(const std::string& ProgramFolder) const {
    TIniFile ini(ProgramPath(ProgramFolder, OptionsFile));
    ini.WriteString("Options", "PlayerName", PlayerName);
    ini.WriteInteger("Options", "SoundVolumeIdx", SoundVolumeIdx);
    ini.WriteInteger("Options", "MusicVolumeIdx", MusicVolumeIdx);
    ini.WriteInteger("Options", "FullScreenMode", FullScreenMode);
    ini.WriteBool("Options", "ShowPrompting", ShowPrompting);
    ini.WriteBool("Options", "MakeFishkaTransparent", MakeFishkaTransparent);
    ini.WriteBool("Options", "ShowBonusEffects", ShowBonusEffects);
    ini.WriteBool("Options", "ShowHintHelp", ShowHintHelp);
    if (FullScreenMode == 0) {
        // The position goes out from WindowLeft and WindowTop, which WMMove keeps up to date in
        // windowed mode, and comes back at the next load as WindowModeX and WindowModeY.
        ini.WriteInteger("Options", "WindowModeX", WindowLeft);
        ini.WriteInteger("Options", "WindowModeY", WindowTop);
    }
    // One replacement for the whole save: a kill never leaves half the keys new.
    ini.UpdateFile();
}
