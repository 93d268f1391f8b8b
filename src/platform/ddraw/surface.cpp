/*
 * Keeps each drawing surface as rows of pixels in plain memory and copies rectangles between
 * surfaces, clipped, with or without a colour key, never scaled. A surface that holds a presenter
 * is the screen: drawing on it ends in Show, which passes the changed rectangles on to the window.
 * To save a copy, the screen can borrow a whole frame from another surface, the Lender, and note
 * per row in Owed which columns it has not copied yet. FVersion counts changes to a surface, and
 * comparing it with LenderVersion tells whether the borrowed pixels are still those last shown.
 * Code that reads or writes FPixels must therefore call TakeBack first, unless it settles the debt
 * itself as ShowFrom does.
 */
#include <algorithm>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/presenter.h"

// CreateOffscreen refuses other depths, so bits / 8 is 2, 3 or 4 in the rest of the code, and the
// default case in CopyFrom means 3 bytes.
bool IsSupportedDepth(int32_t bits) { return bits == 16 || bits == 24 || bits == 32; }

// 24 and 32 bits share the same masks. At 32 bits the top byte belongs to no mask, so colour key
// comparisons built from these masks ignore it.
DDPIXELFORMAT PixelFormatOfDepth(int32_t bits) {
    DDPIXELFORMAT format;
    format.dwFlags = DDPF_RGB;
    format.dwRGBBitCount = static_cast<uint32_t>(bits);
    if (bits == 16) {
        format.dwRBitMask = 0xF800;
        format.dwGBitMask = 0x07E0;
        format.dwBBitMask = 0x001F;
    } else {
        format.dwRBitMask = 0xFF0000;
        format.dwGBitMask = 0x00FF00;
        format.dwBBitMask = 0x0000FF;
    }
    return format;
}

// Rows padded to 4 bytes, as display drivers hand them out.
static int32_t PitchOf(int32_t width, int32_t bits) { return (width * (bits / 8) + 3) / 4 * 4; }

// FPixels is sized from FPitch, so the class has to declare FPitch before it. A row of 5 pixels at
// 24 bits takes 15 bytes and gets a pitch of 16. Pixels start out as zero.
IDirectDrawSurface7::IDirectDrawSurface7(int32_t width, int32_t height, int32_t bits)
    : FWidth(width),
      FHeight(height),
      FBits(bits),
      FPitch(PitchOf(width, bits)),
      FPixels(static_cast<size_t>(FPitch) * static_cast<size_t>(height), 0) {}

LPDIRECTDRAWSURFACE7 IDirectDrawSurface7::CreateOffscreen(int32_t width, int32_t height,
                                                          int32_t bits) {
    // Sizes are checked before the constructor multiplies them, since a negative height would turn
    // into a huge size_t.
    if (width <= 0 || height <= 0 || !IsSupportedDepth(bits)) return nullptr;
    return std::make_shared<IDirectDrawSurface7>(width, height, bits);
}

LPDIRECTDRAWSURFACE7 IDirectDrawSurface7::CreatePrimary(std::shared_ptr<TPresenter> presenter,
                                                        int32_t width, int32_t height,
                                                        int32_t bits) {
    LPDIRECTDRAWSURFACE7 surface = CreateOffscreen(width, height, bits);
    // Holding a presenter is all that makes a surface the primary one. When the size or depth is
    // refused the result is nullptr and no surface takes the presenter.
    if (surface) surface->Presenter = std::move(presenter);
    return surface;
}

