// The game itself, started headless over a program folder of its own and played through its
// own input and commands. The frames it composes are measured: pieces that read apart on a
// solved board and in the hand, and windows that leave nothing cut under them. When asked,
// the frames are saved as pictures.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "archive/helpers.h"
#include "gamecheck.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

namespace fs = std::filesystem;

// Lowest contrast ratios that pass: for the line between two placed pieces against both fills, and
// for the rim of a held piece against what lies outside it.
constexpr double MinBorderContrast = 3.0;
constexpr double MinOutlineContrast = 3.0;
constexpr double MinFillDistance = 20.0;  // CIE76 between two touching pieces of other families
// Pixels by which the held piece is carried from where it was taken, about 23 in a straight line,
// so that its rim no longer lies on the borders of its old place.
constexpr int HeldShiftX = 19, HeldShiftY = 13;

struct TRgb {
    uint8_t R = 0, G = 0, B = 0;
};

// A composed frame read back from "MemorySurface".
struct TShot {
    int32_t W = 0, H = 0;
    // Row by row from the top, W pixels to a row.
    std::vector<TRgb> Px;

    // Coordinates outside the frame are clamped to its nearest edge pixel, so samples beside a
    // border or rim may fall outside it. The frame must be at least one pixel wide and high.
    const TRgb& At(int32_t X, int32_t Y) const {
        return Px[size_t(std::clamp(Y, 0, H - 1)) * size_t(W) + size_t(std::clamp(X, 0, W - 1))];
    }
    // Takes the nearest pixel without blending neighbours, so a thin line keeps its full contrast.
    double Lum(double X, double Y) const {
        const TRgb& P = At(int32_t(std::lround(X)), int32_t(std::lround(Y)));
        return Luminance(P.R, P.G, P.B);
    }
};

// Has the game render the frame and copies it out at once. The copy stays as it was while the game
// goes on, so a solved board can still be measured after later changes to the form.
TShot Compose(TDDForm& F) {
    F.RenderFrame();
    const TSurface& S = F.SurfEngine.Surfaces[size_t(F.SurfEngine.IndexOfSurface("MemorySurface"))];
    TShot Shot{S.Width, S.Height, {}};
    Shot.Px.resize(size_t(S.Width) * size_t(S.Height));
    const int32_t Bytes = S.Surface->BitCount() / 8;
    for (int32_t y = 0; y < S.Height; ++y) {
        const uint8_t* P = S.Surface->Pixels() + y * S.Surface->Pitch();
        for (int32_t x = 0; x < S.Width; ++x, P += Bytes) {
            TRgb& Out = Shot.Px[size_t(y) * size_t(S.Width) + size_t(x)];
            if (Bytes == 2) {
                // A 16-bit pixel is low byte first, with 5 bits of red, 6 of green and 5 of blue.
                // Each is scaled to 0 to 255: a red of 31 gives 31 * 255 / 31 = 255, a green of 32
                // gives 32 * 255 / 63 = 129.
                const uint16_t V = uint16_t(P[0] | P[1] << 8);
                Out = {uint8_t((V >> 11) * 255 / 31), uint8_t(((V >> 5) & 63) * 255 / 63),
                       uint8_t((V & 31) * 255 / 31)};
            } else {
                Out = {P[2], P[1], P[0]};
            }
        }
    }
    return Shot;
}

void SaveShot(TReport& Report, const TShot& Shot, const std::string& Folder,
              const std::string& Name) {
    // An empty folder name means that no pictures were asked for.
    if (Folder.empty()) return;
    TImageRows Rows;
    Rows.Width = Shot.W;
    Rows.Height = Shot.H;
    Rows.ColorType = 2;
    for (const TRgb& P : Shot.Px) Rows.Bgr.insert(Rows.Bgr.end(), {P.B, P.G, P.R});
    const std::vector<uint8_t> Png = WritePNG(Rows);
    std::ofstream Out(fs::path(Folder) / (Name + ".png"), std::ios::binary);
    Out.write(reinterpret_cast<const char*>(Png.data()), std::streamsize(Png.size()));
    if (!Out) Report.Fail(Folder, "cannot write the picture " + Name);
}

// ---- geometry of the pieces on screen

struct TPt {
    double X = 0, Y = 0;
};

struct TEdge {
    TPt A, B;
    TPt Inward;  // unit normal towards the polygon's inside
};

