// options.cfg as the game reads it at start, shown in the options window; the options
// saved back over the file read again to the same settings.
#include <filesystem>

#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

namespace {

bool SameSettings(const TSettings& A, const TSettings& B) {
    return A.ScreenWidth == B.ScreenWidth && A.ScreenHeight == B.ScreenHeight &&
           A.BitsPerPixel == B.BitsPerPixel && A.BonusTimeout == B.BonusTimeout &&
           A.SoundVolumeIdx == B.SoundVolumeIdx && A.MusicVolumeIdx == B.MusicVolumeIdx &&
           A.FullScreenMode == B.FullScreenMode && A.PlayerName == B.PlayerName &&
           A.ShowPrompting == B.ShowPrompting &&
           A.MakeFishkaTransparent == B.MakeFishkaTransparent &&
           A.ShowBonusEffects == B.ShowBonusEffects && A.ShowHintHelp == B.ShowHintHelp &&
           (A.FullScreenMode == 1 ||
            (A.WindowModeX == B.WindowModeX && A.WindowModeY == B.WindowModeY));
}

TSettings Loaded(const std::string& Folder) {
    TSettings S;
    S.DesktopWidth = 1024;  // so that the file decides the window mode
    S.LoadOptions(Folder);
    return S;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Folder = ScratchFile("options");
    std::filesystem::create_directories(Folder);
    WriteBytes(Folder + "/options.cfg", Data, Size);
    TSettings First;
    try {
        First = Loaded(Folder);
    } catch (const Exception&) {
        return 0;
    }
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface);
    Form.Settings = First;
    Form.CmdOptions();
    Form.DrawInterface("MemorySurface");

    // The window opens where the file says, and its place is what is saved.
    First.WindowLeft = First.WindowModeX;
    First.WindowTop = First.WindowModeY;
    First.SaveOptions(Folder);
    FuzzCheck(SameSettings(First, Loaded(Folder)), "the options saved read the same");
    return 0;
}
