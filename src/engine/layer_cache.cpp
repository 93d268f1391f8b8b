// A frame is a list of drawing calls: the still layer (background, windows, board, rule
// panel) and what goes over it. Where this frame's calls are last frame's, its pixels are
// last frame's; so only the parts of the frame some changed call touches, now or last time,
// are composed again, and the rest of the layer is not even copied back.
#include <algorithm>
#include <cstring>

#include "engine/surf_engine.h"

namespace {

// Past this many the changed rectangles are merged further: each costs a pass over the calls.
constexpr size_t MaxChangedRects = 24;
// Changed runs of calls longer than this on both sides are not matched call by call.
constexpr size_t MaxMatchedRun = 96;
// The changed part of a frame is gathered in slabs of rows, each with a few column spans.
constexpr int32_t SlabRows = 16;
// Columns between two spans of a slab that are composed rather than kept apart, and pixels
// a rectangle may gain by reaching down into the next slab: below these a rectangle more
// costs more than the pixels.
constexpr int32_t SpanGap = 24;
constexpr int64_t SlabSlack = 24 * SlabRows;
// The fewest rows of a band of a mask; a mask of fewer than two bands has none.
constexpr int32_t MinBandRows = 4;

// By owner, so that a shared pointer compared is not made a weak one first (two counts of
// references changed, with the decoder's threads about, locked).
template <typename TPointer>
bool SameSurface(const std::weak_ptr<IDirectDrawSurface7>& A, const TPointer& B) {
    return !A.owner_before(B) && !B.owner_before(A);
}

// What two calls are made with, the surface and the strings they draw from apart.
bool SameParameters(const TLayerCall& A, const TLayerCall& B) {
    return A.Kind == B.Kind && A.X == B.X && A.Y == B.Y && A.Opacity == B.Opacity &&
           A.HasRect == B.HasRect && (!A.HasRect || A.Rect == B.Rect) &&
           A.TintColor == B.TintColor && A.TintWeight == B.TintWeight && A.Flags == B.Flags;
}

bool IsEmpty(const TDDRect& R) { return R.right <= R.left || R.bottom <= R.top; }

int64_t AreaOfRect(const TDDRect& R) { return int64_t(R.right - R.left) * (R.bottom - R.top); }

TDDRect Union(const TDDRect& A, const TDDRect& B) {
    return {std::min(A.left, B.left), std::min(A.top, B.top), std::max(A.right, B.right),
            std::max(A.bottom, B.bottom)};
}

bool Overlap(const TDDRect& A, const TDDRect& B) {
    return A.left < B.right && B.left < A.right && A.top < B.bottom && B.top < A.bottom;
}

TDDRect Intersection(const TDDRect& A, const TDDRect& B) {
    return {std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
            std::min(A.bottom, B.bottom)};
}

// X, Y, W, H cut to the frame, in 64 bits so that no position wraps into view.
TDDRect FrameArea(int64_t X, int64_t Y, int64_t W, int64_t H, int32_t FrameW, int32_t FrameH) {
    TDDRect R{int32_t(std::clamp<int64_t>(X, 0, FrameW)),
              int32_t(std::clamp<int64_t>(Y, 0, FrameH)),
              int32_t(std::clamp<int64_t>(X + W, 0, FrameW)),
              int32_t(std::clamp<int64_t>(Y + H, 0, FrameH))};
    return IsEmpty(R) ? TDDRect{} : R;
}

// The rectangles on the frame a call may touch: its bands, or its area; of its bands, only
// those whose rows meet rows From to To - 1.
template <typename TEach>
void ForEachPart(const TLayerCall& Call, TEach Each, int64_t From = INT32_MIN,
                 int64_t To = INT32_MAX) {
    if (Call.BandCount == 0) {
        if (!IsEmpty(Call.Area)) Each(Call.Area);
        return;
    }
    const int64_t Rows = std::max(Call.BandRows, 1);
    const int64_t First = std::max<int64_t>(0, (From - Call.BandTop) / Rows);
    const int64_t End = To > Call.BandTop
                            ? std::min<int64_t>(Call.BandCount, (To - 1 - Call.BandTop) / Rows + 1)
                            : 0;
    for (int64_t k = First; k < End; ++k) {
        const int64_t Top = int64_t(Call.BandTop) + k * Call.BandRows;
        const TDDRect Part{Call.Area.left + Call.BandColumns[size_t(k)][0],
                           int32_t(std::max<int64_t>(Top, Call.Area.top)),
                           Call.Area.left + Call.BandColumns[size_t(k)][1],
                           int32_t(std::min<int64_t>(Top + Call.BandRows, Call.Area.bottom))};
        if (!IsEmpty(Part)) Each(Part);
    }
}

void AddPartsOf(std::vector<TDDRect>& Rects, const TLayerCall& Call) {
    ForEachPart(Call, [&](const TDDRect& R) { Rects.push_back(R); });
}

// Of the parts of a call, those that meet R.
template <typename TEach>
void ForEachPartIn(const TLayerCall& Call, const TDDRect& R, TEach Each) {
    if (!Overlap(Call.Area, R)) return;
    ForEachPart(
        Call,
        [&](const TDDRect& Part) {
            if (Overlap(Part, R)) Each(Part);
        },
        R.top, R.bottom);
}

bool Touches(const TLayerCall& Call, const TDDRect& R) {
    bool Touched = false;
    ForEachPartIn(Call, R, [&](const TDDRect&) { Touched = true; });
    return Touched;
}

const TMaskBands& MaskBandsOf(const TSurface& S) {
    TMaskBands& B = S.Bands;
    if (B.Mask == S.Alpha.data() && B.Size == S.Alpha.size() && B.Width == S.AlphaWidth) return B;
    B = {S.Alpha.data(), S.Alpha.size(), S.AlphaWidth, 0, {}};
    if (S.AlphaWidth <= 0) return B;
    const size_t Width = size_t(S.AlphaWidth), Rows = S.Alpha.size() / Width;
    if (Rows < size_t(2 * MinBandRows)) return B;
    B.Rows = int32_t(
        std::max<size_t>(MinBandRows, (Rows + TLayerCall::MaxBands - 1) / TLayerCall::MaxBands));
    for (size_t Top = 0; Top < Rows; Top += size_t(B.Rows)) {
        size_t First = Width, Last = 0;
        for (size_t y = Top; y < std::min(Rows, Top + size_t(B.Rows)); ++y) {
            const uint8_t* Row = S.Alpha.data() + y * Width;
            size_t x = 0;
            while (x < First && Row[x] == 0) ++x;
            First = std::min(First, x);
            size_t End = Width;
            while (End > Last && Row[End - 1] == 0) --End;
            Last = std::max(Last, End);
        }
        if (First >= Last) First = Last = 0;
        B.Columns.push_back({int32_t(First), int32_t(Last)});
    }
    return B;
}

// The bands of a picture drawn through its mask, on the frame: the rows of SrcRect put at
// (X, Y), each band with its columns cut to SrcRect and the call's area.
void SetBands(TLayerCall& Call, const TSurface& Source) {
    // A picture kept without its border draws its border too: its whole area counts.
    if (IsEmpty(Call.Area) || Call.Area.right - Call.Area.left > UINT16_MAX || Source.Border)
        return;
    const TMaskBands& B = MaskBandsOf(Source);
    if (B.Columns.empty()) return;
    const TRect R = Call.HasRect
                        ? Call.Rect
                        : TRect{0, 0, Source.Surface->Width() - 1, Source.Surface->Height() - 1};
    const int64_t Rows = B.Rows, Count = int64_t(B.Columns.size());
    const int64_t First = std::max<int64_t>(R.Top, 0) / Rows;
    const int64_t Last = std::min<int64_t>(int64_t(R.Bottom) / Rows, Count - 1);
    const int64_t Top = int64_t(Call.Y) - R.Top + First * Rows;
    if (R.Bottom < 0 || First > Last || Last - First >= int64_t(TLayerCall::MaxBands) ||
        Top < INT32_MIN || Top > INT32_MAX)
        return;
    const int64_t Shift = int64_t(Call.X) - R.Left;
    for (int64_t k = First; k <= Last; ++k) {
        const std::array<int32_t, 2>& C = B.Columns[size_t(k)];
        const int64_t Left = std::max<int64_t>(Shift + std::max(C[0], R.Left), Call.Area.left);
        const int64_t Right = std::min<int64_t>(
            Shift + std::min<int64_t>(C[1], int64_t(R.Right) + 1), Call.Area.right);
        const int64_t From = Call.Area.left;
        Call.BandColumns[size_t(k - First)] =
            Left < Right ? std::array<uint16_t, 2>{uint16_t(Left - From), uint16_t(Right - From)}
                         : std::array<uint16_t, 2>{0, 0};
    }
    Call.BandTop = int32_t(Top);
    Call.BandRows = B.Rows;
    Call.BandCount = uint8_t(Last - First + 1);
}

// A span added near others takes them in.
void AddSpan(TChangedSlab& Slab, TChangedSlab::TSpan New) {
    using TSpan = TChangedSlab::TSpan;
    size_t& Count = Slab.Count;
    std::array<TSpan, TChangedSlab::MaxSpans + 1>& Spans = Slab.Spans;
    size_t Kept = 0, At = 0;
    for (size_t i = 0; i < Count; ++i) {
        const TSpan S = Spans[i];
        if (S.Right + SpanGap >= New.Left && S.Left <= New.Right + SpanGap) {
            New = {std::min(New.Left, S.Left), std::max(New.Right, S.Right),
                   std::min(New.Top, S.Top), std::max(New.Bottom, S.Bottom)};
            continue;
        }
        if (S.Right < New.Left) At = Kept + 1;
        Spans[Kept++] = S;
    }
    for (size_t i = Kept; i > At; --i) Spans[i] = Spans[i - 1];
    Spans[At] = New;
    Count = Kept + 1;
    if (Count <= TChangedSlab::MaxSpans) return;
    // One too many: the two nearest become one.
    size_t Best = 0;
    for (size_t i = 1; i + 1 < Count; ++i)
        if (Spans[i + 1].Left - Spans[i].Right < Spans[Best + 1].Left - Spans[Best].Right) Best = i;
    TSpan& B = Spans[Best];
    const TSpan& N = Spans[Best + 1];
    B = {B.Left, N.Right, std::min(B.Top, N.Top), std::max(B.Bottom, N.Bottom)};
    for (size_t i = Best + 1; i + 1 < Count; ++i) Spans[i] = Spans[i + 1];
    --Count;
}

// The cheapest unions of two are made until few enough rectangles are left.
void MergeRects(std::vector<TDDRect>& Rects) {
    while (Rects.size() > MaxChangedRects) {
        size_t Best = 0, With = 1;
        int64_t Cost = INT64_MAX;
        for (size_t i = 0; i < Rects.size(); ++i)
            for (size_t j = i + 1; j < Rects.size(); ++j) {
                const int64_t C = AreaOfRect(Union(Rects[i], Rects[j])) - AreaOfRect(Rects[i]) -
                                  AreaOfRect(Rects[j]);
                if (C < Cost) Cost = C, Best = i, With = j;
            }
        Rects[Best] = Union(Rects[Best], Rects[With]);
        Rects.erase(Rects.begin() + std::ptrdiff_t(With));
    }
}

}  // namespace

