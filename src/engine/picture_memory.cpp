// How loaded pictures are kept small: one copy of equal masks, and a large border of one
// pixel kept as a single row.
#include <cstring>
#include <utility>

#include "engine/surf_engine.h"

// Keeps pictures small in memory and reads them back as if they were whole. DropBorder swaps a
// picture's surface and mask for their inner part plus one row that stands for the border, and
// MakeWhole undoes it. PictureBytesAt and CoverageAt give the same pixel for either form. Width
// and Height stay those of the whole picture, while AlphaWidth follows the mask held. ShareMask
// makes equal masks use one buffer, which relies on TSharedBytes copying a shared buffer before it
// is written.
TSharedBytes::TSharedBytes(std::vector<uint8_t> Bytes)
    : FBytes(std::make_shared<std::vector<uint8_t>>(std::move(Bytes))) {}

// Copies the buffer first when others hold it too. The reference is for immediate use: a copy of
// this object made later shares the buffer, and a write through the old reference would show in
// both.
uint8_t& TSharedBytes::operator[](size_t i) {
    if (FBytes.use_count() > 1) FBytes = std::make_shared<std::vector<uint8_t>>(*FBytes);
    return (*FBytes)[i];
}

// A new buffer rather than a fill in place, so whoever shares the old one keeps its bytes.
void TSharedBytes::assign(size_t Count, uint8_t Value) {
    FBytes = std::make_shared<std::vector<uint8_t>>(Count, Value);
}

// Outside the part kept, a picture without its border is its border's pixel.
const uint8_t* PictureBytesAt(const TSurface& Picture, int32_t X, int32_t Y) {
    const IDirectDrawSurface7& kept = *Picture.Surface;
    const size_t bytes = size_t(kept.BitCount() / 8);
    int32_t x = X, y = Y;
    if (Picture.Border) {
        x -= Picture.Border->Left;
        y -= Picture.Border->Top;
        // With Left 10 and a kept width of 50, X = 9 gives x = -1 and X = 60 gives x = 50, both
        // border; X = 10 to 59 are kept. The border row is as wide as the whole picture, so it is
        // indexed by X, not x.
        if (x < 0 || y < 0 || x >= kept.Width() || y >= kept.Height())
            return Picture.Border->Pixels.data() + size_t(X) * bytes;
    }
    return kept.Pixels() + size_t(y) * size_t(kept.Pitch()) + size_t(x) * bytes;
}

uint8_t CoverageAt(const TSurface& Picture, int32_t X, int32_t Y) {
    if (Picture.AlphaWidth <= 0) return 255;
    int32_t x = X, y = Y;
    if (Picture.Border) {
        x -= Picture.Border->Left;
        y -= Picture.Border->Top;
        // The mask's height is not stored, so its size tells where it ends: 1000 bytes in rows of
        // 50 make 20 rows, and y = 20 gives 1000, already border.
        if (x < 0 || y < 0 || x >= Picture.AlphaWidth ||
            size_t(y) * size_t(Picture.AlphaWidth) >= Picture.Alpha.size())
            return Picture.Border->Mask[size_t(X)];
    }
    return Picture.Alpha[size_t(y) * size_t(Picture.AlphaWidth) + size_t(x)];
}

namespace {

// Below this a border is not worth a copy of the picture.
constexpr size_t LeastBorderBytes = 64 * 1024;

// The size and a few bytes spread over the mask: equal masks have equal keys, and a whole
// comparison decides among the few others.
uint64_t SampleKey(const TSharedBytes& Mask) {
    uint64_t key = 1469598103934665603u;
    const auto mix = [&](uint64_t v) { key = (key ^ v) * 1099511628211u; };
    const size_t n = Mask.size();
    mix(n);
    // The index stays below n even for short masks, which repeat bytes: n = 10 ends at 630 / 64 =
    // 9. An empty mask has no byte to sample; ShareMask turns it away first.
    for (size_t k = 0; k < 64; ++k) mix(Mask[k * n / 64]);
    return key;
}

}  // namespace

void TSurfEngine::ShareMask(TSurface& Picture) {
    if (Picture.Alpha.empty()) return;
    const uint64_t key = SampleKey(Picture.Alpha);
    const auto [first, last] = FMasks.equal_range(key);
    for (auto kept = first; kept != last; ++kept)
        if (kept->second == Picture.Alpha) {
            Picture.Alpha = kept->second;
            return;
        }
    // The map's own hold on the buffer means a later write through the picture's mask copies it,
    // so the entry still matches its key.
    FMasks.emplace(key, Picture.Alpha);
}

