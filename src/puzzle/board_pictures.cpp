// The pictures that stand still behind play: the board, the board with the placement prompt
// and the background of each game state.
#include <algorithm>
#include <array>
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

// The level's cells as plain vertex lists, made once per prompt: the prompt tries the held
// piece at every free cell and runs at every take and turn, so its fitting allocates nothing.
// It finds what CanPutOnLevel finds, step for step.
class TPromptFit {
public:
    explicit TPromptFit(const TDDForm& Form) : Form(Form) {
        for (size_t c = 0; c < Form.Level.Cells.size(); ++c) {
            const TPoints V = Form.CellVertices(int(c));
            TCell C;
            C.Count = uint8_t(V.size());
            std::copy(V.begin(), V.end(), C.V.begin());
            Cells.push_back(C);
        }
    }

    // The cells the piece of type T at (X, Y) would cover; false when it does not fit.
    bool Fits(const TFishkaType& T, int32_t X, int32_t Y, std::vector<int>& Covered) const {
        Covered.clear();
        for (int p = 0; p < T.Count && p < MaxPolygons; ++p) {
            const TFishkaPolygon& P = T.Polygons[size_t(p)];
            TCell Polygon;
            Polygon.Count = uint8_t(std::min<int>(P.VertexCount, 4));
            for (int k = 0; k < Polygon.Count; ++k)
                Polygon.V[size_t(k)] = {int16_t(X + P.Vertices[size_t(k)].X),
                                        int16_t(Y + P.Vertices[size_t(k)].Y)};
            const int Cell = FindCell(Polygon);
            if (Cell < 0 || !T.AllowsZone(Form.Level.Zones.at(size_t(Cell)))) return false;
            if (Form.Fishes.at(size_t(Form.Level.Cells[size_t(Cell)])).Shape != P.Shape ||
                Form.Level.Owners.at(size_t(Cell)) >= 0)
                return false;
            Covered.push_back(Cell);
        }
        return true;
    }

    TVertex FirstVertex(size_t Cell) const { return Cells.at(Cell).V[0]; }

private:
    struct TCell {
        uint8_t Count = 0;
        std::array<TVertex, 4> V{};
    };

    // Near: a rounded distance of at most 16 pixels.
    static bool Near(TVertex A, TVertex B) {
        const int32_t DX = A.X - B.X, DY = A.Y - B.Y;
        return DX * DX + DY * DY <= 272;
    }

    int FindCell(const TCell& Polygon) const {
        for (size_t i = 0; i < Cells.size(); ++i) {
            const TCell& C = Cells[i];
            if (C.Count != Polygon.Count) continue;
            bool All = true;
            for (int k = 0; k < Polygon.Count && All; ++k) {
                bool Any = false;
                for (int m = 0; m < C.Count && !Any; ++m)
                    Any = Near(Polygon.V[size_t(k)], C.V[size_t(m)]);
                All = Any;
            }
            if (All) return int(i);
        }
        return -1;
    }

    const TDDForm& Form;
    std::vector<TCell> Cells;
};

}  // namespace

void TDDForm::DrawBoardSurface() { ComposeBoard(*this, BoardSurface, nullptr); }

void TDDForm::DrawPromptSurface(int32_t Fishka) {
    // The piece is tried in place, so it never moves: it stands where it stood.
    const TFishkaType& T = FishkaTypeOf(Fishkas.at(size_t(Fishka)).Type);
    std::vector<uint8_t> Marks(Level.Cells.size(), 0);
    if (T.Count > 0) {
        const TPromptFit Fit(*this);
        const TVertex First = T.Polygons[0].Vertices[0];
        std::vector<int> Cells;
        for (size_t c = 0; c < Level.Cells.size(); ++c) {
            if (Level.Owners.at(c) != -1) continue;
            const TVertex V = Fit.FirstVertex(c);
            if (Fit.Fits(T, V.X - First.X, V.Y - First.Y, Cells))
                for (int Cell : Cells) Marks[size_t(Cell)] = 1;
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