bool TLayerCall::operator==(const TLayerCall& Other) const {
    // Two calls that found the very same surface draw alike, whatever name they found it by;
    // only where none was found does the name tell them apart.
    return SameParameters(*this, Other) && SameSurface(Pixels, Other.Pixels) &&
           Version == Other.Version && Mask == Other.Mask && MaskSize == Other.MaskSize &&
           Bounds == Other.Bounds && (SourceIndex != SIZE_MAX || Source == Other.Source) &&
           Text == Other.Text;
}

void TSurfEngine::BeginLayer(const std::string& Target) {
    FRecording = TRecording::Layer;
    FFrameSpoiled = false;
    FLayerTarget = Target;
    const TSurface* target = Find(Target);
    const int32_t Width = target ? target->Surface->Width() : 0;
    const int32_t Height = target ? target->Surface->Height() : 0;
    const int32_t TextWidth = target ? target->Width : 0;
    if (Width != FTargetWidth || Height != FTargetHeight || TextWidth != FTargetTextWidth) {
        FTargetWidth = Width;
        FTargetHeight = Height;
        FTargetTextWidth = TextWidth;
        ++FTargetSizing;
    }
    FLayerCount = FOverCount = 0;
}

void TSurfEngine::EndKeeping() {
    FRecording = TRecording::Off;
    FLayerCalls.resize(FLayerCount);
    FOverCalls.resize(FOverCount);
}

