// The level map: which cards open, gold cards, the totals of a game, and the cards drawn.
#include <algorithm>
#include <string>
#include <vector>

#include "shell/dd_form.h"

namespace {

// Candidates drawn for one gold card before the map is taken as full: with at most 256
// cards a card that can take gold is missed by that many draws only by a vanishing chance.
constexpr int GoldCardDraws = 20000;

const uint32_t White = 0xFFFFFF;
constexpr uint8_t HighlightWeight = 180;

bool Contains(const TIntegers& List, int32_t Value) {
    return std::find(List.begin(), List.end(), Value) != List.end();
}

// Left, right, up, down, as far as the map reaches.
std::vector<int32_t> GridNeighbours(const TGame& G, int32_t i) {
    const int32_t W = G.MapWidth, H = G.MapHeight;
    std::vector<int32_t> N;
    if (W == 0) return N;
    if ((i + 1) % W != 1) N.push_back(i - 1);
    if ((i + 1) % W != 0) N.push_back(i + 1);
    if (i >= W) N.push_back(i - W);
    if (i < (H - 1) * W) N.push_back(i + W);
    // A map with fewer cards than its grid has no card for the missing places.
    std::erase_if(N, [&](int32_t n) { return n < 0 || size_t(n) >= G.Cards.size(); });
    return N;
}

bool IsGold(const TGame& G, int32_t i) {
    return i >= 0 && size_t(i) < G.Cards.size() && G.Cards[size_t(i)].RangCheck > 0;
}

// Gold cards keep a distance from the open cards and from each other.
bool GoldCandidateRejected(const TGame& G, int32_t b) {
    const int32_t W = G.MapWidth, H = G.MapHeight, N = int32_t(G.Cards.size());
    const TIntegers& A = G.Accessible;
    return IsGold(G, b) || Contains(A, b) || Contains(A, b - 1) || Contains(A, b + 1) ||
           Contains(A, b - W) || Contains(A, b + W) || (b > 0 && IsGold(G, b - 1)) ||
           (b < N - 1 && IsGold(G, b + 1)) || (b >= W && IsGold(G, b - W)) ||
           (b < (H - 1) * W - 1 && IsGold(G, b + W)) || (b > W && IsGold(G, b - W - 1)) ||
           (b >= W && (b + 1) % W != 0 && IsGold(G, b - W + 1)) ||
           (b + 1 < (H - 1) * W && IsGold(G, b + W - 1)) ||
           (b + 1 < (H - 1) * W && IsGold(G, b + W + 1));
}

// Rounds halves to the even neighbour.
uint8_t AverageOf(int32_t Sum, int32_t Count) {
    int32_t Q = Sum / Count;
    const int32_t Twice = 2 * (Sum % Count);
    if (Twice > Count || (Twice == Count && Q % 2 != 0)) ++Q;
    return uint8_t(Q);
}

}  // namespace

void TDDForm::UpdateAccessibleLevels() {
    TIntegers& A = Game.Accessible;
    for (size_t i = 0; i < Game.Cards.size(); ++i) {
        if (Game.Cards[i].State != csPassed) continue;
        for (int32_t n : GridNeighbours(Game, int32_t(i)))
            if (!Contains(A, n)) A.push_back(n);
    }

    for (size_t k = 0; k < A.size();) {
        const int32_t c = A[k];
        const TLevelCard* Card =
            c >= 0 && size_t(c) < Game.Cards.size() ? &Game.Cards[size_t(c)] : nullptr;
        bool Blocked = false;
        if (Card && Card->RangCheck > 0 && Card->State != csPassed)
            for (int32_t n : GridNeighbours(Game, c))
                if (Game.Cards[size_t(n)].Rang < Card->RangCheck) Blocked = true;
        if (Blocked)
            A.erase(A.begin() + ptrdiff_t(k));
        else
            ++k;
    }

    if (A.empty())
        for (size_t i = 0; i < Game.Cards.size(); ++i)
            if (Game.Cards[i].RangCheck == 0) {
                A.push_back(int32_t(i));
                break;
            }

    for (int32_t c : A)
        if (c >= 0 && size_t(c) < Game.Cards.size() && Game.Cards[size_t(c)].State != csPassed)
            StartCardCursor(Game.Cards[size_t(c)].Rect.Left, Game.Cards[size_t(c)].Rect.Top);
}

