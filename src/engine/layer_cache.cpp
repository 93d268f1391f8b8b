// The still part of a frame (background, windows, board, rule panel) is drawn again only when
// one of its calls or one of the surfaces they read changed; otherwise last frame's picture
// of it is copied back.
#include "engine/surf_engine.h"

namespace {

// Compares owners rather than addresses, so it also works once a surface is gone: a new surface at
// the old address does not count as the same. Two empty pointers are equal.
bool SameSurface(const std::weak_ptr<IDirectDrawSurface7>& A,
                 const std::weak_ptr<IDirectDrawSurface7>& B) {
    return !A.owner_before(B) && !B.owner_before(A);
}

}  // namespace

// The rectangle counts only when there is one, so leftover values in an unused Rect do not force a
// redraw. Version tells apart two states of the same surface.
bool TLayerCall::operator==(const TLayerCall& Other) const {
    return Kind == Other.Kind && SameSurface(Pixels, Other.Pixels) && Version == Other.Version &&
           Mask == Other.Mask && MaskSize == Other.MaskSize && Bounds == Other.Bounds &&
           X == Other.X && Y == Other.Y && Opacity == Other.Opacity && HasRect == Other.HasRect &&
           (!HasRect || (Rect.Left == Other.Rect.Left && Rect.Top == Other.Rect.Top &&
                         Rect.Right == Other.Rect.Right && Rect.Bottom == Other.Rect.Bottom)) &&
           TintColor == Other.TintColor && TintWeight == Other.TintWeight && Flags == Other.Flags &&
           Source == Other.Source && Text == Other.Text;
}

// Calls left from a recording that was never ended are dropped here.
void TSurfEngine::BeginLayer(const std::string& Target) {
    FRecording = true;
    FLayerTarget = Target;
    FLayerCalls.clear();
}

// True means the call was stored and will be drawn later; false means the caller has to draw it
// now. Call is taken by value because the state of its source is filled in before it is stored.
bool TSurfEngine::KeptForLayer(TLayerCall Call, const std::string& DstName) {
    if (!FRecording) return false;
    if (DstName != FLayerTarget) {
        // A surface the layer may read is being drawn on: what was kept must be drawn first,
        // in its order, and this layer is not cached.
        FRecording = false;
        FCachedCalls.clear();
        // Recording is already off at this point, so a KeptForLayer call made while drawing
        // returns false and cannot add to the list being walked. EndLayer then finds nothing to
        // do.
        DrawLayerCalls(FLayerCalls);
        FLayerCalls.clear();
        return false;
    }
    if (Call.Kind == TLayerCall::Glyphs)
        if (const TSurfFont* font = FindFont(Call.Source)) Call.Bounds = font->Bounds.data();
    // The source is noted as it is now, so that EndLayer can tell whether it differs from last
    // frame. A name that is not found leaves these fields as they came.
    if (const TSurface* src = Find(Call.Source)) {
        Call.Pixels = src->Surface;
        Call.Version = src->Surface->Version();
        Call.Mask = src->Alpha.data();
        Call.MaskSize = src->Alpha.size();
    }
    FLayerCalls.push_back(std::move(Call));
    return true;
}

void TSurfEngine::DrawLayerCalls(const std::vector<TLayerCall>& Calls) {
    for (const TLayerCall& c : Calls) {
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

// A layer can be cached only if its picture owes nothing to what the target held before. So the
// first call must be a copy to 0, 0 without colour key, from a living surface at least as large
// and of equal depth, and no call may read the target.
bool TSurfEngine::LayerCoversTarget(const TSurface& Target) const {
    if (FLayerCalls.empty()) return false;
    const TLayerCall& first = FLayerCalls.front();
    const LPDIRECTDRAWSURFACE7 from = first.Pixels.lock();
    if (first.Kind != TLayerCall::Copy || first.X != 0 || first.Y != 0 ||
        (first.Flags & DDBLTFAST_SRCCOLORKEY) != 0 || !from)
        return false;
    for (const TLayerCall& c : FLayerCalls)
        if (SameSurface(c.Pixels, Target.Surface)) return false;  // the layer reads itself
    return from->Width() >= Target.Surface->Width() && from->Height() >= Target.Surface->Height() &&
           from->BitCount() == Target.Surface->BitCount();
}

void TSurfEngine::EndLayer() {
    if (!FRecording) return;
    FRecording = false;
    const TSurface* target = Find(FLayerTarget);
    if (!target) return;
    const IDirectDrawSurface7& to = *target->Surface;
    const bool cacheable = LayerCacheEnabled && LayerCoversTarget(*target);
    // FCachedCalls is empty when no picture is valid, and it cannot match then, since
    // LayerCoversTarget refuses an empty list.
    if (cacheable && FLayerPicture && SameSurface(FCachedTarget, target->Surface) &&
        FLayerCalls == FCachedCalls) {
        target->Surface->BltFast(0, 0, FLayerPicture, nullptr, DDBLTFAST_WAIT);
        return;
    }
    DrawLayerCalls(FLayerCalls);
    // The old record is dropped before a new picture is tried, so every early return below leaves
    // the cache empty instead of pairing old calls with a wrong picture.
    FCachedCalls.clear();
    FCachedTarget.reset();
    if (!cacheable) return;
    // The picture surface is reused from frame to frame and made anew only when the target's size
    // or depth differs.
    if (!FLayerPicture || FLayerPicture->Width() != to.Width() ||
        FLayerPicture->Height() != to.Height() || FLayerPicture->BitCount() != to.BitCount())
        FLayerPicture =
            IDirectDrawSurface7::CreateOffscreen(to.Width(), to.Height(), to.BitCount());
    if (!FLayerPicture) return;
    FLayerPicture->BltFast(0, 0, target->Surface, nullptr, DDBLTFAST_WAIT);
    // The calls are recorded as cached only after the picture has been taken from the finished
    // target.
    FCachedCalls = std::move(FLayerCalls);
    FCachedTarget = target->Surface;
}