TDDRect TSurfEngine::AreaOf(const TLayerCall& Call, const TSurface* Source,
                            const TSurfFont* Font) const {
    if (!Source) return {};
    // A picture kept without its border is drawn whole.
    const int32_t W = Source->Border ? Source->Width : Source->Surface->Width();
    const int32_t H = Source->Border ? Source->Height : Source->Surface->Height();
    switch (Call.Kind) {
        case TLayerCall::Copy:
            return FrameArea(Call.X, Call.Y, W, H, FTargetWidth, FTargetHeight);
        case TLayerCall::Alpha: {
            const TRect R = Call.HasRect ? Call.Rect : TRect{0, 0, W - 1, H - 1};
            return FrameArea(Call.X, Call.Y, int64_t(R.Right) - R.Left + 1,
                             int64_t(R.Bottom) - R.Top + 1, FTargetWidth, FTargetHeight);
        }
        case TLayerCall::Glyphs: {
            if (!Font) return {};
            // Wherever the pen goes: the glyphs drawn side by side (bounds that run backwards
            // move it back).
            int64_t Pen = Call.X, Left = Pen, Right = Pen;
            for (const char Ch : Call.Text) {
                const size_t Code = static_cast<uint8_t>(Ch);
                if (Code < 32 || Code - 31 >= Font->Bounds.size()) continue;
                const int64_t Advance = int64_t(Font->Bounds[Code - 31]) - Font->Bounds[Code - 32];
                if (Pen + Advance > int64_t(FTargetTextWidth) - 1) break;  // as drawn
                Pen += Advance;
                Left = std::min(Left, Pen);
                Right = std::max(Right, Pen);
            }
            return FrameArea(Left, Call.Y, Right - Left, Font->Height, FTargetWidth, FTargetHeight);
        }
    }
    return {};
}