HRESULT IDirectDrawSurface7::GetPixelFormat(DDPIXELFORMAT* format) const {
    if (!format) return DDERR_INVALIDPARAMS;
    *format = PixelFormatOfDepth(FBits);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetSurfaceDesc(DDSURFACEDESC2* desc) const {
    if (!desc) return DDERR_INVALIDPARAMS;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<uint32_t>(FWidth);
    desc->dwHeight = static_cast<uint32_t>(FHeight);
    desc->lPitch = FPitch;
    // The pixel address is given out by Lock alone, after borrowed pixels have been copied in.
    desc->lpSurface = nullptr;
    desc->ddsCaps.dwCaps = Presenter ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_SYSTEMMEMORY;
    desc->ddpfPixelFormat = PixelFormatOfDepth(FBits);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Lock(const TDDRect* rect, DDSURFACEDESC2* desc, uint32_t flags,
                                  void*) {
    // Only the whole surface can be locked; a rectangle is refused rather than ignored.
    if (rect || !desc) return DDERR_INVALIDPARAMS;
    // The caller gets a bare pointer into FPixels, so whatever the surface still owes must be in
    // there before the address leaves.
    TakeBack();
    FReadOnlyLock = (flags & DDLOCK_READONLY) != 0;
    // This call overwrites dwFlags and clears lpSurface, so it has to come before the two lines
    // that add the address.
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = FPixels.data();
    return DD_OK;
}

// Whatever the lock wrote is shown: nothing tells which part it was.
HRESULT IDirectDrawSurface7::Unlock(const TDDRect*) {
    // A read-only lock leaves the version alone, so a screen that borrows from this surface may go
    // on showing its pixels without copying them.
    if (!FReadOnlyLock) ++FVersion;
    FReadOnlyLock = false;
    if (Presenter) Show({{0, 0, FWidth, FHeight}});
    return DD_OK;
}

// Rectangles that do not meet give an inverted result, not a zero one: columns 0 to 10 and 20 to
// 30 give left 20 and right 10. Test the result with IsEmpty before using its width or height.
static TDDRect Intersect(TDDRect a, const TDDRect& b) {
    a.left = std::max(a.left, b.left);
    a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right);
    a.bottom = std::min(a.bottom, b.bottom);
    return a;
}

static bool IsEmpty(const TDDRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Builds the value with the lowest byte first, for the 3-byte pixels that no integer type fits:
// bytes 0x11, 0x22, 0x33 give 0x332211.
static uint32_t ReadPixel(const uint8_t* p, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
    return value;
}

// One row of whole pixels of type T, leaving the keyed ones alone; the loop the compiler
// can keep in registers, where the general one goes byte by byte.
template <typename T>
static void CopyKeyedTail(const uint8_t* from, uint8_t* to, int32_t w, uint32_t colorBits,
                          uint32_t low, uint32_t high) {
    for (int32_t i = 0; i < w; ++i, from += sizeof(T), to += sizeof(T)) {
        T pixel;
        std::memcpy(&pixel, from, sizeof(T));
        const uint32_t value = uint32_t(pixel) & colorBits;
        // The key is a range with both ends included, compared on the colour bits only. The pixel
        // is written as it was read, with its unused bits.
        if (value < low || value > high) std::memcpy(to, &pixel, sizeof(T));
    }
}

#ifdef __SSE2__
// Sixteen bytes a step: the keyed pixels keep what the target had. Colour values stay below
// 2^24 at 32 bits, so signed compares do; 16-bit lanes are moved into the signed range first.
template <typename T>
static int32_t CopyKeyedSse2(const uint8_t* from, uint8_t* to, int32_t w, uint32_t colorBits,
                             uint32_t low, uint32_t high) {
    // Four pixels a step at 32 bits, eight at 16 bits.
    constexpr int32_t step = 16 / sizeof(T);
    const bool wide = sizeof(T) == 4;
    // SSE2 compares 16-bit lanes as signed only. Flipping the top bit of values and limits alike
    // keeps their order: 0x001F becomes 0x801F, which is -32737, and 0xF800 becomes 0x7800, which
    // is 30720.
    const uint32_t flip = wide ? 0 : 0x8000;
    const __m128i bits = wide ? _mm_set1_epi32(int(colorBits)) : _mm_set1_epi16(short(colorBits));
    const __m128i sign = _mm_set1_epi16(short(flip));
    const __m128i lo = wide ? _mm_set1_epi32(int(low)) : _mm_set1_epi16(short(low ^ flip));
    const __m128i hi = wide ? _mm_set1_epi32(int(high)) : _mm_set1_epi16(short(high ^ flip));
    int32_t i = 0;
    // Only whole steps are done, so nothing past the row is read or written. With 21 pixels at 16
    // bits this handles 16 and returns 16, leaving 5 to CopyKeyedTail.
    for (; i + step <= w; i += step) {
        // The unaligned load is needed because a copy may start at any column.
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * sizeof(T)));
        __m128i* dp = reinterpret_cast<__m128i*>(to + i * sizeof(T));
        __m128i v = _mm_and_si128(s, bits);
        __m128i keep;
        if (wide) {
            keep = _mm_or_si128(_mm_cmplt_epi32(v, lo), _mm_cmpgt_epi32(v, hi));
        } else {
            v = _mm_xor_si128(v, sign);
            keep = _mm_or_si128(_mm_cmplt_epi16(v, lo), _mm_cmpgt_epi16(v, hi));
        }
        // All sixteen bytes are keyed, so the target stays as it is and needs neither a load nor a
        // store.
        if (_mm_movemask_epi8(keep) == 0) continue;
        const __m128i d = _mm_loadu_si128(dp);
        // Lanes of keep are all ones or all zeros, so each pixel comes whole from the source or
        // whole from the target. The unmasked s is stored, not v, which has lost bits and may be
        // flipped.
        _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(keep, s), _mm_andnot_si128(keep, d)));
    }
    return i;
}
#endif

