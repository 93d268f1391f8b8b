/*
 * Loads the game's sounds from an archive into SoundList and plays, stops and frees them by name.
 * A list member names the sounds; each is turned into a library handle kept in an entry that later
 * calls find by linear search. Playing reads the volume settings at that moment, so a changed
 * setting counts from the next call.
 */
#include "shell/sound_list.h"

#include <span>

#include "archive/file_folder.h"
#include "platform/vcl/string_list.h"
#include "shell/dd_form.h"

namespace {

constexpr uint32_t MaxSamplePlaybacks = 5;
constexpr uint32_t MusicFlags = BASS_MUSIC_RAMP | BASS_MUSIC_LOOP;

}  // namespace

void TDDForm::LoadSoundList(TFileFolder& Folder, const std::string& ListName, uint8_t Kind) {
    TStringList names;
    names.LoadFromStream(Folder.Member(ListName));
    // A missing member (a blank line included) raises the archive's load error.
    for (int i = 0; i < names.Count(); ++i) {
        const std::string& name = names.Strings(i);
        LoadSoundFromStream(Folder.Member(name), name, Kind);
        // The audio layer keeps what it needs of the bytes.
        Folder.Release(name);
    }
}

void TDDForm::PrepareMusicList(TFileFolder& Folder, const std::string& ListName) {
    // Without sound output or without the list there is nothing to prepare; LoadSoundList does not
    // make these checks.
    if (!SoundOK || Folder.IndexOf(ListName) < 0) return;
    try {
        TStringList names;
        names.LoadFromStream(Folder.Member(ListName));
        for (int i = 0; i < names.Count(); ++i) {
            const std::string& name = names.Strings(i);
            if (Folder.IndexOf(name) < 0) continue;
            Bass.PrepareMusic(Folder.Member(name).Bytes(), MusicFlags);
            Folder.Release(name);
        }
    } catch (const std::exception&) {
        // The loading reads the list again and raises the error in its place.
    }
}

void TDDForm::LoadSoundFromStream(const TMemoryStream& Stream, const std::string& Name,
                                  uint8_t Kind) {
    // This must come first: it makes sure the name has an entry, so the search below cannot give
    // -1, and its push_back could move the entries and leave an earlier reference dangling.
    AddSoundEntry(Name);
    TOneMusic& entry = SoundList[static_cast<size_t>(IndexOfSound(Name))];
    const std::span<const uint8_t> data(Stream.Bytes());
    if (Kind == SoundKindSample) {
        entry.Handle = Bass.BASS_SampleLoad(true, data, 0, static_cast<uint32_t>(data.size()),
                                            MaxSamplePlaybacks, BASS_SAMPLE_OVER_POS);
        entry.Kind = SoundKindSample;
    } else if (Kind == SoundKindMusic) {
        entry.Handle = Bass.BASS_MusicLoad(true, data, 0, 0, MusicFlags);
        entry.Kind = SoundKindMusic;
    }
}

void TDDForm::AddSoundEntry(const std::string& Name) {
    const int i = IndexOfSound(Name);
    // A name loaded again keeps its slot. The old handle is freed here, while Kind still tells
    // which library call fits it.
    if (i >= 0)
        FreeSoundEntry(i);
    else
        SoundList.push_back(TOneMusic{Name, SoundKindSample, 0});
}

int TDDForm::IndexOfSound(const std::string& Name) const {
    for (size_t i = 0; i < SoundList.size(); ++i)
        if (SoundList[i].Name == Name) return static_cast<int>(i);
    return -1;
}

void TDDForm::FreeSoundEntry(int Index) {
    // Ignores an index outside the list, including the -1 of a failed search.
    if (Index < 0 || Index >= static_cast<int>(SoundList.size())) return;
    TOneMusic& entry = SoundList[static_cast<size_t>(Index)];
    if (entry.Kind == SoundKindSample)
        Bass.BASS_SampleFree(entry.Handle);
    else if (entry.Kind == SoundKindMusic)
        Bass.BASS_MusicFree(entry.Handle);
    // A freed handle must not be played or freed again by a later call.
    entry.Handle = 0;
}

void TDDForm::PlaySoundByName(const std::string& Name) {
    const int i = IndexOfSound(Name);
    if (i < 0) return;
    const TOneMusic& entry = SoundList[static_cast<size_t>(i)];
    if (entry.Kind == SoundKindSample) {
        const int volume = TSettings::VolumePercent(Settings.SoundVolumeIdx);
        // Index 3, for example, plays at 60 percent; at silence no playback is started.
        if (volume != 0) Bass.BASS_SamplePlayEx(entry.Handle, 0, -1, volume, -101, false);
    } else if (entry.Kind == SoundKindMusic) {
        if (TSettings::VolumePercent(Settings.MusicVolumeIdx) != 0)
            Bass.BASS_MusicPlayEx(entry.Handle, 0, -1, true);
        // Set even when the music is silent, so this is the music last asked for, not necessarily
        // one being heard.
        CurrentMusic = Name;
    }
}

void TDDForm::StopAllSounds() {
    for (const TOneMusic& entry : SoundList) {
        if (entry.Kind == SoundKindMusic)
            Bass.BASS_ChannelStop(entry.Handle);
        else
            Bass.BASS_SampleStop(entry.Handle);
    }
}