bool TSurfEngine::KeptForLayer(const TLayerCall& Call, const std::string& Source,
                               const std::string& Text, const std::string& DstName) {
    if (FRecording == TRecording::Off) return false;
    if (DstName != FLayerTarget) {
        // A surface the frame may read is being drawn on: what was kept must be drawn first,
        // in its order, and this frame is not compared.
        DrawKeptCalls();
        return false;
    }
    const bool InLayer = FRecording == TRecording::Layer;
    std::vector<TLayerCall>& Calls = InLayer ? FLayerCalls : FOverCalls;
    size_t& Count = InLayer ? FLayerCount : FOverCount;
    const std::vector<TLayerCall>& Last = InLayer ? FCachedCalls : FShownOverCalls;
    // Most calls are the last frame's, in the same order: where that one found its surface
    // is tried first.
    int Index = Count < Last.size() ? FoundAgain(Last[Count].SourceIndex, Source) : -1;
    if (Index < 0) Index = IndexOfSurface(Source);
    const TSurface* src =
        Index >= 0 && Surfaces[size_t(Index)].Surface ? &Surfaces[size_t(Index)] : nullptr;
    const TSurfFont* font = Call.Kind == TLayerCall::Glyphs ? FindFont(Source) : nullptr;
    // The room of an older call is used again, with its strings and its surface, so that a
    // call like it costs no allocation and no count of references; one just like it, which
    // a still layer has, is kept as it is, with its area and its bands.
    if (Count == Calls.size()) Calls.emplace_back();
    TLayerCall& Kept = Calls[Count++];
    if (KeptAlike(Kept, Call, Source, Text, src, size_t(Index), font)) return true;
    std::string KeptSource = std::move(Kept.Source), KeptText = std::move(Kept.Text);
    std::weak_ptr<IDirectDrawSurface7> KeptPixels = std::move(Kept.Pixels);
    Kept = Call;
    Kept.Source = std::move(KeptSource);
    Kept.Source.assign(Source);
    Kept.Text = std::move(KeptText);
    Kept.Text.assign(Text);
    Kept.Pixels = std::move(KeptPixels);
    if (font) Kept.Bounds = font->Bounds.data();
    if (src) {
        Kept.SourceIndex = size_t(Index);
        if (!SameSurface(Kept.Pixels, src->Surface)) Kept.Pixels = src->Surface;
        Kept.Version = src->Surface->Version();
        Kept.Mask = src->Alpha.data();
        Kept.MaskSize = src->Alpha.size();
    } else {
        Kept.Pixels.reset();
    }
    Kept.Area = AreaOf(Kept, src, font);
    Kept.Sizing = FTargetSizing;
    return true;
}

