// The pictures that stand still behind play: the board, the board with the placement prompt
// and the background of each game state.
#include <string>
#include <vector>

#include "shell/dd_form.h"

namespace {

const char* const BoardSurface = "PuzzleSurface";
const char* const PromptSurface = "PuzzleSurfaceGray";
const char* const StateBackground = "GameStateBackground";

std::string TileName(const TDDForm& Form, size_t Cell, bool Prompt) {
    const TFish& F = Form.Fishes.at(size_t(Form.Level.Cells[Cell]));
    std::string Name = "Frag" + std::to_string(F.Shape) + std::to_string(Form.Level.Zones.at(Cell));
    if (Prompt) Name += 'd';
    return Name;
}

// Makes the surface Name of the board's size, draws every cell's tile into it (the prompt
// tile where Marks says so) and keys out black, so that the frame copies only the tiles.
void ComposeBoard(TDDForm& Form, const char* Name, const std::vector<uint8_t>* Marks) {
    const TLevel& L = Form.Level;
    TSurface S;
    S.Name = Name;
    S.Width = L.MaxX - L.MinX + 1;
    S.Height = L.MaxY - L.MinY + 1;
    if (!Form.SurfEngine.CreateSurface(Form.Display.DDObject, S.Surface, S.Width, S.Height)) return;
    Form.SurfEngine.AddSurface(std::move(S));
    for (size_t c = 0; c < L.Cells.size(); ++c) {
        const TVertex A = Form.CellAnchor(int(c));
        const bool Prompt = Marks && (*Marks)[c] && Form.Settings.ShowPrompting;
        Form.SurfEngine.DrawAlpha(TileName(Form, c, Prompt), Name, A.X - L.MinX, A.Y - L.MinY, 255,
                                  nullptr, 0, 0);
    }
    Form.BoardOriginX = L.MinX;
    Form.BoardOriginY = L.MinY;
    Form.SurfEngine.SetColorKey(Name, 0);
}

}  // namespace

void TDDForm::DrawBoardSurface() { ComposeBoard(*this, BoardSurface, nullptr); }

void TDDForm::DrawPromptSurface(int32_t Fishka) {
    // The piece is tried in place, so it never moves: it stands where it stood.
    const TFishkaType& T = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type);
    std::vector<uint8_t> Marks(Level.Cells.size(), 0);
    if (T.Count > 0) {
        // Tried with its first vertex on each free cell's first vertex; it runs at every
        // take and turn, and the fitting allocates nothing.
        const TCellLookup& Cells = LevelCells();
        const TVertex First = T.Polygons[0].Vertices[0];
        TFishkaFit Fit;
        for (size_t c = 0; c < Cells.Size(); ++c) {
            if (Level.Owners.at(c) != -1) continue;
            const TVertex V = Cells.Cell(c).V[0];
            if (FitFishka(Cells, T, V.X - First.X, V.Y - First.Y, Fit))
                for (int p = 0; p < Fit.Count; ++p) Marks[size_t(Fit.Cells[size_t(p)])] = 1;
        }
    }
    SurfEngine.DeleteSurface(PromptSurface);
    ComposeBoard(*this, PromptSurface, &Marks);
}

void TDDForm::DrawStateBackground() {
    auto Put = [&](const char* Image, int32_t X, int32_t Y) {
        SurfEngine.BltSurface(Image, StateBackground, X, Y, DDBLTFAST_WAIT);
    };
    switch (Game.State) {
        case 0:
            Put("StartWindow", 0, 0);
            break;
        case 1:
            Put("SelectLevel", 0, 0);
            DrawLevelCards(255, StateBackground);
            break;
        case 2:
        case 3:
            Put("background", 4, 4);
            Put("gp_bottom", 0, 596);
            Put("gp_right", 592, 0);
            Put("gp_top", 0, 0);
            Put("gp_left", 0, 4);
            break;
        default:
            break;
    }
}

// The board anew, then the level's background picture (a level that names none has none).
void TDDForm::LoadBoardPictures() {
    SurfEngine.DeleteSurface(BoardSurface);
    DrawBoardSurface();
    SurfEngine.DeleteSurface("background");
    if (LevelFolder && !Level.Background.empty())
        SurfEngine.LoadJPGSurface(*LevelFolder, "background", Level.Background);
}
