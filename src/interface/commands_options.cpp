// The options window: its opening copies of the volumes, OK with the language and the
// display mode, Cancel putting everything back, and the language window.
#include "shell/dd_form.h"

namespace {

// The radio group of the language buttons, whose names are language file names: OK passes them to
// LoadLanguage, and Cancel compares them with LangCode plus ".lng".
constexpr int32_t LanguageGroup = 100;

// False when S is shorter than Prefix, since compare takes only what S has: "Mus" does not start
// with "Music".
bool StartsWith(const std::string& S, const std::string& Prefix) {
    return S.compare(0, Prefix.size(), Prefix) == 0;
}

}  // namespace

// Only the volume indices are copied here, for Cancel to put back; the other options Cancel reads
// again through LoadOptions.
bool TDDForm::CmdOptions() {
    Settings.SavedMusicVolumeIdx = Settings.MusicVolumeIdx;
    Settings.SavedSoundVolumeIdx = Settings.SoundVolumeIdx;
    ShowInterfaceWindow("GameOptions", 0);
    return false;
}

bool TDDForm::CmdStartMenuOptions() {
    Settings.SavedMusicVolumeIdx = Settings.MusicVolumeIdx;
    Settings.SavedSoundVolumeIdx = Settings.SoundVolumeIdx;
    ShowInterfaceWindow("GameOptions", 1);
    return false;
}

bool TDDForm::CmdWindowGOClose() {
    Settings.SaveOptions(ProgramFolder);
    // Set only by the OK of the language window, so a language picked but not confirmed is not
    // loaded.
    if (LanguageConfirmed) {
        for (const TGButton& B : Interface.Buttons)
            if (B.RadioGroup == LanguageGroup && B.State == 2) {
                LoadLanguage(B.Name);
                // "eng.lng" gives "eng". Cancel builds the button's name back from this code, so
                // the part before the extension must be three characters long.
                LangCode = B.Name.substr(0, 3);
            }
        SaveLangReg();
    }
    // Looked up before the window closes, because ClickedControl prefers the button in the current
    // window.
    const int32_t Clicked = ClickedControl("WindowGOClose");
    CloseInterfaceWindow();
    if (!FullScreenChanged) return false;

    // The switch takes a while: the click is heard first, and only once.
    if (Clicked >= 0) PlaySoundByName(Interface.Buttons[size_t(Clicked)].Sound);
    FullScreenChanged = false;
    // Flips between 0 and 1. The save at the top wrote the old mode, so the options are written
    // again before the display is reopened.
    Settings.FullScreenMode = (Settings.FullScreenMode + 1) % 2;
    Settings.SaveOptions(ProgramFolder);
    if (!ReopenDisplay()) return true;
    if (HeldFishka >= 0) DrawPromptSurface(HeldFishka);
    DrawBoardSurface();
    DrawStateBackground();
    return true;
}

bool TDDForm::CmdWindowGOCancel() {
    TSettings& S = Settings;
    // Worked out before the indices are overwritten: true when the music is silent now but was
    // audible when the window opened, so it has to be started again and not just made louder.
    const bool Restart = TSettings::VolumePercent(S.MusicVolumeIdx) == 0 &&
                         TSettings::VolumePercent(S.SavedMusicVolumeIdx) != 0;
    S.MusicVolumeIdx = S.SavedMusicVolumeIdx;
    S.SoundVolumeIdx = S.SavedSoundVolumeIdx;
    if (Restart) {
        Bass.BASS_SetGlobalVolumes(TSettings::VolumePercent(S.MusicVolumeIdx),
                                   TSettings::VolumePercent(S.SoundVolumeIdx), 0);
        PlaySoundByName(CurrentMusic);
    } else if (TSettings::VolumePercent(S.MusicVolumeIdx) != 0) {
        Bass.BASS_SetGlobalVolumes(TSettings::VolumePercent(S.MusicVolumeIdx),
                                   TSettings::VolumePercent(S.SoundVolumeIdx), 0);
    } else {
        StopAllSounds();
    }
    S.LoadOptions(ProgramFolder);
    FullScreenChanged = false;

    // The button names end in the percentage: 40 percent selects "Music40". The saved index is
    // used, so the choice does not depend on what LoadOptions has just read.
    const std::string Music =
        "Music" + std::to_string(TSettings::VolumePercent(S.SavedMusicVolumeIdx));
    const std::string Sound =
        "Sound" + std::to_string(TSettings::VolumePercent(S.SavedSoundVolumeIdx));
    const std::string Language = LangCode + ".lng";
    for (TGButton& B : Interface.Buttons) {
        // For check boxes and radio buttons State 2 is checked and 1 unchecked.
        const auto Checked = [&](bool On) { B.State = On ? 2 : 1; };
        if (B.Name == "CBShowPrompting") {
            Checked(S.ShowPrompting);
        } else if (B.Name == "CBMakeFishkaTransparent") {
            Checked(S.MakeFishkaTransparent);
        } else if (B.Name == "CBShowBonusEffects") {
            Checked(S.ShowBonusEffects);
        } else if (B.Name == "CBShowHintHelp") {
            Checked(S.ShowHintHelp);
        } else if (B.Name == "CBFullScreen") {
            Checked(S.FullScreenMode == 1);
        } else if (B.Kind == bkRadioButton) {
            if (StartsWith(B.Name, "Music"))
                Checked(B.Name == Music);
            else if (StartsWith(B.Name, "Sound"))
                Checked(B.Name == Sound);
            else if (B.RadioGroup == LanguageGroup)
                Checked(B.Name == Language);
        }
    }
    CloseInterfaceWindow();
    return false;
}

// Opening the window withdraws an earlier confirmation; only its OK gives it again.
bool TDDForm::CmdSelectLanguage() {
    LanguageConfirmed = 0;
    ShowInterfaceWindow("SelectLanguageWindow", 3);
    return false;
}

// Only notes the confirmation; the language itself is loaded when the options window is closed
// with OK.
bool TDDForm::CmdSelectLanguageOk() {
    LanguageConfirmed = 1;
    CloseInterfaceWindow();
    return false;
}
