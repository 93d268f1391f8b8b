/*
 * Keeps the engine's named surfaces: finds them by name, blits between them, and fills them from
 * PNG and JPEG members of an archive folder. A surface list may first go through QueueSurfaceList,
 * which hands its pictures to the decoder ahead of time; LoadSurfaceList then loads the same
 * pictures one by one, taking a decoded one where it is ready. Each loaded picture ends as a
 * record in Surfaces, and several records may share one pixel surface. FLoaded remembers which PNG
 * members are already loaded, while FIndex and FRecent only speed up the name lookup and can be
 * rebuilt from Surfaces.
 */
#include <algorithm>
#include <cmath>

#include "archive/file_folder.h"
#include "archive/words.h"
#include "engine/pixel_convert.h"
#include "engine/surf_engine.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/string_list.h"

TSurfEngine::TSurfEngine(TDisplayDevice& Device) : Device(Device) {}

TSurfEngine::~TSurfEngine() { Destroy(); }

// Growing the list may move its records, so a pointer obtained from Find must not be kept across
// this call.
void TSurfEngine::AddSurface(TSurface Surface) { Surfaces.push_back(std::move(Surface)); }

// Every draw call finds its surfaces by name: an index by name, made again whenever the list
// is not the one it was made for, saves a scan of a few hundred names each time.
int TSurfEngine::IndexOfSurface(const std::string& Name) const {
    // Nearly every call draws onto the frame: the last two found are tried before the index.
    if (FIndexedSize == Surfaces.size() && FIndexedData == Surfaces.data())
        for (size_t k = 0; k < FRecent.size(); ++k)
            if (FRecent[k] < Surfaces.size() && Surfaces[FRecent[k]].Name == Name) {
                // Moves the hit to the front, so the slot read below is right for either k.
                if (k == 1) std::swap(FRecent[0], FRecent[1]);
                return static_cast<int>(FRecent[0]);
            }
    // The first pass trusts an index that still fits the list's size and address; the second
    // rebuilds it whatever they say.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || FIndexedSize != Surfaces.size() || FIndexedData != Surfaces.data()) {
            FIndex.clear();
            // emplace leaves an existing key alone, so of several records with one name the first
            // in the list is found.
            for (size_t i = 0; i < Surfaces.size(); ++i) FIndex.emplace(Surfaces[i].Name, i);
            FIndexedSize = Surfaces.size();
            FIndexedData = Surfaces.data();
            // SIZE_MAX fails the bounds test above, which marks both slots as empty. Positions
            // remembered from the old list must not survive the rebuild.
            FRecent = {SIZE_MAX, SIZE_MAX};
        }
        const auto found = FIndex.find(Name);
        if (found == FIndex.end()) return -1;
        // A name changed in place since the index was made sends it round once more.
        if (Surfaces[found->second].Name == Name) {
            // The right side is built before the assignment, so the former first slot moves to
            // second: {5, 2} becomes {9, 5} after finding 9, and finding 5 next swaps them to {5,
            // 9}.
            FRecent = {found->second, FRecent[0]};
            return static_cast<int>(found->second);
        }
    }
    return -1;
}

const TSurface* TSurfEngine::Find(const std::string& Name) const {
    const int i = IndexOfSurface(Name);
    // A record whose surface was released (during a display switch) draws nothing.
    if (i < 0 || !Surfaces[static_cast<size_t>(i)].Surface) return nullptr;
    return &Surfaces[static_cast<size_t>(i)];
}

// Removes one record, the first of that name, and moves the later ones down by one. The pixels
// stay alive while another record made by ShareLoaded still holds them.
void TSurfEngine::DeleteSurface(const std::string& Name) {
    const int i = IndexOfSurface(Name);
    if (i >= 0) Surfaces.erase(Surfaces.begin() + i);
}

void TSurfEngine::Destroy() {
    Surfaces.clear();
    FLoaded.clear();
    FMasks.clear();
    for (TSurfFont& font : Fonts) font.Bounds.clear();
    Fonts.clear();
}