// Once a gold card finds no place, none of the later ones can (gold only adds to what is
// rejected), so the placement ends there and the game goes on with fewer gold cards.
void TDDForm::PlaceGoldRocks() {
    const int32_t N = int32_t(Game.Cards.size());
    if (N < 2 || Game.MapWidth == 0) return;
    for (int g = 0; g < Game.GoldRocks; ++g) {
        bool Placed = false;
        for (int Draw = 0; Draw < GoldCardDraws && !Placed; ++Draw) {
            const int32_t b = Rnd.Random(N - 1);
            if (GoldCandidateRejected(Game, b)) continue;
            Game.Cards[size_t(b)].RangCheck = 3;
            Placed = true;
        }
        if (!Placed) return;
    }
}

int32_t TDDForm::ComputeGameTotals() {
    Game.TotalScore = 0;
    int32_t RankSum = 0, Passed = 0;
    for (size_t i = 0; i < Game.Cards.size(); ++i) {
        const TLevelCard& C = Game.Cards[i];
        if (C.State != csPassed) continue;
        ++Passed;
        if (int32_t(i) == Game.CurrentLevel) continue;
        Game.TotalScore += C.Score;
        RankSum += C.Rang;
    }
    const bool AllPassed = size_t(Passed) == Game.Cards.size();
    if (AllPassed && Game.CurrentLevel >= 0 && size_t(Game.CurrentLevel) < Game.Cards.size()) {
        Game.TotalScore += Game.Cards[size_t(Game.CurrentLevel)].Score;
        RankSum += Game.Cards[size_t(Game.CurrentLevel)].Rang;
    }
    // The average is taken in both cases: the finished game's entry needs it too.
    Game.AverageRank = Passed == 0 ? 0 : AverageOf(RankSum, Passed);
    return AllPassed ? 1 : -1;
}

bool TDDForm::MapCompleted() const {
    return std::all_of(Game.Cards.begin(), Game.Cards.end(),
                       [](const TLevelCard& C) { return C.State == csPassed; });
}

void TDDForm::DrawLevelCards(uint8_t Mode, const std::string& Target) {
    const bool Stacked = !Interface.WindowStack.empty();
    for (size_t i = 0; i < Game.Cards.size(); ++i) {
        const TLevelCard& C = Game.Cards[i];
        const bool Open = Contains(Game.Accessible, int32_t(i));
        const bool Hovered = Open && !Stacked && PointInRect(C.Rect, {MouseX, MouseY});
        if (Mode != 255 && !Hovered) continue;
        const bool Lit = Mode == 1 && Hovered;
        const uint32_t Tint = Lit ? White : 0;
        const uint8_t Weight = Lit ? HighlightWeight : 0;
        auto Picture = [&](size_t Image) {
            SurfEngine.DrawAlpha(Game.RockImages[Image], Target, C.Rect.Left, C.Rect.Top, 255,
                                 nullptr, Tint, Weight);
        };
        if (C.State == csPassed) {
            Picture(2);
            SurfEngine.DrawText(std::to_string(C.Rang), "azbuka", Target, C.Rect.Right - 20,
                                C.Rect.Top + 10, 255, 0, 0);
        } else if (Open) {
            Picture(1);
            // A row of marks 10 pixels apart, centred on a card 70 pixels wide.
            const int32_t n = C.Complexity;
            for (int32_t k = 1; k <= n; ++k)
                SurfEngine.DrawAlpha("LevelComplexity", Target,
                                     C.Rect.Left + (70 - (10 * (n - 1) + 24)) / 2 + 10 * (k - 1),
                                     C.Rect.Top + 15, 255, nullptr, 0, 0);
        } else {
            Picture(C.RangCheck > 0 ? 3 : 0);
        }
    }
}

// Only an effect this start made is moved: without a "CardCursor" type no other effect may
// be taken for the card's.
void TDDForm::StartCardCursor(int32_t X, int32_t Y) {
    const size_t Before = SurfEngine.Effects.size();
    StartEffect("CardCursor", "CardCursor", -1, -1);
    if (SurfEngine.Effects.size() > Before)
        SurfEngine.SetEffectPos(int32_t(SurfEngine.Effects.size()) - 1, X, Y, 0, 0);
}