template <typename T>
static void CopyKeyedRow(const uint8_t* from, uint8_t* to, int32_t w, uint32_t colorBits,
                         uint32_t low, uint32_t high) {
    // Without SSE2 this stays 0 and the tail loop copies the whole row.
    int32_t done = 0;
#ifdef __SSE2__
    done = CopyKeyedSse2<T>(from, to, w, colorBits, low, high);
#endif
    CopyKeyedTail<T>(from + done * sizeof(T), to + done * sizeof(T), w - done, colorBits, low,
                     high);
}

namespace {

// Where a copy of srcRect of a source with its corner at (x, y) lands inside clip, and the
// source pixel of the landing area's corner.
struct TCopyArea {
    // In the target's coordinates. When it is empty, SourceX and SourceY mean nothing.
    TDDRect Drawn;
    int32_t SourceX, SourceY;
};

// Clips twice, first to the source and then to clip, moving the corner along. Example: a 10 by 10
// source, srcRect columns 2 to 12, x = -3 and a clip starting at 0. The source clip leaves columns
// 2 to 10, the target is -3 to 5, Drawn is 0 to 5 and SourceX is 2 + 0 + 3 = 5.
TCopyArea CopyAreaOf(int32_t x, int32_t y, int32_t srcWidth, int32_t srcHeight, TDDRect srcRect,
                     TDDRect clip) {
    TDDRect inSource = Intersect(srcRect, {0, 0, srcWidth, srcHeight});
    // Cutting off the source's left side moves the landing place by as much: srcRect.left = -4
    // with x = 10 starts at source column 0 and target column 14.
    x += inSource.left - srcRect.left;
    y += inSource.top - srcRect.top;
    TDDRect target{x, y, x + inSource.right - inSource.left, y + inSource.bottom - inSource.top};
    TDDRect drawn = Intersect(target, clip);
    return {drawn, inSource.left + drawn.left - x, inSource.top + drawn.top - y};
}

}  // namespace