bool TSurfEngine::KeptAlike(const TLayerCall& Kept, const TLayerCall& Call,
                            const std::string& Source, const std::string& Text, const TSurface* Src,
                            size_t Index, const TSurfFont* Font) const {
    if (Kept.Sizing != FTargetSizing || !SameParameters(Kept, Call) ||
        Kept.Bounds != (Font ? Font->Bounds.data() : Call.Bounds) || Kept.Source != Source ||
        Kept.Text != Text)
        return false;
    if (!Src)
        return Kept.SourceIndex == SIZE_MAX && Kept.Version == Call.Version &&
               Kept.Mask == Call.Mask && Kept.MaskSize == Call.MaskSize;
    return Kept.SourceIndex == Index && SameSurface(Kept.Pixels, Src->Surface) &&
           Kept.Version == Src->Surface->Version() && Kept.Mask == Src->Alpha.data() &&
           Kept.MaskSize == Src->Alpha.size();
}

int TSurfEngine::FoundAgain(size_t SourceIndex, const std::string& Source) const {
    if (SourceIndex >= Surfaces.size() || FIndexedSize != Surfaces.size() ||
        FIndexedData != Surfaces.data() || Surfaces[SourceIndex].Name != Source)
        return -1;
    return int(SourceIndex);
}

const TSurface* TSurfEngine::SourceOf(const TLayerCall& Call) const {
    const int Index = FoundAgain(Call.SourceIndex, Call.Source);
    if (Index < 0) return Find(Call.Source);
    const TSurface& S = Surfaces[size_t(Index)];
    return S.Surface ? &S : nullptr;
}

void TSurfEngine::DrawLayerCalls(const TSurface& Target, const std::vector<TLayerCall>& Calls) {
    for (const TLayerCall& c : Calls) {
        if (FClipping && !Touches(c, FClip)) continue;
        const TSurface* src = SourceOf(c);
        // A picture kept without its border is copied only once made whole.
        if (src && src->Border && c.Kind == TLayerCall::Copy) src = FindWhole(c.Source);
        if (!src) continue;
        switch (c.Kind) {
            case TLayerCall::Copy:
                BltOnto(*src, Target, c.X, c.Y, c.Flags);
                break;
            case TLayerCall::Alpha:
                DrawAlphaOnto(*src, Target, c.X, c.Y, c.Opacity, c.HasRect ? &c.Rect : nullptr,
                              c.TintColor, c.TintWeight);
                break;
            case TLayerCall::Glyphs:
                if (const TSurfFont* font = FindFont(c.Source))
                    DrawTextOnto(c.Text, *src, *font, Target, c.X, c.Y, c.Opacity, c.TintColor,
                                 c.TintWeight);
                break;
        }
    }
}

void TSurfEngine::DrawKeptCalls() {
    EndKeeping();
    FFrameSpoiled = true;
    FCachedCalls.clear();
    FShownOverCalls.clear();
    FCachedTarget.reset();
    if (const TSurface* target = Find(FLayerTarget)) {
        DrawLayerCalls(*target, FLayerCalls);
        DrawLayerCalls(*target, FOverCalls);
    }
    FLayerCalls.clear();
    FOverCalls.clear();
}