void TSurfEngine::DropBorder(TSurface& Picture) const {
    if (!Picture.Surface || Picture.Border) return;
    const IDirectDrawSurface7& whole = *Picture.Surface;
    const int32_t w = Picture.Width, h = Picture.Height, bytes = whole.BitCount() / 8;
    if (w != whole.Width() || h != whole.Height() || Picture.AlphaWidth != w ||
        Picture.Alpha.size() != size_t(w) * size_t(h))
        return;
    // Even dropping everything would save too little. The extra byte is the mask's: at 32 bits,
    // 100 x 100 pixels take 50000 bytes, below 65536.
    if (size_t(w) * size_t(h) * size_t(bytes + 1) < LeastBorderBytes) return;
    const uint8_t* pixels = whole.Pixels();
    const uint8_t* mask = Picture.Alpha.data();
    const size_t pitch = size_t(whole.Pitch());
    // A row of the corner's pixel: what a row of the border is.
    auto row = std::make_shared<TPictureBorder>();
    row->Mask.assign(size_t(w), mask[0]);
    row->Pixels.resize(size_t(w) * size_t(bytes));
    for (int32_t x = 0; x < w; ++x)
        std::memcpy(row->Pixels.data() + size_t(x) * size_t(bytes), pixels, size_t(bytes));
    // Columns From to To - 1 of row y are border.
    const auto border = [&](int32_t y, int32_t From, int32_t To) {
        // An empty range (n = 0) counts as border, which the column scans below need once left is
        // 0 or right is w.
        const size_t at = size_t(From) * size_t(bytes), n = size_t(To - From);
        return std::memcmp(pixels + size_t(y) * pitch + at, row->Pixels.data() + at,
                           n * size_t(bytes)) == 0 &&
               std::memcmp(mask + size_t(y) * size_t(w) + size_t(From), row->Mask.data(), n) == 0;
    };
    int32_t top = 0, bottom = h;
    while (top < h && border(top, 0, w)) ++top;
    // A picture of one pixel throughout has no inside to keep and stays as it is. Past this, row
    // top is not all border, which stops the upward scan from the bottom.
    if (top == h) return;
    while (border(bottom - 1, 0, w)) --bottom;
    // These start crossed so that row top is tested over its full width and sets both. Later rows
    // can only widen the span: with left at 10, a row first differing in column 4 moves it to 4,
    // one differing from column 12 leaves it.
    int32_t left = w, right = 0;
    for (int32_t y = top; y < bottom; ++y) {
        if (!border(y, 0, left)) {
            left = 0;
            while (border(y, left, left + 1)) ++left;
        }
        if (!border(y, right, w)) {
            right = w;
            while (border(y, right - 1, right)) --right;
        }
    }
    const int32_t keptW = right - left, keptH = bottom - top;
    const size_t dropped = size_t(w) * size_t(h) - size_t(keptW) * size_t(keptH);
    if (dropped * size_t(bytes + 1) < LeastBorderBytes) return;

    LPDIRECTDRAWSURFACE7 kept =
        IDirectDrawSurface7::CreateOffscreen(keptW, keptH, whole.BitCount());
    // Nothing in the picture has changed yet, so it simply stays whole.
    if (!kept) return;
    uint8_t* to = kept->Pixels();
    std::vector<uint8_t> keptMask(size_t(keptW) * size_t(keptH));
    for (int32_t y = 0; y < keptH; ++y) {
        std::memcpy(to + size_t(y) * size_t(kept->Pitch()),
                    pixels + size_t(top + y) * pitch + size_t(left) * size_t(bytes),
                    size_t(keptW) * size_t(bytes));
        std::memcpy(keptMask.data() + size_t(y) * size_t(keptW),
                    mask + size_t(top + y) * size_t(w) + size_t(left), size_t(keptW));
    }
    row->Left = left;
    row->Top = top;
    // Only after the copying: pixels and mask point into the buffers that these assignments may
    // free.
    Picture.Surface = std::move(kept);
    Picture.Alpha = TSharedBytes(std::move(keptMask));
    Picture.AlphaWidth = keptW;
    Picture.Border = std::move(row);
}

bool TSurfEngine::MakeWhole(const std::string& Name) {
    const int i = IndexOfSurface(Name);
    if (i < 0) return false;
    TSurface& picture = Surfaces[size_t(i)];
    if (!picture.Border || !picture.Surface) return true;
    const TPictureBorder& border = *picture.Border;
    const IDirectDrawSurface7& kept = *picture.Surface;
    const int32_t w = picture.Width, h = picture.Height, bytes = kept.BitCount() / 8;
    LPDIRECTDRAWSURFACE7 whole = IDirectDrawSurface7::CreateOffscreen(w, h, kept.BitCount());
    if (!whole) return false;
    uint8_t* to = whole->Pixels();
    std::vector<uint8_t> mask(size_t(w) * size_t(h));
    const int32_t keptW = kept.Width(), keptH = kept.Height();
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = to + size_t(y) * size_t(whole->Pitch());
        uint8_t* maskRow = mask.data() + size_t(y) * size_t(w);
        // Each row starts as pure border and the kept part is laid over it, so rows above and
        // below the inside are finished here.
        std::memcpy(row, border.Pixels.data(), size_t(w) * size_t(bytes));
        std::memcpy(maskRow, border.Mask.data(), size_t(w));
        const int32_t k = y - border.Top;
        if (k < 0 || k >= keptH) continue;
        std::memcpy(row + size_t(border.Left) * size_t(bytes),
                    kept.Pixels() + size_t(k) * size_t(kept.Pitch()),
                    size_t(keptW) * size_t(bytes));
        std::memcpy(maskRow + border.Left, picture.Alpha.data() + size_t(k) * size_t(keptW),
                    size_t(keptW));
    }
    // The references kept and border look into what is replaced here, so the swap waits until all
    // rows are built.
    picture.Surface = std::move(whole);
    picture.Alpha = TSharedBytes(std::move(mask));
    picture.AlphaWidth = w;
    picture.Border.reset();
    return true;
}

const TSurface* TSurfEngine::FindWhole(const std::string& Name) {
    const TSurface* found = Find(Name);
    // MakeWhole changes the picture in its place in Surfaces, so found still points to it
    // afterwards.
    if (found && found->Border && !MakeWhole(Name)) return nullptr;
    return found;
}