// Copies srcRect of src with its corner at (x, y), writing only inside clip (which lies
// inside this surface).
void IDirectDrawSurface7::CopyFrom(int32_t x, int32_t y, const IDirectDrawSurface7& src,
                                   TDDRect srcRect, TDDRect clip, bool useKey) {
    const TCopyArea area = CopyAreaOf(x, y, src.FWidth, src.FHeight, srcRect, clip);
    const TDDRect drawn = area.Drawn;
    // Surfaces of different depths are not converted: nothing is copied and the version stays.
    if (IsEmpty(drawn) || src.FBits != FBits) return;
    // If this surface still owed pixels, a later take-back would write the lender's old ones over
    // what is drawn now. The source needs the same call so that its FPixels are complete when
    // read.
    TakeBack();
    src.TakeBack();
    ++FVersion;
    const int32_t bytes = FBits / 8;
    const int32_t sx = area.SourceX;
    const int32_t sy = area.SourceY;
    const int32_t w = drawn.right - drawn.left;
    const DDPIXELFORMAT format = PixelFormatOfDepth(FBits);
    const uint32_t colorBits = format.dwRBitMask | format.dwGBitMask | format.dwBBitMask;
    // The limits are masked like the pixels, otherwise stray bits in the key would keep it from
    // matching.
    const uint32_t low = src.ColorKey.dwColorSpaceLowValue & colorBits;
    const uint32_t high = src.ColorKey.dwColorSpaceHighValue & colorBits;
    // A copy that asks for a key from a source without one is a plain copy.
    useKey = useKey && src.HasColorKey;
    for (int32_t row = 0; row < drawn.bottom - drawn.top; ++row) {
        const uint8_t* from = src.FPixels.data() + static_cast<size_t>(sy + row) * src.FPitch +
                              static_cast<size_t>(sx) * bytes;
        uint8_t* to = FPixels.data() + static_cast<size_t>(drawn.top + row) * FPitch +
                      static_cast<size_t>(drawn.left) * bytes;
        if (!useKey) {
            std::memcpy(to, from, static_cast<size_t>(w) * bytes);
            continue;
        }
        switch (bytes) {
            case 4:
                CopyKeyedRow<uint32_t>(from, to, w, colorBits, low, high);
                break;
            case 2:
                CopyKeyedRow<uint16_t>(from, to, w, colorBits, low, high);
                break;
            default:
                for (int32_t i = 0; i < w; ++i, from += bytes, to += bytes) {
                    const uint32_t value = ReadPixel(from, bytes) & colorBits;
                    if (value < low || value > high) std::memcpy(to, from, bytes);
                }
        }
    }
}

namespace {

// Copying into a local lets eight bytes be read from any address, aligned or not.
uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes [first, last) where two rows of n bytes differ; false when they are the same.
bool ChangedBytes(const uint8_t* a, const uint8_t* b, size_t n, size_t& first, size_t& last) {
    // Equal rows leave here, which also guarantees that the byte loops below meet a difference and
    // stop. With n = 20 and differences at bytes 9 and 13, the first word matches, the byte loop
    // moves first from 8 to 9, and last comes down from 20 to 14.
    if (std::memcmp(a, b, n) == 0) return false;
    first = 0;
    while (first + 8 <= n && Word(a + first) == Word(b + first)) first += 8;
    while (a[first] == b[first]) ++first;
    last = n;
    while (last >= first + 8 && Word(a + last - 8) == Word(b + last - 8)) last -= 8;
    while (a[last - 1] == b[last - 1]) --last;
    return true;
}

}  // namespace

