// A frame is a list of drawing calls: the still layer (background, windows, board, rule
// panel) and what goes over it. Where this frame's calls are last frame's, its pixels are
// last frame's; so only the parts of the frame some changed call touches, now or last time,
// are composed again, and the rest of the layer is not even copied back.
#include <algorithm>

#include "engine/surf_engine.h"

namespace {

// Past this many the changed rectangles are merged further: each costs a pass over the calls.
constexpr size_t MaxChangedRects = 24;
// Changed runs of calls longer than this on both sides are not matched call by call.
constexpr size_t MaxMatchedRun = 96;

bool SameSurface(const std::weak_ptr<IDirectDrawSurface7>& A,
                 const std::weak_ptr<IDirectDrawSurface7>& B) {
    return !A.owner_before(B) && !B.owner_before(A);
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

// X, Y, W, H cut to the frame, in 64 bits so that no position wraps into view.
TDDRect FrameArea(int64_t X, int64_t Y, int64_t W, int64_t H, int32_t FrameW, int32_t FrameH) {
    TDDRect R{int32_t(std::clamp<int64_t>(X, 0, FrameW)),
              int32_t(std::clamp<int64_t>(Y, 0, FrameH)),
              int32_t(std::clamp<int64_t>(X + W, 0, FrameW)),
              int32_t(std::clamp<int64_t>(Y + H, 0, FrameH))};
    return IsEmpty(R) ? TDDRect{} : R;
}

void AddRect(std::vector<TDDRect>& Rects, const TDDRect& R) {
    if (!IsEmpty(R)) Rects.push_back(R);
}

// Rectangles that overlap, or whose union costs little more than the two, become one; then
// the cheapest unions are made until few enough are left.
void MergeRects(std::vector<TDDRect>& Rects) {
    // A rectangle more costs about what so many pixels do: the start menu's circling dots go
    // one by one, not with the gaps between them.
    constexpr int64_t Slack = 16 * 16;
    for (bool Merged = true; Merged;) {
        Merged = false;
        for (size_t i = 0; i < Rects.size() && !Merged; ++i)
            for (size_t j = i + 1; j < Rects.size(); ++j) {
                const TDDRect U = Union(Rects[i], Rects[j]);
                if (!Overlap(Rects[i], Rects[j]) &&
                    AreaOfRect(U) > AreaOfRect(Rects[i]) + AreaOfRect(Rects[j]) + Slack)
                    continue;
                Rects[i] = U;
                Rects.erase(Rects.begin() + std::ptrdiff_t(j));
                Merged = true;
                break;
            }
    }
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
    return Kind == Other.Kind && SameSurface(Pixels, Other.Pixels) && Version == Other.Version &&
           Mask == Other.Mask && MaskSize == Other.MaskSize && Bounds == Other.Bounds &&
           X == Other.X && Y == Other.Y && Opacity == Other.Opacity && HasRect == Other.HasRect &&
           (!HasRect || (Rect.Left == Other.Rect.Left && Rect.Top == Other.Rect.Top &&
                         Rect.Right == Other.Rect.Right && Rect.Bottom == Other.Rect.Bottom)) &&
           TintColor == Other.TintColor && TintWeight == Other.TintWeight && Flags == Other.Flags &&
           Source == Other.Source && Text == Other.Text;
}

void TSurfEngine::BeginLayer(const std::string& Target) {
    FRecording = TRecording::Layer;
    FFrameSpoiled = false;
    FLayerTarget = Target;
    const TSurface* target = Find(Target);
    FTargetWidth = target ? target->Surface->Width() : 0;
    FTargetHeight = target ? target->Surface->Height() : 0;
    FTargetTextWidth = target ? target->Width : 0;
    FLayerCalls.clear();
    FOverCalls.clear();
}

TDDRect TSurfEngine::AreaOf(const TLayerCall& Call, const TSurface* Source) const {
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
            const TSurfFont* Font = FindFont(Call.Source);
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

bool TSurfEngine::KeptForLayer(TLayerCall Call, const std::string& DstName) {
    if (FRecording == TRecording::Off) return false;
    if (DstName != FLayerTarget) {
        // A surface the frame may read is being drawn on: what was kept must be drawn first,
        // in its order, and this frame is not compared.
        DrawKeptCalls();
        return false;
    }
    const TSurface* src = Find(Call.Source);
    if (Call.Kind == TLayerCall::Glyphs)
        if (const TSurfFont* font = FindFont(Call.Source)) Call.Bounds = font->Bounds.data();
    if (src) {
        Call.Pixels = src->Surface;
        Call.Version = src->Surface->Version();
        Call.Mask = src->Alpha.data();
        Call.MaskSize = src->Alpha.size();
    }
    Call.Area = AreaOf(Call, src);
    (FRecording == TRecording::Layer ? FLayerCalls : FOverCalls).push_back(std::move(Call));
    return true;
}

void TSurfEngine::DrawLayerCalls(const std::vector<TLayerCall>& Calls) {
    for (const TLayerCall& c : Calls) {
        if (FClipping && !Overlap(c.Area, FClip)) continue;
        switch (c.Kind) {
            case TLayerCall::Copy:
                BltSurface(c.Source, FLayerTarget, c.X, c.Y, c.Flags);
                break;
            case TLayerCall::Alpha:
                DrawAlpha(c.Source, FLayerTarget, c.X, c.Y, c.Opacity,
                          c.HasRect ? &c.Rect : nullptr, c.TintColor, c.TintWeight);
                break;
            case TLayerCall::Glyphs:
                DrawText(c.Text, c.Source, FLayerTarget, c.X, c.Y, c.Opacity, c.TintColor,
                         c.TintWeight);
                break;
        }
    }
}

void TSurfEngine::DrawKeptCalls() {
    FRecording = TRecording::Off;
    FFrameSpoiled = true;
    FCachedCalls.clear();
    FShownOverCalls.clear();
    FCachedTarget.reset();
    DrawLayerCalls(FLayerCalls);
    DrawLayerCalls(FOverCalls);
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
void TSurfEngine::AddChanges(const std::vector<TLayerCall>& Old, const std::vector<TLayerCall>& New,
                             std::vector<TDDRect>& Rects) {
    size_t Head = 0;
    while (Head < Old.size() && Head < New.size() && Old[Head] == New[Head]) ++Head;
    size_t Tail = 0;
    while (Tail < Old.size() - Head && Tail < New.size() - Head &&
           Old[Old.size() - 1 - Tail] == New[New.size() - 1 - Tail])
        ++Tail;
    const size_t A = Old.size() - Head - Tail, B = New.size() - Head - Tail;
    std::vector<uint8_t> OldMatched(A, 0), NewMatched(B, 0);
    if (A > 0 && B > 0 && A <= MaxMatchedRun && B <= MaxMatchedRun) {
        // Lengths of the longest common runs of the suffixes, then one such run read off.
        std::vector<uint16_t> L((A + 1) * (B + 1), 0);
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
        if (!OldMatched[i]) AddRect(Rects, Old[Head + i].Area);
    for (size_t j = 0; j < B; ++j)
        if (!NewMatched[j]) AddRect(Rects, New[Head + j].Area);
}

void TSurfEngine::EndLayer() {
    if (FRecording == TRecording::Layer) FRecording = TRecording::Over;
}

TFrameChange TSurfEngine::EndFrame() {
    if (FRecording == TRecording::Off) return {};  // drawn call by call, or never begun
    FRecording = TRecording::Off;
    const TSurface* target = Find(FLayerTarget);
    if (!target) return {};
    const LPDIRECTDRAWSURFACE7& to = target->Surface;
    const bool comparable = FrameComparable(*target);
    if (comparable && FLayerPicture && SameSurface(FCachedTarget, to) &&
        to->Version() == FTargetVersion) {
        TFrameChange Change{false, {}};
        std::vector<TDDRect> LayerRects;
        AddChanges(FCachedCalls, FLayerCalls, LayerRects);
        MergeRects(LayerRects);
        Change.Rects = LayerRects;
        AddChanges(FShownOverCalls, FOverCalls, Change.Rects);
        MergeRects(Change.Rects);
        FClipping = true;
        for (const TDDRect& R : LayerRects) {
            FClip = R;
            DrawLayerCalls(FLayerCalls);
            const TDDRect Part = R;
            FLayerPicture->BltFast(R.left, R.top, to, &Part, DDBLTFAST_WAIT);
        }
        for (const TDDRect& R : Change.Rects) {
            FClip = R;
            const TDDRect Part = R;
            to->BltFast(R.left, R.top, FLayerPicture, &Part, DDBLTFAST_WAIT);
            DrawLayerCalls(FOverCalls);
        }
        FClipping = false;
        FCachedCalls.swap(FLayerCalls);
        FShownOverCalls.swap(FOverCalls);
        FTargetVersion = to->Version();
        return Change;
    }
    DrawLayerCalls(FLayerCalls);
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
    DrawLayerCalls(FOverCalls);
    if (FCachedTarget.lock()) {
        FShownOverCalls = std::move(FOverCalls);
        FTargetVersion = to->Version();
    }
    return {};
}

bool TSurfEngine::ClipSource(int32_t X, int32_t Y, int32_t W, int32_t H, TDDRect& Src) const {
    const int64_t Left = std::max<int64_t>(X, FClip.left), Top = std::max<int64_t>(Y, FClip.top);
    const int64_t Right = std::min<int64_t>(int64_t(X) + W, FClip.right);
    const int64_t Bottom = std::min<int64_t>(int64_t(Y) + H, FClip.bottom);
    if (Right <= Left || Bottom <= Top) return false;
    Src = {int32_t(Left - X), int32_t(Top - Y), int32_t(Right - X), int32_t(Bottom - Y)};
    return true;
}
