// One of the four tiling and piece tables of the level archive (the first input byte says
// which, and which shipped level is started on them) read with the shipped other three, the
// piece types expanded, and the level started and filled up on them.
#include <array>

#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

namespace {

const std::array<std::string, 4> Tables = {"TriSqrPoints.dat", "TriSqrFishes.dat",
                                           "TriSqrFishkaTypes.dat", "TriSqrFishType.dat"};

void CopyMember(TFileFolder& From, TFileFolder& To, const std::string& Name) {
    if (From.IndexOf(Name) >= 0) To.AddFile(Name, 0, From.Member(Name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) return 0;
    std::unique_ptr<TFileFolder> Kept;  // outlives the form, which points at it
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface | spArchives | spTiling | spLevelMap);
    if (Form.Game.Cards.empty()) return 0;
    const size_t Table = Data[0] % 4;
    const size_t Card = Data[0] / 4 % Form.Game.Cards.size();
    const std::string Level = Form.Game.Cards[Card].FileName;
    Form.LoadLevelFile(Level);  // for the name of its background

    // An archive of the tables, the level and its background.
    auto Folder = std::make_unique<TFileFolder>(TFileFolder::CreateNew(ScratchFile("tables.zxc")));
    for (size_t t = 0; t < Tables.size(); ++t)
        if (t != Table) CopyMember(*Form.LevelFolder, *Folder, Tables[t]);
    AddInputMember(Folder, Tables[Table], Data + 1, Size - 1);
    CopyMember(*Form.LevelFolder, *Folder, Level);
    CopyMember(*Form.LevelFolder, *Folder, Form.Level.Background);
    Form.LevelFolder = std::move(Folder);
    Form.SurfEngine.LevelFolder = Form.LevelFolder.get();
    Form.Game.CurrentLevel = int32_t(Card);
    try {
        Form.LoadTilingTables();
        // The piece pictures are the shipped ones, already loaded.
        Kept = std::move(Form.LevelFolder);
        Form.ExpandFishkaTypes();
        Form.LevelFolder = std::move(Kept);
        Form.StartLevel();
    } catch (const Exception&) {
        return 0;
    }
    Form.Game.State = 2;
    if (Form.CanFillUp()) Form.FillUp();
    Form.CountScores();
    Form.CheckBonusRules();
    Form.DrawStateBackground();
    return 0;
}
