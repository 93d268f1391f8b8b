#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/blend.h"
#include "engine/surf_engine.h"

namespace {

// A surface locked for one drawing operation; unlocked when it goes out of scope, which
// must come before the surface goes.
class TLocked {
public:
    explicit TLocked(const LPDIRECTDRAWSURFACE7& Surface, uint32_t Flags = 0) : FSurface(Surface) {
        DDSURFACEDESC2 desc;
        if (FSurface->Lock(nullptr, &desc, DDLOCK_WAIT | Flags, nullptr) != DD_OK ||
            !desc.lpSurface)
            return;
        // Set only after a successful lock. A null Pixels therefore marks a failed one: the
        // destructor then skips Unlock and BlendRect draws nothing.
        Pixels = static_cast<uint8_t*>(desc.lpSurface);
        Pitch = desc.lPitch;
        Width = static_cast<int32_t>(desc.dwWidth);
        Height = static_cast<int32_t>(desc.dwHeight);
        Bits = static_cast<int32_t>(desc.ddpfPixelFormat.dwRGBBitCount);
    }
    ~TLocked() {
        if (Pixels) FSurface->Unlock(nullptr);
    }
    // A copy would unlock the same surface a second time.
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;

    uint8_t* Pixels = nullptr;
    int32_t Pitch = 0, Width = 0, Height = 0, Bits = 0;

private:
    const LPDIRECTDRAWSURFACE7& FSurface;
};

// Pixels and their mask to blend from: rows Pitch and MaskPitch bytes apart (0 repeats one
// row), Width x Height of them.
struct TBlendSource {
    const uint8_t* Pixels = nullptr;
    int64_t Pitch = 0;
    const uint8_t* Mask = nullptr;
    int64_t MaskPitch = 0;
    int64_t Width = 0, Height = 0;
    int32_t Bits = 0;
};

// An inclusive rectangle of source pixels, wide enough to be moved and cut without overflow.
struct TSourceRect {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Blends the inclusive source rectangle Rect with its corner at (X, Y). The rectangle is cut
// to the source, then to the destination and Clip (exclusive edges), so nothing outside them
// is touched.
void BlendRect(const TBlendSource& S, const TLocked& D, int64_t X, int64_t Y, TSourceRect Rect,
               const TBlendParams& P, const DDPIXELFORMAT& Format, const TDDRect& Clip) {
    int64_t left = Rect.Left, top = Rect.Top, right = Rect.Right, bottom = Rect.Bottom;
    // Destination of source column x is X + x - Rect.Left: keep that offset while cutting.
    const int64_t offX = X - Rect.Left, offY = Y - Rect.Top;
    left = std::max<int64_t>({left, 0, -offX, Clip.left - offX});
    top = std::max<int64_t>({top, 0, -offY, Clip.top - offY});
    right = std::min<int64_t>({right, S.Width - 1, D.Width - 1 - offX, Clip.right - 1 - offX});
    bottom = std::min<int64_t>({bottom, S.Height - 1, D.Height - 1 - offY, Clip.bottom - 1 - offY});
    if (right < left || bottom < top) return;

    const int32_t bytes = S.Bits / 8;
    const auto count = static_cast<int32_t>(right - left + 1);
    const auto rows = static_cast<size_t>(bottom - top + 1);
    const uint8_t* srcBase = S.Pixels + top * S.Pitch + left * bytes;
    int64_t srcPitch = S.Pitch;
    // Drawing a surface onto itself reads the source as it was before the call.
    std::vector<uint8_t> snapshot;
    if (S.Pixels == D.Pixels) {
        srcPitch = int64_t{count} * bytes;
        snapshot.resize(rows * static_cast<size_t>(srcPitch));
        for (size_t r = 0; r < rows; ++r)
            std::memcpy(snapshot.data() + r * srcPitch, srcBase + r * S.Pitch,
                        static_cast<size_t>(srcPitch));
        srcBase = snapshot.data();
    }
    const TBlendRows R{D.Pixels + (top + offY) * D.Pitch + (left + offX) * bytes,
                       D.Pitch,
                       srcBase,
                       srcPitch,
                       S.Mask + top * S.MaskPitch + left,
                       S.MaskPitch,
                       count,
                       static_cast<int64_t>(rows)};
    switch (S.Bits) {
        case 32:
            BlendRows32(R, P);
            break;
        case 24:
            BlendRows24(R, P);
            break;
        case 16:
            BlendRows16(R, P, Format.dwRBitMask, Format.dwGBitMask, Format.dwBBitMask);
            break;
        default:
            break;
    }
}

// BlendRect on a picture; one kept without its border blends the part inside from its
// surface and the border from its one row, which gives the pixels of the whole picture.
void BlendPicture(const TSurface& Src, const TLocked& S, const TLocked& D, int64_t X, int64_t Y,
                  TRect Rect, const TBlendParams& P, const DDPIXELFORMAT& Format,
                  const TDDRect& Clip) {
    if (!S.Pixels || !D.Pixels || S.Bits != D.Bits || Src.AlphaWidth <= 0) return;
    const int64_t maskRows = static_cast<int64_t>(Src.Alpha.size()) / Src.AlphaWidth;
    const TBlendSource kept{S.Pixels,
                            S.Pitch,
                            Src.Alpha.data(),
                            Src.AlphaWidth,
                            std::min<int64_t>(S.Width, Src.AlphaWidth),
                            std::min<int64_t>(S.Height, maskRows),
                            S.Bits};
    const TSourceRect whole{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom};
    if (!Src.Border) {
        BlendRect(kept, D, X, Y, whole, P, Format, Clip);
        return;
    }
    const TPictureBorder& border = *Src.Border;
    const int64_t l = border.Left, t = border.Top;
    BlendRect(kept, D, X, Y, {whole.Left - l, whole.Top - t, whole.Right - l, whole.Bottom - t}, P,
              Format, Clip);
    // A clear border leaves the target as it is.
    if (border.Mask.empty() || border.Mask[0] == 0) return;
    const int64_t w = static_cast<int64_t>(border.Mask.size()), h = Src.Height;
    const TBlendSource row{border.Pixels.data(), 0, border.Mask.data(), 0, w, h, S.Bits};
    const int64_t r = l + kept.Width, b = t + kept.Height;
    // Above, below, left of and right of the part inside, exclusive edges.
    const std::array<std::array<int64_t, 4>, 4> bands = {
        {{0, 0, w, t}, {0, b, w, h}, {0, t, l, b}, {r, t, w, b}}};
    for (const auto& band : bands) {
        const TSourceRect part{std::max(band[0], whole.Left), std::max(band[1], whole.Top),
                               std::min(band[2] - 1, whole.Right),
                               std::min(band[3] - 1, whole.Bottom)};
        if (part.Right < part.Left || part.Bottom < part.Top) continue;
        BlendRect(row, D, X + part.Left - whole.Left, Y + part.Top - whole.Top, part, P, Format,
                  Clip);
    }
}

}  // namespace

void TSurfEngine::DrawAlpha(const std::string& SrcName, const std::string& DstName, int32_t X,
                            int32_t Y, uint8_t Opacity, const TRect* SrcRect, uint32_t TintColor,
                            uint8_t TintWeight) {
    if (Recording() && KeptForLayer({.Kind = TLayerCall::Alpha,
                                     .X = X,
                                     .Y = Y,
                                     .Opacity = Opacity,
                                     .HasRect = SrcRect != nullptr,
                                     .Rect = SrcRect ? *SrcRect : TRect{},
                                     .TintColor = TintColor,
                                     .TintWeight = TintWeight},
                                    SrcName, {}, DstName))
        return;
    const TSurface* src = Find(SrcName);
    if (!src) return;
    const TSurface* dst = FindWhole(DstName);
    if (dst) DrawAlphaOnto(*src, *dst, X, Y, Opacity, SrcRect, TintColor, TintWeight);
}

void TSurfEngine::DrawAlphaOnto(const TSurface& Src, const TSurface& Dst, int32_t X, int32_t Y,
                                uint8_t Opacity, const TRect* SrcRect, uint32_t TintColor,
                                uint8_t TintWeight) {
    if (Src.AlphaWidth == -1) return;
    DDPIXELFORMAT format;
    Src.Surface->GetPixelFormat(&format);
    const TLocked s(Src.Surface, DDLOCK_READONLY);
    const TLocked d(Dst.Surface);
    const TRect rect = SrcRect      ? *SrcRect
                       : Src.Border ? TRect{0, 0, Src.Width - 1, Src.Height - 1}
                                    : TRect{0, 0, s.Width - 1, s.Height - 1};
    const TBlendParams p =
        AlphaParams(Opacity, TintColor, TintWeight, static_cast<int32_t>(format.dwRGBBitCount));
    BlendPicture(Src, s, d, X, Y, rect, p, format,
                 FClipping ? FClip : TDDRect{0, 0, d.Width, d.Height});
}

// The search runs through the whole list, so of several fonts with the same name the last one is
// used; null when there is none.
const TSurfFont* TSurfEngine::FindFont(const std::string& Name) const {
    const TSurfFont* found = nullptr;
    for (const TSurfFont& f : Fonts)
        if (f.Name == Name) found = &f;
    return found;
}

void TSurfEngine::DrawText(const std::string& Text, const std::string& FontName,
                           const std::string& DstName, int32_t X, int32_t Y, uint8_t Opacity,
                           uint32_t TintColor, uint8_t TintWeight) {
    if (Recording() && KeptForLayer({.Kind = TLayerCall::Glyphs,
                                     .X = X,
                                     .Y = Y,
                                     .Opacity = Opacity,
                                     .TintColor = TintColor,
                                     .TintWeight = TintWeight},
                                    FontName, Text, DstName))
        return;
    const TSurface* glyphs = Find(FontName);
    if (!glyphs) return;
    const TSurface* dst = FindWhole(DstName);
    if (!dst) return;
    const TSurfFont* font = FindFont(FontName);
    if (font) DrawTextOnto(Text, *glyphs, *font, *dst, X, Y, Opacity, TintColor, TintWeight);
}

void TSurfEngine::DrawTextOnto(const std::string& Text, const TSurface& Glyphs,
                               const TSurfFont& Font, const TSurface& Dst, int32_t X, int32_t Y,
                               uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight) {
    if (Glyphs.AlphaWidth == -1) return;
    DDPIXELFORMAT format;
    Glyphs.Surface->GetPixelFormat(&format);
    const TLocked s(Glyphs.Surface, DDLOCK_READONLY);
    const TLocked d(Dst.Surface);
    const TBlendParams p =
        TextParams(Opacity, TintColor, TintWeight, static_cast<int32_t>(format.dwRGBBitCount));
    const TIntegers& bounds = Font.Bounds;
    const TDDRect clip = FClipping ? FClip : TDDRect{0, 0, d.Width, d.Height};
    int64_t pen = X;
    for (const char ch : Text) {
        const size_t code = static_cast<uint8_t>(ch);
        // A character the font has no glyph for is skipped and takes no room.
        if (code < 32 || code - 31 >= bounds.size()) continue;
        const int64_t first = bounds[code - 32], next = bounds[code - 31];
        const int64_t advance = next - first;
        if (pen + advance > int64_t{Dst.Width} - 1) break;
        int64_t bottom = int64_t{Font.Height} - 1;
        if (int64_t{Font.Height} + Y > int64_t{Dst.Height} - 1)
            bottom = int64_t{Dst.Height} - 1 - Y;
        // Bounds far outside the surface are cut by the blend; keep them inside 32 bits.
        const auto clamp = [](int64_t v) {
            return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
        };
        BlendPicture(Glyphs, s, d, pen, Y, TRect{clamp(first), 0, clamp(next - 1), clamp(bottom)},
                     p, format, clip);
        pen += advance;
    }
}