void TSurfEngine::BltSurface(const std::string& SrcName, const std::string& DstName, int32_t X,
                             int32_t Y, uint32_t Flags) {
    if (Recording() && KeptForLayer({.Kind = TLayerCall::Copy, .X = X, .Y = Y, .Flags = Flags},
                                    SrcName, {}, DstName))
        return;
    const TSurface* src = FindWhole(SrcName);
    const TSurface* dst = FindWhole(DstName);
    if (src && dst) BltOnto(*src, *dst, X, Y, Flags);
}

void TSurfEngine::BltOnto(const TSurface& Src, const TSurface& Dst, int32_t X, int32_t Y,
                          uint32_t Flags) {
    if (!FClipping) {
        Dst.Surface->BltFast(X, Y, Src.Surface, nullptr, Flags);
        return;
    }
    // Part is in source coordinates. Adding its left and top to the target keeps the remaining
    // pixels where the unclipped picture would have had them: with X = -10 and Part.left = 10 the
    // blit starts at 0.
    TDDRect Part;
    if (ClipSource(X, Y, Src.Surface->Width(), Src.Surface->Height(), Part))
        Dst.Surface->BltFast(X + Part.left, Y + Part.top, Src.Surface, &Part, Flags);
}

// Surface is emptied first, so a refused size or a missing DD leaves the caller with no surface,
// not the previous one.
bool TSurfEngine::CreateSurface(const LPDIRECTDRAW7& DD, LPDIRECTDRAWSURFACE7& Surface,
                                int32_t Width, int32_t Height) {
    Surface.reset();
    if (!DD || Width <= 0 || Height <= 0) return false;
    DDSURFACEDESC2 desc;
    // No pixel format is flagged, which in DirectDraw means the display's own. That is why the
    // loaders compare BitCount with DisplayBits before reusing a surface.
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = static_cast<uint32_t>(Width);
    desc.dwHeight = static_cast<uint32_t>(Height);
    desc.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY;
    return DD->CreateSurface(&desc, Surface, nullptr) == DD_OK && Surface;
}

namespace {

// Rows of the image that fit the surface, converted one by one; OnRow runs after each.
template <typename Convert, typename OnRow>
bool ConvertImage(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Image, Convert convert,
                  OnRow onRow) {
    DDPIXELFORMAT format;
    Surface->GetPixelFormat(&format);
    DDSURFACEDESC2 desc;
    if (Surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK || !desc.lpSurface)
        return false;
    auto* pixels = static_cast<uint8_t*>(desc.lpSurface);
    const int32_t width = std::min(Image.Width, static_cast<int32_t>(desc.dwWidth));
    const int32_t height = std::min(Image.Height, static_cast<int32_t>(desc.dwHeight));
    // The whole picture must be there, at three bytes a pixel: 100 by 50 needs 15000. With fewer,
    // no row is converted, but the surface is still unlocked and the result is true.
    const bool rowsPresent =
        Image.Bgr.size() >= static_cast<size_t>(Image.Width) * Image.Height * 3;
    for (int32_t y = 0; rowsPresent && y < height; ++y) {
        // Surface rows lie lPitch bytes apart, which may be more than the pixels of a row take up.
        convert(pixels + static_cast<size_t>(y) * desc.lPitch, Image.BgrRow(y), width, format);
        onRow(y);
    }
    Surface->Unlock(nullptr);
    return true;
}

}  // namespace

// Needs no engine or device, but dereferences Surface, so the caller must have checked it, as
// PNGToSurface does.
bool WritePNGPixels(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Png) {
    return ConvertImage(Surface, Png, ConvertPNGRow, [](int32_t) {});
}

bool TSurfEngine::PNGToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Png) {
    if (!Device.DDObject || !Surface) return false;
    return WritePNGPixels(Surface, Png);
}

bool TSurfEngine::BitmapToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Bitmap) {
    if (!Device.DDObject || !Surface) return false;
    // Rows count from 0, so with this total the last one fills the bar: of 101 rows, row 50 gives
    // 50/100, half.
    const int32_t last = Bitmap.Height - 1;
    return ConvertImage(Surface, Bitmap, ConvertBitmapRow, [&](int32_t y) {
        if (Device.LoadingProgressOn) AdvanceProgress(y, last);
    });
}