// Rows that changed are copied and gathered into bands of neighbouring rows, each as wide as
// the changes in it, so that the presenter sends on those bands alone.
void IDirectDrawSurface7::ShowFrom(int32_t x, int32_t y, const IDirectDrawSurface7& src,
                                   TDDRect srcRect, TDDRect clip, bool useKey) {
    const TCopyArea area = CopyAreaOf(x, y, src.FWidth, src.FHeight, srcRect, clip);
    const TDDRect drawn = area.Drawn;
    std::vector<TDDRect> changed;
    if (IsEmpty(drawn) || src.FBits != FBits) {
        // An empty list is still worth presenting, since a whole frame may be pending after an
        // expose or a resize.
        Show(changed);
        return;
    }
    src.TakeBack();
    // What the screen owes from a surface drawn on since is no longer to be had: those
    // columns are sent whatever they hold, the rest as compared.
    std::vector<std::pair<int32_t, int32_t>> forced;
    // Owed pixels may be forgotten only if this copy replaces every one of them, so it must cover
    // the whole surface and skip no keyed pixels.
    const bool whole =
        drawn.left == 0 && drawn.top == 0 && drawn.right == FWidth && drawn.bottom == FHeight;
    // The ordinary take-back would copy the owed pixels only to have them overwritten, and would
    // make the presenter send the whole frame. Dropping the lender here avoids both.
    if (Lender && LenderChanged() && whole && !(useKey && src.HasColorKey)) {
        forced = Owed;
        std::fill(Owed.begin(), Owed.end(), std::pair<int32_t, int32_t>{0, 0});
        Lender.reset();
    }
    TakeBack();
    // A keyed copy is not compared with what was there; its whole area is reported as changed.
    if (useKey && src.HasColorKey) {
        CopyFrom(x, y, src, srcRect, clip, useKey);
        Show({drawn});
        return;
    }
    const int32_t bytes = FBits / 8;
    const size_t n = static_cast<size_t>(drawn.right - drawn.left) * bytes;
    for (int32_t row = drawn.top; row < drawn.bottom; ++row) {
        const uint8_t* from = src.FPixels.data() +
                              static_cast<size_t>(area.SourceY + row - drawn.top) * src.FPitch +
                              static_cast<size_t>(area.SourceX) * bytes;
        uint8_t* to = FPixels.data() + static_cast<size_t>(row) * FPitch +
                      static_cast<size_t>(drawn.left) * bytes;
        size_t first = 0, last = 0;
        const bool differs = ChangedBytes(from, to, n, first, last);
        // Indexing by row and using the owed columns as byte offsets both rely on drawn starting
        // at 0, 0, which holds whenever forced is filled.
        if (!forced.empty() && forced[size_t(row)].first < forced[size_t(row)].second) {
            const size_t owedFirst = size_t(forced[size_t(row)].first) * size_t(bytes);
            const size_t owedLast = size_t(forced[size_t(row)].second) * size_t(bytes);
            // first and last are both 0 for a row that did not differ, so they must not be merged
            // with the owed span.
            first = differs ? std::min(first, owedFirst) : owedFirst;
            last = differs ? std::max(last, owedLast) : owedLast;
        } else if (!differs) {
            continue;
        }
        std::memcpy(to + first, from + first, last - first);
        // Byte bounds are widened to whole pixels. Bytes 9 to 14 at 4 bytes a pixel give 9 / 4 = 2
        // on the left and (14 + 3) / 4 = 4 on the right, so columns 2 and 3 are sent.
        const int32_t left = drawn.left + static_cast<int32_t>(first) / bytes;
        const int32_t right = drawn.left + static_cast<int32_t>((last + bytes - 1) / bytes);
        // True only if the row just above changed too. Row 3 with columns 10 to 20 and row 4 with
        // 15 to 30 become one band of columns 10 to 30, rows 3 to 5; a change in row 6 starts a
        // new one.
        if (!changed.empty() && changed.back().bottom == row) {
            TDDRect& band = changed.back();
            band.left = std::min(band.left, left);
            band.right = std::max(band.right, right);
            band.bottom = row + 1;
        } else {
            changed.push_back({left, row, right, row + 1});
        }
    }
    if (!changed.empty()) ++FVersion;
    Show(changed);
}

HRESULT IDirectDrawSurface7::BltFast(int32_t x, int32_t y, const LPDIRECTDRAWSURFACE7& src,
                                     const TDDRect* srcRect, uint32_t flags) {
    if (!src) return DDERR_INVALIDPARAMS;
    // A copy of a surface onto itself reads from a snapshot, so overlapping rows stay intact.
    std::optional<IDirectDrawSurface7> snapshot;
    if (src.get() == this) {
        // Taking back before the copy gives the snapshot complete pixels and no lender of its own.
        TakeBack();
        snapshot.emplace(*this);
    }
    const IDirectDrawSurface7& from = snapshot ? *snapshot : *src;
    const TDDRect whole{0, 0, from.FWidth, from.FHeight};
    const bool useKey = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
    // The position is in this surface's own coordinates here; unlike Blt, a clipper plays no part.
    if (Presenter)
        ShowFrom(x, y, from, srcRect ? *srcRect : whole, {0, 0, FWidth, FHeight}, useKey);
    else
        CopyFrom(x, y, from, srcRect ? *srcRect : whole, {0, 0, FWidth, FHeight}, useKey);
    return DD_OK;
}

