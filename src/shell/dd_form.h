#pragma once

#include <cstdint>
#include <string>

#include "platform/bass/bass.h"
#include "shell/settings.h"
#include "shell/sound_list.h"

class TFileFolder;
class TMemoryStream;

// The main form. It owns every piece of long-lived state of the game; its methods are
// declared here, grouped by subsystem, and defined in the folder of their subsystem.
// A test makes its own form (no window is opened until the game runs it).
class TDDForm {
public:
    TDDForm();
    ~TDDForm();
    TDDForm(const TDDForm&) = delete;
    TDDForm& operator=(const TDDForm&) = delete;

    // ---- Resources and drawing engine: archives, display device, loading screen
    // (defined in archive/ and engine/) ----


    // ---- Shell: start and life cycle, loading, settings and log, frame loop, frame
    // composition, sound list (defined in shell/) ----
    TBass Bass;
    bool SoundOK = true;
    TSettings Settings;

    TMusicList SoundList;
    std::string CurrentMusic;  // the module played last, even when the music is silent

    // Kind 0 samples, 1 music modules: every member the list member names, one a line.
    void LoadSoundList(TFileFolder& Folder, const std::string& ListName, uint8_t Kind);
    void LoadSoundFromStream(const TMemoryStream& Stream, const std::string& Name, uint8_t Kind);
    void AddSoundEntry(const std::string& Name);
    // Exact match, letter case included; -1 when none.
    int IndexOfSound(const std::string& Name) const;
    void FreeSoundEntry(int Index);
    void PlaySoundByName(const std::string& Name);
    void StopAllSounds();


    // ---- Puzzle play and progress (defined in puzzle/) ----


    // ---- Interface and effects (defined in interface/) ----

};