// One polygon for each cell of the piece, in frame coordinates: the type's vertices are relative
// to the piece, so its present position is added. A piece that is being carried is therefore
// measured where it is now.
std::vector<std::vector<TPt>> PiecePolygons(const TDDForm& F, int32_t Piece) {
    const TFishka& P = F.Fishkas[size_t(Piece)];
    const TFishkaType& T = F.FishkaTypeOf(P.Type);
    std::vector<std::vector<TPt>> Out;
    for (int32_t p = 0; p < T.Count && size_t(p) < T.Polygons.size(); ++p) {
        const TFishkaPolygon& Poly = T.Polygons[size_t(p)];
        std::vector<TPt> V;
        for (int k = 0; k < Poly.VertexCount; ++k)
            V.push_back({double(P.X + Poly.Vertices[size_t(k)].X),
                         double(P.Y + Poly.Vertices[size_t(k)].Y)});
        Out.push_back(V);
    }
    return Out;
}

// The normal is the edge turned by a right angle, then flipped if it points away from the mean of
// the corners, so the winding of the polygon does not matter. For the edge (0,0) to (10,0) it
// starts as (0,1); with the centre at (5,5) it stays, with the centre at (5,-5) it becomes (0,-1).
// This holds for convex cells.
std::vector<TEdge> Edges(const std::vector<TPt>& V) {
    TPt C;
    for (const TPt& P : V) C = {C.X + P.X / double(V.size()), C.Y + P.Y / double(V.size())};
    std::vector<TEdge> Out;
    for (size_t k = 0; k < V.size(); ++k) {
        const TPt A = V[k], B = V[(k + 1) % V.size()];
        const double L = std::hypot(B.X - A.X, B.Y - A.Y);
        // Corners that coincide would give a length of 0 and a division by it below.
        if (L < 1) continue;
        TPt N{-(B.Y - A.Y) / L, (B.X - A.X) / L};
        const TPt M{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
        if ((C.X - M.X) * N.X + (C.Y - M.Y) * N.Y < 0) N = {-N.X, -N.Y};
        Out.push_back({A, B, N});
    }
    return Out;
}

// Corners of neighbouring pieces may differ by rounding: a difference of 1 in either direction
// still matches, one of 2 does not.
bool Near(TPt A, TPt B) { return std::abs(A.X - B.X) <= 1.5 && std::abs(A.Y - B.Y) <= 1.5; }
// Both directions are tried, because two cells with the same winding run along their common side
// in opposite directions.
bool SameEdge(const TEdge& E, const TEdge& G) {
    return (Near(E.A, G.B) && Near(E.B, G.A)) || (Near(E.A, G.A) && Near(E.B, G.B));
}

// Points along an edge, every two pixels, leaving its ends (where other edges meet) out.
std::vector<TPt> Samples(const TEdge& E, double Margin) {
    const double L = std::hypot(E.B.X - E.A.X, E.B.Y - E.A.Y);
    std::vector<TPt> Out;
    // With a length of 20 and a margin of 6 the points lie at 6, 8, 10, 12 and 14. An edge shorter
    // than twice the margin gives no points, and callers must allow for that.
    for (double s = Margin; s <= L - Margin; s += 2)
        Out.push_back({E.A.X + (E.B.X - E.A.X) * s / L, E.A.Y + (E.B.Y - E.A.Y) * s / L});
    return Out;
}

// The colour a piece shows: the median of its pixels five or more pixels inside its cells.
TRgb FillOf(const TShot& Shot, const std::vector<std::vector<TPt>>& Cells) {
    // The three channels are collected and their medians taken separately, so the result may be a
    // colour that no single pixel has.
    std::vector<uint8_t> Ch[3];
    for (const auto& V : Cells) {
        const std::vector<TEdge> E = Edges(V);
        // The corners' bounding box limits the pixels that have to be tested against the edges.
        double X0 = 1e9, Y0 = 1e9, X1 = -1e9, Y1 = -1e9;
        for (const TPt& P : V) {
            X0 = std::min(X0, P.X), Y0 = std::min(Y0, P.Y);
            X1 = std::max(X1, P.X), Y1 = std::max(Y1, P.Y);
        }
        for (int32_t y = int32_t(Y0); y <= int32_t(Y1); ++y)
            for (int32_t x = int32_t(X0); x <= int32_t(X1); ++x) {
                bool Inside = true;
                // The normals have length 1, so each product is the distance in pixels from the
                // edge to the pixel's centre. In a square from 0 to 40, column 4 is 4.5 from the
                // left side and is left out, while column 5 is 5.5 from it and counts. This keeps
                // border lines and their soft edges out of the colour.
                for (const TEdge& G : E)
                    Inside = Inside &&
                             (x + 0.5 - G.A.X) * G.Inward.X + (y + 0.5 - G.A.Y) * G.Inward.Y >= 5;
                if (!Inside) continue;
                const TRgb& P = Shot.At(x, y);
                Ch[0].push_back(P.R), Ch[1].push_back(P.G), Ch[2].push_back(P.B);
            }
    }
    TRgb Out;
    uint8_t* Dst[3] = {&Out.R, &Out.G, &Out.B};
    for (int k = 0; k < 3; ++k) {
        // A piece with no pixel that deep inside its cells keeps 0 in this channel and so counts
        // as black.
        if (Ch[k].empty()) continue;
        std::nth_element(Ch[k].begin(), Ch[k].begin() + Ch[k].size() / 2, Ch[k].end());
        *Dst[k] = Ch[k][Ch[k].size() / 2];
    }
    return Out;
}

double LumOf(TRgb P) { return Luminance(P.R, P.G, P.B); }

// CIE76 distance of two sRGB colours.
double ColourDistance(TRgb P, TRgb Q) {
    // Converts to CIE L*a*b*. Dividing X by 0.9505 and Z by 1.089 relates them to the white point:
    // with r, g and b all 1, X, Y and Z each come to 1, which gives L 100 and a and b 0. Greys
    // thus differ in lightness alone.
    auto Lab = [](TRgb C) {
        const double r = Linear(C.R), g = Linear(C.G), b = Linear(C.B);
        const double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505;
        const double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        const double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089;
        // Near black the cube root is too steep, so a straight line replaces it. The two meet at
        // the limit, where both give about 0.207.
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
        return std::array<double, 3>{116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
    };
    const auto A = Lab(P), B = Lab(Q);
    return std::hypot(A[0] - B[0], A[1] - B[1], A[2] - B[2]);
}

// ---- the game, run

class TRunningGame {
public:
    // Builds the folders the game expects, copies both archives into them and starts the form
    // there, so saves and settings made during the run stay in the scratch folder. The folder must
    // be fresh: copy_file throws if the target already exists.
    TRunningGame(const std::string& GameArchive, const std::string& LevelArchive,
                 const fs::path& Scratch) {
        const fs::path Folder = Scratch / "program";
        for (const char* Sub : {"game", "levels", "saves", "config"})
            fs::create_directories(Folder / Sub);
        fs::copy_file(GameArchive, Folder / "game" / "GameFF.zxc");
        fs::copy_file(LevelArchive, Folder / "levels" / "TriSqrFF.zxc");
        // No screen, no sound and none of the player's own settings.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The driver names must be in the environment before the form is created, because SDL
        // looks them up when it starts video and audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CONFIG_HOME", (Folder / "config").c_str(), 1);
        Form.ProgramFolder = Folder.string() + "/";
        Form.Application.CreateForm(Form);
        Form.Application.RunPasses(2, 0);
    }
    TDDForm Form;
};

// Removes what would disturb a measurement. The effects and the pieces' marks are cleared
// together, so that no piece stays marked as under an effect that is no longer in the list.
void Quiet(TDDForm& F) {
    F.SurfEngine.Effects.clear();
    for (TFishka& P : F.Fishkas) P.UnderEffect = 0;
    F.HoverFishka = -1;
}

// Goes straight to a screen whatever was open before. The state is set before the window and the
// background, which depend on it, and Quiet comes last to remove effects started on the way.
void ToScreen(TDDForm& F, uint8_t State, const std::string& Window) {
    F.Interface.WindowStack.clear();
    F.Interface.CurrentWindow = -1;
    F.Game.State = State;
    F.ShowInterfaceWindow(Window, -1);
    F.DrawStateBackground();
    Quiet(F);
}

// The pointer is moved first, as with a real mouse, so the press finds the game's hover state
// already at this point. The button is released at the same spot, which makes it a click and not a
// drag.
void Click(TDDForm& F, int32_t X, int32_t Y) {
    F.FormMouseMove(nullptr, {}, X, Y);
    F.FormMouseDown(nullptr, mbLeft, {}, X, Y);
    F.FormMouseUp(nullptr, mbLeft, {}, X, Y);
}

// A card picked on the map as the player picks it; solved, its board is laid as the game's
// own solution lays it.
bool StartLevel(TDDForm& F, int32_t Card, bool Solved) {
    ToScreen(F, 1, "LevelMapWindow");
    F.ShowHowToPlay = false;
    // A card the player has not reached yet is opened too, so that each level can be checked. The
    // test keeps it from being listed twice.
    if (!IntInArray(Card, F.Game.Accessible)) F.Game.Accessible.push_back(Card);
    const TRect& R = F.Game.Cards[size_t(Card)].Rect;
    Click(F, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    // State 2 is a level in play. Any other state here means that the click did not open the
    // level.
    if (F.Game.State != 2) return false;
    F.HeldFishka = -1;
    if (!Solved) {
        // Parks the pointer at one fixed place, so the frames do not depend on where the card was
        // clicked. Quiet then clears the hover this move may have set.
        F.FormMouseMove(nullptr, {}, 700, 590);
        Quiet(F);
        return true;
    }
    // A new solution draws its rules anew, and their count may differ from the level
    // start's: the rule bars are hinted for these, as the level start hints its own.
    F.Fishkas.clear();
    F.GenerateSolution();
    F.SetRuleHints();
    F.CheckBonusRules();
    // The scene that clicks "FinishLevel" is run on a board solved here and needs this button.
    if (F.IsLevelFilled()) F.ShowFinishLevelButton();
    F.FormMouseMove(nullptr, {}, 700, 590);
    Quiet(F);
    // False tells the caller that the solution left the board unfilled. An unsolved start has
    // returned true above without this test.
    return F.IsLevelFilled();
}

// WorstBorder is a share from 0 to 1 and NearestFills a colour distance. Both start at 1e9, which
// means that nothing has been measured yet and lets the first value replace it. DarkBorders and
// LikeFills count pairs of pieces, not single points.
struct TPieceFigures {
    int Pairs = 0, DarkBorders = 0, LikeFills = 0;
    double WorstBorder = 1e9, NearestFills = 1e9;
    std::string Worst;
};

// Every two placed pieces that touch: the line between them stands apart from both fills,
// and pieces of other families differ in fill.
void MeasureSolvedBoard(const TDDForm& F, const TShot& Shot, TPieceFigures& Out) {
    const size_t N = F.Fishkas.size();
    std::vector<std::vector<std::vector<TPt>>> Cells(N);
    std::vector<TRgb> Fill(N);
    // Cells and fills are worked out once for each piece, since the loops below use them again for
    // each partner.
    for (size_t i = 0; i < N; ++i) {
        Cells[i] = PiecePolygons(F, int32_t(i));
        Fill[i] = FillOf(Shot, Cells[i]);
    }
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j) {
            // State 1 marks a placed piece; others have no border on the board to measure.
            if (F.Fishkas[i].State != 1 || F.Fishkas[j].State != 1) continue;
            int Passed = 0, Total = 0;
            for (const auto& Vi : Cells[i])
                for (const TEdge& E : Edges(Vi))
                    for (const auto& Vj : Cells[j])
                        for (const TEdge& G : Edges(Vj)) {
                            if (!SameEdge(E, G)) continue;
                            for (const TPt& P : Samples(E, 6)) {
                                // Walks across the border from 3 pixels on one side to 3 on the
                                // other, as the line may not lie exactly on the common edge. Each
                                // step counts with the weaker of its two contrasts, and the best
                                // step is kept. A line at 4.0 against one fill and 2.5 against the
                                // other counts as 2.5 and fails the 3.0.
                                double Best = 0;
                                for (double s = -3; s <= 3; s += 1) {
                                    const double L =
                                        Shot.Lum(P.X + E.Inward.X * s, P.Y + E.Inward.Y * s);
                                    Best =
                                        std::max(Best, std::min(ContrastRatio(L, LumOf(Fill[i])),
                                                                ContrastRatio(L, LumOf(Fill[j]))));
                                }
                                ++Total;
                                Passed += Best >= MinBorderContrast;
                            }
                        }
            // No common edge long enough to sample: the two do not count as touching.
            if (Total == 0) continue;
            ++Out.Pairs;
            const double Share = double(Passed) / Total;
            // Some points may fail where the picture is uneven: with 20 points, 18 passes make
            // 0.90 and are accepted, 16 make 0.80 and count as a dark border.
            if (Share < 0.85) ++Out.DarkBorders;
            Out.WorstBorder = std::min(Out.WorstBorder, Share);
            const int32_t Ti = F.Fishkas[i].Type, Tj = F.Fishkas[j].Type;
            // Turned forms of one piece may share their colour. They are left out of the fill
            // comparison, but their border has already been counted above.
            if (F.IsRotationOf(Ti, Tj) || F.IsRotationOf(Tj, Ti)) continue;
            const double D = ColourDistance(Fill[i], Fill[j]);
            if (D < Out.NearestFills) {
                Out.NearestFills = D;
                Out.Worst = F.FishkaTypeOf(Ti).Name + " and " + F.FishkaTypeOf(Tj).Name;
            }
            Out.LikeFills += D < MinFillDistance;
        }
}

// The piece with the most neighbours, taken by a click and carried a little off its place.
int32_t TakeAPiece(TDDForm& F) {
    int32_t Best = -1, Most = -1;
    for (size_t i = 0; i < F.Fishkas.size(); ++i) {
        // Pieces of a single cell are passed over, so the held piece has inner edges as well as a
        // rim.
        if (F.FishkaTypeOf(F.Fishkas[i].Type).Count < 2) continue;
        int Count = 0;
        for (size_t j = 0; j < F.Fishkas.size(); ++j)
            Count += i != j && F.FishkasAdjacent(int32_t(i), int32_t(j));
        // The first of several equals wins, which makes the choice repeatable for a given board.
        // Most starts at -1, so a piece without neighbours can still be taken.
        if (Count > Most) Most = Count, Best = int32_t(i);
    }
    if (Best < 0) return -1;
    TPoint C;
    F.GetFishkaCenter(Best, C);
    // GetFishkaCenter gives the centre relative to the piece, so the piece's position is added.
    // The point is worked out before the click, because the piece moves afterwards.
    const int32_t X = F.Fishkas[size_t(Best)].X + C.X, Y = F.Fishkas[size_t(Best)].Y + C.Y;
    Click(F, X, Y);
    F.FormMouseMove(nullptr, {}, X + HeldShiftX, Y + HeldShiftY);
    Quiet(F);
    // The click may have taken another piece or none; either way the caller gets -1.
    return F.HeldFishka == Best ? Best : -1;
}

// The share of the held piece's rim that stands apart from what lies just outside it.
double HeldOutlineShare(const TDDForm& F, const TShot& Shot, int32_t Held) {
    const auto Cells = PiecePolygons(F, Held);
    int Passed = 0, Total = 0;
    for (size_t c = 0; c < Cells.size(); ++c)
        for (const TEdge& E : Edges(Cells[c])) {
            bool Inner = false;
            // An edge shared with another cell of the same piece lies inside it and is not part of
            // the rim.
            for (size_t d = 0; d < Cells.size() && !Inner; ++d)
                if (d != c)
                    for (const TEdge& G : Edges(Cells[d])) Inner = Inner || SameEdge(E, G);
            if (Inner) continue;
            for (const TPt& P : Samples(E, 4)) {
                // The minus sign leads outwards: this is the brightness 2.5 pixels outside the
                // rim. It is compared below with the four pixels from 1 to 4 inside, and the best
                // contrast counts, so the outline may lie at any of these depths.
                const double Under = Shot.Lum(P.X - E.Inward.X * 2.5, P.Y - E.Inward.Y * 2.5);
                double Best = 0;
                for (double d = 1; d <= 4; d += 1)
                    Best = std::max(
                        Best,
                        ContrastRatio(Shot.Lum(P.X + E.Inward.X * d, P.Y + E.Inward.Y * d), Under));
                ++Total;
                Passed += Best >= MinOutlineContrast;
            }
        }
    // Without a single sample the rim counts as passed, which also avoids a division by zero.
    return Total == 0 ? 1.0 : double(Passed) / Total;
}

// Solves each level in turn, measures the board, then takes a piece from that same board and
// measures its rim. The order matters: the solved frame must be composed before TakeAPiece carries
// a piece away. A level that fails to start or to give up a piece is reported and the rest go on.
void CheckPieces(TReport& Report, TDDForm& F, const std::string& Folder) {
    TPieceFigures All;
    double WorstHeld = 1;
    std::string WorstHeldLevel;
    for (size_t Card = 0; Card < F.Game.Cards.size(); ++Card) {
        const std::string Name = F.Game.Cards[Card].FileName;
        if (!StartLevel(F, int32_t(Card), true)) {
            Report.Fail(Name, "the game's own solution does not fill the board");
            continue;
        }
        for (size_t r = 0; r < F.Level.Rules.size(); ++r) {
            // Bars are numbered from 1 and rules from 0, so "RuleBar1" belongs to Rules[0].
            const int Bar = F.Interface.IndexOfButton("RuleBar" + std::to_string(r + 1));
            if (Bar < 0 || F.Interface.Buttons[size_t(Bar)].Hint.empty())
                Report.Fail(Name,
                            "rule " + std::to_string(r + 1) + " has no caption bar to hint it");
        }
        const TShot Solved = Compose(F);
        // Only the third card, index 2, is saved as a picture; the others are just measured.
        if (Card == 2) SaveShot(Report, Solved, Folder, "SolvedBoard");
        TPieceFigures Level;
        MeasureSolvedBoard(F, Solved, Level);
        if (Level.DarkBorders > 0)
            Report.Fail(Name, std::to_string(Level.DarkBorders) + " of " +
                                  std::to_string(Level.Pairs) +
                                  " borders between placed pieces are not 3:1 against both fills");
        if (Level.LikeFills > 0)
            Report.Fail(Name, std::to_string(Level.LikeFills) +
                                  " touching pieces of other families look alike (closest: " +
                                  Level.Worst + ")");
        // The totals serve the summary line at the end. Faults are reported per level, so their
        // counts are not added up here.
        All.Pairs += Level.Pairs;
        All.WorstBorder = std::min(All.WorstBorder, Level.WorstBorder);
        if (Level.NearestFills < All.NearestFills) {
            All.NearestFills = Level.NearestFills;
            All.Worst = Name + ": " + Level.Worst;
        }
        const int32_t Held = TakeAPiece(F);
        if (Held < 0) {
            Report.Fail(Name, "no piece could be taken from the solved board");
            continue;
        }
        const TShot InHand = Compose(F);
        if (Card == 2) SaveShot(Report, InHand, Folder, "HeldPiece");
        const double Share = HeldOutlineShare(F, InHand, Held);
        // Remembers the lowest share and its level even when it passes, so the summary shows how
        // near the levels come to the limit.
        if (Share < WorstHeld) WorstHeld = Share, WorstHeldLevel = Name;
        if (Share < 0.9)
            Report.Fail(Name, "the held piece's rim stands 3:1 from what lies under it on only " +
                                  std::to_string(int(Share * 100)) + "% of its length");
    }
    std::printf(
        "pieces: %d touching pairs; worst border share %.2f; closest fills %.1f (%s); worst held "
        "rim share %.2f (%s)\n",
        All.Pairs, All.WorstBorder, All.NearestFills, All.Worst.c_str(), WorstHeld,
        WorstHeldLevel.c_str());
}

// ---- windows over the screens they open on

struct TWindowScene {
    const char* Screen;  // "start", "map" or "level"
    // Names of controls, run in order. The window opened by the last one is measured; those before
    // it lead there.
    std::vector<const char*> Clicks;
};

// Scenes with two names check a window opened from another window. A scene whose last control
// opens nothing is reported as a fault, so a renamed control shows up here.
const TWindowScene WindowScenes[] = {
    {"start", {"SMLoadGame"}},
    {"start", {"SMOptions"}},
    {"start", {"SMOptions", "WindowGOSelectLanguage"}},
    {"start", {"SMHelp"}},
    {"start", {"HighScores"}},
    {"start", {"HighScores", "ClearHighScores"}},
    {"map", {"LevelMapMenu"}},
    {"map", {"LevelMapMenu", "LMSaveGame"}},
    {"map", {"LevelMapMenu", "LMLoadGame"}},
    {"map", {"LevelMapMenu", "LMOptions"}},
    {"map", {"LevelMapMenu", "LMHelp"}},
    {"map", {"LevelMapMenu", "LMMainMenu"}},
    {"level", {"GameMenu"}},
    {"level", {"GameMenu", "GMLoadGame"}},
    {"level", {"GameMenu", "GMOptions"}},
    {"level", {"GameMenu", "GMHelp"}},
    {"level", {"GameMenu", "GMMainMenu"}},
    {"level", {"ExitToLevelMap"}},
    {"level", {"SaveGame"}},
    {"level", {"FinishLevel"}},
};

struct TItem {
    std::string What;
    // Right and Bottom belong to the box, as IsCut counts up to and including them.
    TRect Box;
};

// What the screen shows under the current window: every control and caption of the main
// screen and of the windows drawn behind it, their pictures, the rule lines and their
// pictures.
std::vector<TItem> ItemsUnderWindow(const TDDForm& F) {
    const TInterface& I = F.Interface;
    std::vector<int32_t> Shown;
    if (I.CurrentWindow >= 0) {
        // The window tells how many stacked windows are drawn behind it. They are taken from the
        // top of the stack: with three entries and a count of 2, entries 2 and 1 are shown and
        // entry 0 is not.
        const int32_t Back = I.Windows[size_t(I.CurrentWindow)].BackWindows;
        for (int32_t k = 0; k < Back && size_t(k) < I.WindowStack.size(); ++k)
            Shown.push_back(I.WindowStack[I.WindowStack.size() - 1 - size_t(k)]);
    }
    std::vector<TItem> Out;
    const bool Play = F.Game.State == 2 || F.Game.State == 3;
    for (size_t i = 0; i < I.Buttons.size(); ++i) {
        const TGButton& B = I.Buttons[i];
        if (B.State == -1) continue;
        // A control without a window belongs to the play screen and counts only in states 2 and 3.
        // The others count when their window is among those shown behind.
        if (B.Window == -1 ? !Play : !IntInArray(B.Window, Shown)) continue;
        // Controls on a tab that is not open are not drawn, but the bookmarks that switch tabs
        // stay visible.
        if (B.Tab != -1 && B.Tab != I.CurrentTab && B.Kind != bkBookmark) continue;
        Out.push_back({"control " + B.Name, F.ControlScreenRect(int32_t(i))});
    }
    for (const int32_t W : Shown) {
        const TWindow& Win = I.Windows[size_t(W)];
        const int s = F.SurfEngine.IndexOfSurface(Win.SurfName);
        if (s < 0) continue;
        const TSurface& S = F.SurfEngine.Surfaces[size_t(s)];
        Out.push_back({"window " + Win.Name,
                       {Win.Rect.Left, Win.Rect.Top, Win.Rect.Left + S.Width - 1,
                        Win.Rect.Top + S.Height - 1}});
    }
    if (F.Game.State == 2 || F.Game.State == 3)
        for (size_t r = 0; r < F.Level.Rules.size(); ++r) {
            // The caption's box is as wide as its text when drawn, so it changes with the
            // language, and a window may cut a caption in one language and not in another.
            const TPoint At = F.RulePanelLine(int(r));
            const std::string& Caption = F.Level.Rules[r].Caption;
            Out.push_back({"rule caption '" + Caption + "'",
                           {At.X + 12, At.Y,
                            At.X + 12 + DrawnWidth(F.SurfEngine, "azbuka", Caption), At.Y + 14}});
            Out.push_back({"rule pictures " + std::to_string(r + 1),
                           {At.X, At.Y + 20, At.X + 120, At.Y + 60}});
        }
    return Out;
}

// How much of each frame pixel the window's own picture covers, 0 to 255.
std::vector<uint8_t> Cover(const TDDForm& F, int32_t Window, int32_t W, int32_t H) {
    // Starts with no coverage. If the window's picture cannot be found it stays so, and IsCut then
    // finds nothing hidden.
    std::vector<uint8_t> Out(size_t(W) * size_t(H), 0);
    const TWindow& Win = F.Interface.Windows[size_t(Window)];
    const int s = F.SurfEngine.IndexOfSurface(Win.SurfName);
    if (s < 0) return Out;
    const TSurface& S = F.SurfEngine.Surfaces[size_t(s)];
    for (int32_t y = 0; y < S.Height; ++y)
        for (int32_t x = 0; x < S.Width; ++x) {
            const int32_t X = Win.Rect.Left + x, Y = Win.Rect.Top + y;
            // A window may reach beyond the frame; those pixels have no place in the result.
            if (X < 0 || Y < 0 || X >= W || Y >= H) continue;
            Out[size_t(Y) * size_t(W) + size_t(X)] = CoverageAt(S, x, y);
        }
    return Out;
}

// Cut: the window's picture hides part of an item and leaves a part of it in clear view,
// where the frame shows something.
bool IsCut(const TShot& Over, const std::vector<uint8_t>& Covered, const TRect& R) {
    int Hidden = 0, Clear = 0, All = 0;
    // The box is clipped to the frame, so All counts its visible pixels, not its full area.
    for (int32_t y = std::max(0, R.Top); y <= std::min(Over.H - 1, R.Bottom); ++y)
        for (int32_t x = std::max(0, R.Left); x <= std::min(Over.W - 1, R.Right); ++x) {
            ++All;
            const uint8_t C = Covered[size_t(y) * size_t(Over.W) + size_t(x)];
            // From 250 up a pixel counts as hidden and below 60 as clear, if the frame is not
            // nearly black there. Values between, as in a soft edge or shadow, count as neither,
            // so a shadow alone does not make a cut.
            if (C >= 250)
                ++Hidden;
            else if (C < 60 && LumOf(Over.At(x, y)) > 0.02)
                ++Clear;
        }
    // Both parts must be present, so an item wholly hidden or wholly in view is no fault. A box of
    // 100 by 20 has 2000 pixels and needs 80 hidden and 250 clear. The floor of 12 keeps a few
    // stray pixels of a small item from counting.
    return Hidden >= std::max(12, All / 25) && Clear >= std::max(12, All / 8);
}

// A name other than "start" and "map" leads to a solved level, which makes the finish button
// available to its scene.
void GoTo(TDDForm& F, const std::string& Screen, int32_t Card) {
    if (Screen == "start")
        ToScreen(F, 0, "StartMenuWindow");
    else if (Screen == "map")
        ToScreen(F, 1, "LevelMapWindow");
    else
        StartLevel(F, Card, true);
}

void CheckWindowScenes(TReport& Report, TDDForm& F, const std::string& Language,
                       const std::string& Folder) {
    constexpr int32_t Card = 2;
    // The scenes use the third card, so with fewer than three cards no window is checked.
    if (F.Game.Cards.size() <= size_t(Card)) return;
    // The map with its cards and a level in play with its pieces and rules, as a player sees
    // them in this language.
    GoTo(F, "map", Card);
    SaveShot(Report, Compose(F), Folder, Language + "-LevelMap");
    // Unsolved, so this picture shows the pieces as the level deals them out.
    StartLevel(F, Card, false);
    SaveShot(Report, Compose(F), Folder, Language + "-PlayScreen");
    for (const TWindowScene& S : WindowScenes) {
        // Each scene starts afresh from its screen, so windows left open by the one before do not
        // count.
        GoTo(F, S.Screen, Card);
        std::string Name = Language + "-" + S.Screen;
        // Runs all clicks but the last. Written as k + 1 < size, because size - 1 would wrap round
        // on an empty list.
        for (size_t k = 0; k + 1 < S.Clicks.size(); ++k) {
            F.RunControlCommand(S.Clicks[k]);
            Name += std::string("-") + S.Clicks[k];
        }
        Quiet(F);
        // Taken after the leading clicks and before the last, so an unchanged window below means
        // that the last control opened nothing.
        const int32_t Before = F.Interface.CurrentWindow;
        F.RunControlCommand(S.Clicks.back());
        Name += std::string("-") + S.Clicks.back();
        Quiet(F);
        const int32_t Now = F.Interface.CurrentWindow;
        if (Now < 0 || Now == Before) {
            Report.Fail("interface.dat", Name + ": no window opened");
            continue;
        }
        const TShot Over = Compose(F);
        SaveShot(Report, Over, Folder, Name);
        const std::string Window = F.Interface.Windows[size_t(Now)].Name;
        // Cover must have the frame's own size, because IsCut looks up both with the same index.
        const std::vector<uint8_t> Covered = Cover(F, Now, Over.W, Over.H);
        for (const TItem& It : ItemsUnderWindow(F))
            if (IsCut(Over, Covered, It.Box))
                Report.Fail("interface.dat", Language + ": window " + Window + " over the " +
                                                 S.Screen + " cuts " + It.What);
    }
}

}  // namespace

// Runs the game in a scratch folder of its own and reports what it finds. An exception ends the
// remaining checks and becomes one fault in the report, so it does not reach main.
void CheckScreens(TReport& Report, const std::string& GameArchive, const std::string& LevelArchive,
                  const std::string& Folder) {
    const fs::path Scratch =
        fs::temp_directory_path() / ("quillora-check-screens-" + std::to_string(getpid()));
    // A folder left by an earlier run with the same process number would make the copying of the
    // archives fail.
    fs::remove_all(Scratch);
    fs::create_directories(Scratch);
    if (!Folder.empty()) fs::create_directories(Folder);
    try {
        // The game lives inside the try block, so it is destroyed before its folder is removed at
        // the end, after an exception as well.
        TRunningGame Game(GameArchive, LevelArchive, Scratch);
        TDDForm& F = Game.Form;
        if (!F.CanCompose()) throw Exception("the game does not come up to its start menu");
        F.Settings.ShowHintHelp = false;
        F.SurfEngine.LayerCacheEnabled = false;
        // The pieces are measured once, in the language the game starts with. The windows follow
        // in each language, because the length of the captions decides what is cut.
        CheckPieces(Report, F, Folder);
        for (const std::string Language : {"enu", "deu"}) {
            F.LoadLanguage(Language + ".lng");
            CheckWindowScenes(Report, F, Language, Folder);
        }
    } catch (const std::exception& E) {
        // The game's own errors and the scratch folder's alike.
        Report.Fail("GameFF.zxc", std::string("screens: ") + E.what());
    }
    fs::remove_all(Scratch);
}