bool TSurfEngine::FrameComparable(const TSurface& Target) const {
    if (!LayerCacheEnabled || FLayerCalls.empty()) return false;
    const TLayerCall& first = FLayerCalls.front();
    const LPDIRECTDRAWSURFACE7 from = first.Pixels.lock();
    if (first.Kind != TLayerCall::Copy || first.X != 0 || first.Y != 0 ||
        (first.Flags & DDBLTFAST_SRCCOLORKEY) != 0 || !from)
        return false;
    for (const std::vector<TLayerCall>* Calls : {&FLayerCalls, &FOverCalls})
        for (const TLayerCall& c : *Calls)
            if (SameSurface(c.Pixels, Target.Surface)) return false;  // the frame reads itself
    return from->Width() >= Target.Surface->Width() && from->Height() >= Target.Surface->Height() &&
           from->BitCount() == Target.Surface->BitCount();
}

// Equal calls at the two ends are matched first; in between, the longest run of calls the
// two lists share in the same order (every pixel outside what the other calls touch gets
// the same calls in the same order, so the same value).
void TSurfEngine::AddChanges(const std::vector<TLayerCall>& Old, std::vector<TLayerCall>& New,
                             std::vector<TDDRect>& Rects) const {
    size_t Head = 0;
    while (Head < Old.size() && Head < New.size() && Old[Head] == New[Head]) ++Head;
    size_t Tail = 0;
    while (Tail < Old.size() - Head && Tail < New.size() - Head &&
           Old[Old.size() - 1 - Tail] == New[New.size() - 1 - Tail])
        ++Tail;
    const size_t A = Old.size() - Head - Tail, B = New.size() - Head - Tail;
    std::vector<uint8_t>& OldMatched = FOldMatched;
    std::vector<uint8_t>& NewMatched = FNewMatched;
    OldMatched.assign(A, 0);
    NewMatched.assign(B, 0);
    if (A > 0 && B > 0 && A <= MaxMatchedRun && B <= MaxMatchedRun) {
        // Lengths of the longest common runs of the suffixes, then one such run read off.
        std::vector<uint16_t>& L = FRunLengths;
        L.assign((A + 1) * (B + 1), 0);
        auto At = [&](size_t i, size_t j) -> uint16_t& { return L[i * (B + 1) + j]; };
        for (size_t i = A; i-- > 0;)
            for (size_t j = B; j-- > 0;)
                At(i, j) = Old[Head + i] == New[Head + j] ? uint16_t(At(i + 1, j + 1) + 1)
                                                          : std::max(At(i + 1, j), At(i, j + 1));
        for (size_t i = 0, j = 0; i < A && j < B;) {
            if (At(i, j) == At(i + 1, j + 1) + 1 && Old[Head + i] == New[Head + j]) {
                OldMatched[i++] = 1;
                NewMatched[j++] = 1;
            } else if (At(i + 1, j) >= At(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (size_t i = 0; i < A; ++i)
        if (!OldMatched[i]) AddPartsOf(Rects, Old[Head + i]);
    for (size_t j = 0; j < B; ++j)
        if (!NewMatched[j]) {
            FindBands(New[Head + j]);
            AddPartsOf(Rects, New[Head + j]);
        }
}

void TSurfEngine::FindBands(TLayerCall& Call) const {
    if (Call.Kind != TLayerCall::Alpha || Call.BandCount != 0) return;
    const int Index = FoundAgain(Call.SourceIndex, Call.Source);
    if (Index < 0) return;
    const TSurface& S = Surfaces[size_t(Index)];
    if (S.Surface && S.Alpha.data() == Call.Mask && S.Alpha.size() == Call.MaskSize)
        SetBands(Call, S);
}

// Every rectangle's rows are spread over the slabs they cross; the spans of each slab are
// then rectangles of the rows they cover, a rectangle carried down into the next slab where
// a span there is as wide, or nearly, and nothing else there meets it.
void TSurfEngine::CoverRects(std::vector<TDDRect>& Rects) const {
    if (Rects.size() <= 1) return;
    const int32_t Height = FTargetHeight;
    std::vector<TChangedSlab>& Slabs = FSlabs;
    Slabs.resize(size_t((int64_t(Height) + SlabRows - 1) / SlabRows));
    for (TChangedSlab& Slab : Slabs) Slab.Count = 0;
    for (const TDDRect& R : Rects) {
        const int32_t Top = std::max(R.top, 0), Bottom = std::min(R.bottom, Height);
        if (R.right <= R.left || Bottom <= Top) continue;
        for (int32_t s = Top / SlabRows; s <= (Bottom - 1) / SlabRows; ++s)
            AddSpan(Slabs[size_t(s)], {R.left, R.right, std::max(Top, s * SlabRows),
                                       std::min(Bottom, (s + 1) * SlabRows)});
    }
    Rects.clear();
    // The rectangles that end in the slab above this one, and those that end in this one.
    std::vector<size_t>& Ending = FEnding;
    std::vector<size_t>& Next = FNext;
    Ending.clear();
    for (const TChangedSlab& Slab : Slabs) {
        Next.clear();
        for (size_t i = 0; i < Slab.Count; ++i) {
            const TChangedSlab::TSpan& S = Slab.Spans[i];
            const int32_t Before = i > 0 ? Slab.Spans[i - 1].Right : INT32_MIN;
            const int32_t After = i + 1 < Slab.Count ? Slab.Spans[i + 1].Left : INT32_MAX;
            size_t Carried = SIZE_MAX;
            for (size_t& k : Ending) {
                if (k == SIZE_MAX) continue;
                const TDDRect& R = Rects[k];
                if (R.right <= S.Left || S.Right <= R.left) continue;
                const TDDRect U{std::min(R.left, S.Left), R.top, std::max(R.right, S.Right),
                                S.Bottom};
                const int64_t Gained =
                    AreaOfRect(U) - AreaOfRect(R) - int64_t(S.Right - S.Left) * (S.Bottom - S.Top);
                if (Gained > SlabSlack || U.left < Before || U.right > After) continue;
                Rects[k] = U;
                Carried = k;
                k = SIZE_MAX;
                break;
            }
            if (Carried == SIZE_MAX) {
                Carried = Rects.size();
                Rects.push_back({S.Left, S.Top, S.Right, S.Bottom});
            }
            Next.push_back(Carried);
        }
        Ending.swap(Next);
    }
    MergeRects(Rects);
}

void TSurfEngine::EndLayer() {
    if (FRecording == TRecording::Layer) FRecording = TRecording::Over;
}

TFrameChange TSurfEngine::EndFrame() {
    if (FRecording == TRecording::Off) return {};  // drawn call by call, or never begun
    EndKeeping();
    const TSurface* target = Find(FLayerTarget);
    if (!target) return {};
    const LPDIRECTDRAWSURFACE7& to = target->Surface;
    const bool comparable = FrameComparable(*target);
    if (comparable && FLayerPicture && SameSurface(FCachedTarget, to) &&
        to->Version() == FTargetVersion) {
        TFrameChange Change{false, {}};
        std::vector<TDDRect> LayerRects;
        AddChanges(FCachedCalls, FLayerCalls, LayerRects);
        CoverRects(LayerRects);
        // Wherever the layer is drawn again, so is what goes over it. Most frames change
        // only what goes over it: room for its parts, so that the list is made once.
        constexpr size_t UsualParts = 256;
        Change.Rects.reserve(LayerRects.size() + UsualParts);
        Change.Rects.assign(LayerRects.begin(), LayerRects.end());
        AddChanges(FShownOverCalls, FOverCalls, Change.Rects);
        CoverRects(Change.Rects);
        FClipping = true;
        for (const TDDRect& R : LayerRects) {
            FClip = R;
            DrawLayerCalls(*target, FLayerCalls);
            const TDDRect Part = R;
            FLayerPicture->BltFast(R.left, R.top, to, &Part, DDBLTFAST_WAIT);
        }
        for (const TDDRect& R : Change.Rects) {
            FClip = R;
            RestoreLayer(to, R);
            DrawLayerCalls(*target, FOverCalls);
        }
        FClipping = false;
        FCachedCalls.swap(FLayerCalls);
        FShownOverCalls.swap(FOverCalls);
        FTargetVersion = to->Version();
        return Change;
    }
    DrawLayerCalls(*target, FLayerCalls);
    FCachedCalls.clear();
    FShownOverCalls.clear();
    FCachedTarget.reset();
    if (comparable) {
        if (!FLayerPicture || FLayerPicture->Width() != to->Width() ||
            FLayerPicture->Height() != to->Height() || FLayerPicture->BitCount() != to->BitCount())
            FLayerPicture =
                IDirectDrawSurface7::CreateOffscreen(to->Width(), to->Height(), to->BitCount());
        if (FLayerPicture) {
            FLayerPicture->BltFast(0, 0, to, nullptr, DDBLTFAST_WAIT);
            FCachedCalls = std::move(FLayerCalls);
            FCachedTarget = to;
        }
    }
    DrawLayerCalls(*target, FOverCalls);
    if (FCachedTarget.lock()) {
        FShownOverCalls = std::move(FOverCalls);
        FTargetVersion = to->Version();
    }
    return {};
}

void TSurfEngine::RestoreLayer(const LPDIRECTDRAWSURFACE7& To, const TDDRect& R) {
    const IDirectDrawSurface7& From = *FLayerPicture;
    if (To->PresenterOf() || From.Width() != To->Width() || From.Height() != To->Height() ||
        From.BitCount() != To->BitCount()) {
        const TDDRect Part = R;
        To->BltFast(R.left, R.top, FLayerPicture, &Part, DDBLTFAST_WAIT);
        return;
    }
    FRestoreParts.clear();
    for (const TLayerCall& c : FShownOverCalls)
        ForEachPartIn(c, R, [&](const TDDRect& P) { FRestoreParts.push_back(Intersection(P, R)); });
    if (FRestoreParts.empty()) return;
    // Where the parts overlap, a copy of the whole costs less than copying some pixels twice.
    int64_t Parts = 0;
    for (const TDDRect& P : FRestoreParts) Parts += AreaOfRect(P);
    if (Parts >= AreaOfRect(R)) FRestoreParts.assign(1, R);
    const size_t Bytes = size_t(To->BitCount() / 8);
    const size_t FromPitch = size_t(From.Pitch()), ToPitch = size_t(To->Pitch());
    const uint8_t* Src = From.Pixels();
    uint8_t* Dst = To->Pixels();
    // The layer has rarely been read since the last frame: all its rows are asked for first.
    for (const TDDRect& P : FRestoreParts)
        for (int32_t y = P.top; y < P.bottom; ++y)
            for (int32_t x = P.left; x < P.right; x += int32_t(64 / Bytes))
                __builtin_prefetch(Src + size_t(y) * FromPitch + size_t(x) * Bytes);
    for (const TDDRect& P : FRestoreParts)
        for (int32_t y = P.top; y < P.bottom; ++y)
            std::memcpy(Dst + size_t(y) * ToPitch + size_t(P.left) * Bytes,
                        Src + size_t(y) * FromPitch + size_t(P.left) * Bytes,
                        size_t(P.right - P.left) * Bytes);
}

bool TSurfEngine::ClipSource(int32_t X, int32_t Y, int32_t W, int32_t H, TDDRect& Src) const {
    const int64_t Left = std::max<int64_t>(X, FClip.left), Top = std::max<int64_t>(Y, FClip.top);
    const int64_t Right = std::min<int64_t>(int64_t(X) + W, FClip.right);
    const int64_t Bottom = std::min<int64_t>(int64_t(Y) + H, FClip.bottom);
    if (Right <= Left || Bottom <= Top) return false;
    Src = {int32_t(Left - X), int32_t(Top - Y), int32_t(Right - X), int32_t(Bottom - Y)};
    return true;
}
