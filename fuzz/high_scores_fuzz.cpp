// The high-score file as the game reads it at loading, then the table shown, scrolled and
// drawn; the table written back reads again to the same entries.
#include "platform/vcl/errors.h"
#include "support/fuzz_support.h"

namespace {

bool SameEntries(const THighScores& A, const THighScores& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (A[i].Name != B[i].Name || A[i].Score != B[i].Score || A[i].Rang != B[i].Rang ||
            A[i].Flag != B[i].Flag)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Path = ScratchFile("HighScores.dat");
    WriteBytes(Path, Data, Size);
    TDDForm Form;
    TakeShipped(Form, spPictures | spInterface);
    Form.LoadHighScores(Path);
    Form.CmdHighScores();
    for (int Step = 0; Step < 3; ++Step) Form.CmdHighScoresDown();
    Form.DrawInterface("MemorySurface");
    Form.CmdHighScoresUp();
    THighScore Mine;
    Mine.Name = "Fuzz";
    Mine.Score = 1234;
    Mine.Rang = 3;
    Form.InsertHighScore(Mine);
    Form.DrawInterface("MemorySurface");

    Form.SaveHighScores(Path);
    TDDForm Again;
    Again.LoadHighScores(Path);
    FuzzCheck(SameEntries(Form.Game.HighScores, Again.Game.HighScores),
              "the table written back reads the same");
    return 0;
}