// Sets the bar to Done out of Total, rounded down: 1 of 3 with MaxValue 200 gives 66. It is drawn
// only when the segment count rises, since this runs for each picture row; a fall back to the
// start draws nothing.
void TSurfEngine::AdvanceProgress(int32_t Done, int32_t Total) {
    if (!ProgressBar) return;
    TProgressBar& bar = *ProgressBar;
    const auto before = static_cast<uint8_t>(bar.Segments());
    // A run of a single step is complete as soon as it starts.
    bar.Value =
        Total <= 0
            ? bar.MaxValue
            : static_cast<int32_t>(std::trunc(static_cast<double>(Done) / Total * bar.MaxValue));
    if (bar.Segments() > before) DrawProgress();
}

void TSurfEngine::SetColorKey(const std::string& Name, uint32_t Key) {
    const TSurface* s = FindWhole(Name);
    if (!s) return;
    DDCOLORKEY key;
    // Equal bounds make the key a single colour, not a range.
    key.dwColorSpaceLowValue = key.dwColorSpaceHighValue = Key;
    s->Surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

namespace {

// The member decoded ahead, or else read and decoded now; the archive keeps no copy of the
// bytes once they are decoded.
TDecodedPicture DecodedMember(TPictureDecoder& Decoder, TFileFolder& Folder,
                              const std::string& Member, TPictureKind Kind) {
    TDecodedPicture picture;
    // Only a picture from Take can bring a ready surface in Made; one decoded below fills just
    // Image.
    if (Decoder.Take(Folder, Member, Kind, picture)) return picture;
    TMemoryStream& stream = Folder.Member(Member);
    const auto size = static_cast<size_t>(stream.Size());
    picture.Image = Kind == TPictureKind::Png ? ReadPNG(stream.Memory(), size)
                                              : ReadJPEG(stream.Memory(), size);
    // The stream belongs to the folder and must not be used after this; the decoded rows are held
    // by picture.
    Folder.Release(Member);
    return picture;
}

// The pictures a surface list names, in its order: surface name, member and kind.
struct TListedPicture {
    std::string Name, Member;
    TPictureKind Kind;
};

std::vector<TListedPicture> ListedPictures(TFileFolder& Folder, const std::string& ListName) {
    TStringList lines;
    lines.LoadFromStream(Folder.Member(ListName));
    std::vector<TListedPicture> listed;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines.Strings(i);
        const std::string member = ExtractWord(line, 2);
        // The test is case-sensitive and looks only at the ending; a line whose second word fits
        // neither kind, such as a blank one, is skipped.
        if (member.ends_with("png"))
            listed.push_back({ExtractWord(line, 1), member, TPictureKind::Png});
        else if (member.ends_with("jpg"))
            listed.push_back({ExtractWord(line, 1), member, TPictureKind::Jpeg});
    }
    return listed;
}

// The member as the archive file holds it: one added in memory may be any bytes.
std::string StoredName(const TFileFolder& Folder, const std::string& Member) {
    const int index = Folder.IndexOf(Member);
    // An empty name tells ShareLoaded and NoteLoaded to leave the member out of sharing.
    if (index < 0 || Folder.Status(index) == msInMemory) return {};
    return Folder.Dir()[static_cast<size_t>(index)].Name;
}

}  // namespace

// Adds a second record on the pixels of an already loaded member, so drawing onto one name shows
// under the other. False means that nothing was added and the caller must load the picture itself.
bool TSurfEngine::ShareLoaded(const TFileFolder& Folder, const std::string& Name,
                              const std::string& Member) {
    const std::string stored = StoredName(Folder, Member);
    const auto found = FLoaded.find({&Folder, stored});
    if (stored.empty() || found == FLoaded.end() || !Device.DDObject) return false;
    // FLoaded does not keep surfaces alive: once the last holder is gone this is null. A Version
    // changed since NoteLoaded, or a depth unlike the display's, also rules sharing out.
    const LPDIRECTDRAWSURFACE7 shared = found->second.Surface.lock();
    if (!shared || shared->Version() != found->second.Version ||
        shared->BitCount() != Device.DDObject->DisplayBits())
        return false;
    for (const TSurface& r : Surfaces)
        if (r.Surface == shared) {
            // Copied before the list grows, and the loop is left right after AddSurface, because
            // that call may invalidate r and the loop's iterators.
            TSurface s = r;
            s.Name = Name;
            s.FileName = Member;
            AddSurface(std::move(s));
            return true;
        }
    return false;
}

