// A JPEG picture as the engine loads it from an archive member, then copied onto the frame
// and blended through a mask, as the background and the packed pictures are.
#include "platform/image/jpeg_image.h"
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    MakeHeadless(Form);
    AddInputMember(Form.LevelFolder, "input.jpg", Data, Size);
    try {
        Form.SurfEngine.LoadJPGSurface(*Form.LevelFolder, "input", "input.jpg");
    } catch (const Exception&) {
        return 0;
    }
    Form.SurfEngine.BltSurface("input", "MemorySurface", -5, 3, 0);
    Form.SurfEngine.DrawAlpha("input", "MemorySurface", 700, 500, 200, nullptr, 0xFFFFFF, 30);
    // What reads must be whole: the rows the engine converted are width x height pixels.
    const TImageRows Rows = ReadJPEG(Data, Size);
    FuzzCheck(Rows.Bgr.size() == size_t(Rows.Width) * size_t(Rows.Height) * 3, "rows whole");
    return 0;
}