// With a clipper the target is in screen coordinates and only the window's client area
// (where this surface's pixels are shown) is drawn.
TDDRect IDirectDrawSurface7::BltTarget(const TDDRect* dstRect) const {
    TDDRect target = dstRect ? *dstRect : TDDRect{0, 0, FWidth, FHeight};
    TDDRect client;
    if (Clipper && WindowClientArea(Clipper->GetHWnd(), client)) {
        // With the client area at 100, 50 on the screen, a target of 110, 60 to 210, 160 becomes
        // 10, 10 to 110, 110. Without a clipper or a window the rectangle stays as given.
        target = {target.left - client.left, target.top - client.top, target.right - client.left,
                  target.bottom - client.top};
    }
    return target;
}

HRESULT IDirectDrawSurface7::Blt(const TDDRect* dstRect, const LPDIRECTDRAWSURFACE7& src,
                                 const TDDRect* srcRect, uint32_t flags, const void*) {
    if (!src) return DDERR_INVALIDPARAMS;
    std::optional<IDirectDrawSurface7> snapshot;
    if (src.get() == this) {
        TakeBack();
        snapshot.emplace(*this);
    }
    const IDirectDrawSurface7& from = snapshot ? *snapshot : *src;
    TDDRect source_rect = srcRect ? *srcRect : TDDRect{0, 0, from.FWidth, from.FHeight};
    const TDDRect target = BltTarget(dstRect);
    const TDDRect clip = Intersect({0, 0, FWidth, FHeight}, target);
    // Nothing is stretched. A source 100 wide on a target 60 wide gives its first 60 columns, and
    // a source smaller than the target leaves the rest of the target untouched.
    source_rect.right = std::min(source_rect.right, source_rect.left + target.right - target.left);
    source_rect.bottom = std::min(source_rect.bottom, source_rect.top + target.bottom - target.top);
    const bool useKey = (flags & DDBLT_KEYSRC) != 0;
    if (Presenter)
        ShowFrom(target.left, target.top, from, source_rect, clip, useKey);
    else
        CopyFrom(target.left, target.top, from, source_rect, clip, useKey);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::BltParts(const TDDRect* dstRect, const LPDIRECTDRAWSURFACE7& src,
                                      const std::vector<TDDRect>& parts) {
    // A surface cannot lend to itself: as its own Lender it would hold a reference that keeps it
    // alive.
    if (!src || src.get() == this) return DDERR_INVALIDPARAMS;
    const TDDRect target = BltTarget(dstRect);
    const TDDRect clip = Intersect({0, 0, FWidth, FHeight}, target);
    std::vector<TDDRect> shown;
    shown.reserve(parts.size());
    // A frame that covers the screen one to one is shown from where it was composed: the
    // screen need not hold a copy of it until its own pixels are wanted.
    if (Presenter && target.left == 0 && target.top == 0 && clip.right == FWidth &&
        clip.bottom == FHeight && src->FWidth == FWidth && src->FHeight == FHeight &&
        src->FBits == FBits) {
        // Owed describes one lender only, so the debt to another is settled first. With the same
        // lender the new parts simply add to it.
        if (Lender != src) TakeBack();
        for (const TDDRect& part : parts) {
            const TDDRect drawn = Intersect(part, clip);
            if (IsEmpty(drawn)) continue;
            Owe(drawn);
            shown.push_back(drawn);
        }
        if (!shown.empty()) {
            // The shared pointer keeps the source alive until its pixels are taken back, even if
            // the caller lets go of it.
            Lender = src;
            ++FVersion;
        }
        // Recorded before Show, which would otherwise see a changed lender and copy. It is also
        // recorded when no part was shown, so the parts passed in must name every change made to
        // the source since the last call.
        if (Lender) LenderVersion = src->Version();
        Show(shown);
        return DD_OK;
    }
    TakeBack();
    for (const TDDRect& part : parts) {
        // Each part keeps its place: its position in the source is also its offset from the
        // target's corner.
        const int32_t x = target.left + part.left, y = target.top + part.top;
        // CopyFrom does not report what it wrote, so the same clipping is worked out here for the
        // list to show.
        const TDDRect drawn = CopyAreaOf(x, y, src->FWidth, src->FHeight, part, clip).Drawn;
        if (IsEmpty(drawn) || src->FBits != FBits) continue;
        CopyFrom(x, y, *src, part, clip, false);
        shown.push_back(drawn);
    }
    Show(shown);
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetColorKey(uint32_t flags, const DDCOLORKEY* key) {
    if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
    ++FVersion;
    // A null key turns keying off; the old ColorKey value stays but is not used.
    HasColorKey = key != nullptr;
    if (key) ColorKey = *key;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(const LPDIRECTDRAWCLIPPER& clipper) {
    Clipper = clipper;
    return DD_OK;
}

// The pixels are kept in plain memory and are never lost: showing them again is enough.
HRESULT IDirectDrawSurface7::Restore() {
    ++FVersion;
    // Must come before Show, whose empty list would otherwise send nothing.
    if (Presenter) Presenter->Invalidate();
    Show({});
    return DD_OK;
}

void IDirectDrawSurface7::Show(const std::vector<TDDRect>& changed) {
    if (!Presenter) return;
    // The lender has the screen's size and depth, so the changed rectangles fit its pixels as they
    // are.
    if (Lender && !LenderChanged()) {
        Presenter->Present(Lender->FPixels.data(), Lender->FPitch, changed);
        return;
    }
    // Reached with a lender only if it was drawn on since. The take-back then invalidates the
    // presenter, and the present below sends the whole frame.
    TakeBack();
    Presenter->Present(FPixels.data(), FPitch, changed);
}

void IDirectDrawSurface7::Owe(const TDDRect& part) {
    // One span of columns per row, the right end excluded; an empty span such as 0, 0 means
    // nothing is owed.
    if (Owed.empty()) Owed.assign(size_t(FHeight), {0, 0});
    for (int32_t row = part.top; row < part.bottom; ++row) {
        std::pair<int32_t, int32_t>& owed = Owed[size_t(row)];
        // A row keeps a single span, so owing 10 to 20 and then 40 to 50 gives 10 to 50, and the
        // columns between are taken back as well.
        owed = owed.first < owed.second
                   ? std::pair{std::min(owed.first, part.left), std::max(owed.second, part.right)}
                   : std::pair{part.left, part.right};
    }
}

// Call only while there is a Lender; the pointer is not checked here.
bool IDirectDrawSurface7::LenderChanged() const { return Lender->Version() != LenderVersion; }

void IDirectDrawSurface7::TakeBackOwed() const {
    // The local pointer keeps the lender alive through the copy, while this surface already counts
    // as having none.
    const std::shared_ptr<const IDirectDrawSurface7> lender = std::move(Lender);
    Lender.reset();
    const size_t bytes = size_t(FBits / 8);
    for (int32_t row = 0; row < FHeight; ++row) {
        // Owed has an entry for every row here, because BltParts sets Lender only after Owe has
        // run.
        std::pair<int32_t, int32_t>& owed = Owed[size_t(row)];
        if (owed.first < owed.second)
            std::memcpy(FPixels.data() + size_t(row) * size_t(FPitch) + size_t(owed.first) * bytes,
                        lender->FPixels.data() + size_t(row) * size_t(lender->FPitch) +
                            size_t(owed.first) * bytes,
                        size_t(owed.second - owed.first) * bytes);
        owed = {0, 0};
    }
    // Drawn on since it was shown, the lender no longer holds what the window shows: the
    // window gets what the screen holds now, whole.
    if (lender->Version() != LenderVersion && Presenter) Presenter->Invalidate();
}

// The window set here is the one BltTarget asks for its client area; the first argument is
// ignored.
HRESULT IDirectDrawClipper::SetHWnd(uint32_t, HWND wnd) {
    Wnd = wnd;
    return DD_OK;
}
