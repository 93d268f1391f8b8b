// A sound list as the game reads it from an archive: every member it names loaded as a
// sample or a music module (the first input byte says which, and from which archive), then
// each played and mixed for a moment.
#include <array>

#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    TDDForm Form;
    TakeShipped(Form, spArchives);
    Form.Bass.BASS_Init(0, 44100, 0, nullptr);
    std::unique_ptr<TFileFolder>& Folder = Data[0] & 2 ? Form.LevelFolder : Form.GameFolder;
    const uint8_t Kind = Data[0] & 1 ? SoundKindMusic : SoundKindSample;
    AddInputMember(Folder, "input.dat", Data + 1, Size - 1);
    try {
        Form.LoadSoundList(*Folder, "input.dat", Kind);
    } catch (const Exception&) {
    }
    Form.Bass.BASS_Start();
    std::array<int16_t, 2 * 256> Block{};
    for (size_t i = 0; i < Form.SoundList.size() && i < 8; ++i) {
        Form.PlaySoundByName(Form.SoundList[i].Name);
        Form.Bass.Mix(Block.data(), 256);
    }
    Form.StopAllSounds();
    Form.Bass.BASS_Free();
    return 0;
}
