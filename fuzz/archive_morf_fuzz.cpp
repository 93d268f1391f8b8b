// The first-start conversion of a shipped archive into a working copy, then every member
// of the copy read, and its pictures loaded as the engine loads them.
#include <filesystem>

#include "archive/png_morf.h"
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Source = ScratchFile("shipped.zxc");
    const std::string Dest = ScratchFile("working.zxc");
    WriteBytes(Source, Data, Size);
    std::error_code Ec;
    std::filesystem::remove(Dest, Ec);
    try {
        TPNGMorf(90).MorphFile(Source, Dest);
    } catch (const Exception&) {
        FuzzCheck(!std::filesystem::exists(Dest), "a failed conversion leaves no copy");
        FuzzCheck(!std::filesystem::exists(Dest + ".part"), "nor a part of one");
        return 0;
    }
    TDDForm Form;
    MakeHeadless(Form);
    Form.GameFolder = std::make_unique<TFileFolder>(Dest);
    for (const TDirEntry& E : std::vector<TDirEntry>(Form.GameFolder->Dir())) {
        try {
            Form.GameFolder->Member(E.Name);
            if (E.Name.ends_with(".png"))
                Form.SurfEngine.LoadPNGSurface(*Form.GameFolder, E.Name, E.Name);
            else if (E.Name.ends_with(".jpg"))
                Form.SurfEngine.LoadJPGSurface(*Form.GameFolder, E.Name, E.Name);
        } catch (const Exception&) {
        }
    }
    return 0;
}
