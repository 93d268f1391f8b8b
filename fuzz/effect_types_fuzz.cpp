// The effect types as the game reads them from its archive, then every type started on two
// pieces and run for some game ticks, drawn onto the frame.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    TDDForm Form;
    TakeShipped(Form, spPictures | spArchives | spTiling);
    AddInputMember(Form.GameFolder, "input.dat", Data, Size);
    try {
        Form.LoadEffectTypes("input.dat");
    } catch (const Exception&) {
        return 0;
    }
    Form.Fishkas.assign(2, TFishka{});
    Form.Fishkas[1].X = 300;
    Form.Fishkas[1].Y = 200;
    std::vector<std::string> Names;
    for (const TEffectType& T : Form.EffectTypes)
        if (Names.size() < 16 && (Names.empty() || Names.back() != T.Name)) Names.push_back(T.Name);
    for (const std::string& Name : Names) {
        Form.StartEffect(Name, "Text", 0, 1);
        Form.StartEffect(Name, "", -1, -1);
    }
    // Half a second of ticks; the frame is drawn now and then, as drawing costs the most.
    for (int Tick = 0; Tick < 30 && !Form.SurfEngine.Effects.empty(); ++Tick) {
        Form.SurfEngine.UpdateEffects();
        if (Tick % 6 == 0) Form.SurfEngine.DrawEffects();
    }
    return 0;
}