// Must directly follow AddSurface, as it takes the last record to be the one just loaded. A later
// load of the same member replaces the entry.
void TSurfEngine::NoteLoaded(const TFileFolder& Folder, const std::string& Member) {
    const std::string stored = StoredName(Folder, Member);
    if (stored.empty()) return;
    const LPDIRECTDRAWSURFACE7& surface = Surfaces.back().Surface;
    FLoaded[{&Folder, stored}] = {surface, surface->Version()};
}

void TSurfEngine::LoadPNGSurface(TFileFolder& Folder, const std::string& Name,
                                 const std::string& Member) {
    if (ShareLoaded(Folder, Name, Member)) return;
    TDecodedPicture picture = DecodedMember(Decoder, Folder, Member, TPictureKind::Png);
    // A reference into picture, so decoding again below replaces the picture's own rows and alpha.
    TImageRows& png = picture.Image;
    TSurface s;
    s.Width = s.AlphaWidth = png.Width;
    s.Height = png.Height;
    // -1 marks a surface without alpha; otherwise AlphaWidth starts equal to Width.
    if (!png.HasAlpha()) s.AlphaWidth = -1;
    // A surface made ahead is the one CreateSurface and PNGToSurface would make now.
    if (picture.Made && Device.DDObject &&
        picture.Made->BitCount() == Device.DDObject->DisplayBits()) {
        s.Surface = std::move(picture.Made);
    } else {
        // Made for another depth, its colour rows are gone: they are decoded again.
        if (picture.Made) png = DecodedMember(Decoder, Folder, Member, TPictureKind::Png).Image;
        // On failure no record is added, so the name stays unknown to this load.
        if (!CreateSurface(Device.DDObject, s.Surface, s.Width, s.Height)) return;
        PNGToSurface(s.Surface, png);
    }
    if (png.HasAlpha()) s.Alpha = std::move(png.Alpha);
    s.Name = Name;
    s.FileName = Member;
    // Both steps need the record before AddSurface moves it away. NoteLoaded comes last, so the
    // Version it stores already includes whatever they did to the surface.
    DropBorder(s);
    ShareMask(s);
    AddSurface(std::move(s));
    NoteLoaded(Folder, Member);
}

// Unlike PNG members, these are neither looked up in nor noted to FLoaded, so each load decodes
// and creates a new surface. Filling it also moves the progress bar.
void TSurfEngine::LoadJPGSurface(TFileFolder& Folder, const std::string& Name,
                                 const std::string& Member) {
    const TImageRows bitmap = DecodedMember(Decoder, Folder, Member, TPictureKind::Jpeg).Image;
    TSurface s;
    s.Width = bitmap.Width;
    s.Height = bitmap.Height;
    if (!CreateSurface(Device.DDObject, s.Surface, s.Width, s.Height)) return;
    BitmapToSurface(s.Surface, bitmap);
    s.Name = Name;
    s.FileName = Member;
    AddSurface(std::move(s));
}

void TSurfEngine::LoadSurfaceList(TFileFolder& Folder, const std::string& ListName) {
    for (const TListedPicture& p : ListedPictures(Folder, ListName)) {
        if (p.Kind == TPictureKind::Png)
            LoadPNGSurface(Folder, p.Name, p.Member);
        else
            LoadJPGSurface(Folder, p.Name, p.Member);
    }
}

// Purely preparation: it adds no surface. Reading the list through ListedPictures, as
// LoadSurfaceList does, makes the queued members and kinds match those asked for later.
void TSurfEngine::QueueSurfaceList(TFileFolder& Folder, const std::string& ListName) {
    if (Folder.IndexOf(ListName) < 0) return;
    std::vector<TListedPicture> listed;
    try {
        listed = ListedPictures(Folder, ListName);
    } catch (const std::exception&) {
        // An unreadable list queues nothing and raises no error here; LoadSurfaceList reads it
        // without this catch.
        return;
    }
    for (const TListedPicture& p : listed) Decoder.Queue(Folder, p.Member, p.Kind);
}
