#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/geometry.h"
#include "archive/helpers.h"
#include "engine/display_device.h"
#include "engine/picture_decoder.h"
#include "engine/progress_bar.h"
#include "platform/ddraw/ddraw.h"

class TFileFolder;
class TRandom;
struct TFishka;
struct TImageRows;
struct TSettings;

// The three work surfaces of the size of the frame: the frame being composed, its copy
// under the loading screen, and the background of the current screen.
inline const std::array<std::string, 3> WorkSurfaceNames = {
    "MemorySurface", "MemorySurfaceCopy", "GameStateBackground"};
inline constexpr int32_t WorkSurfaceWidth = 800, WorkSurfaceHeight = 600;

// Bytes that copies share until one of them is changed, which then gets its own: pictures
// with the same mask keep it once.
class TSharedBytes {
public:
    using value_type = uint8_t;
    using iterator = const uint8_t*;
    using const_iterator = const uint8_t*;

    TSharedBytes() = default;
    TSharedBytes(std::vector<uint8_t> Bytes);

    size_t size() const { return FBytes ? FBytes->size() : 0; }
    bool empty() const { return size() == 0; }
    const uint8_t* data() const { return FBytes ? FBytes->data() : nullptr; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size(); }
    uint8_t operator[](size_t i) const { return (*FBytes)[i]; }
    uint8_t& operator[](size_t i);
    void assign(size_t Count, uint8_t Value);
    void clear() { FBytes.reset(); }
    // The same bytes held once.
    bool SharedWith(const TSharedBytes& Other) const { return FBytes && FBytes == Other.FBytes; }

    friend bool operator==(const TSharedBytes& A, const TSharedBytes& B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }
    friend bool operator==(const TSharedBytes& A, const std::vector<uint8_t>& B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end());
    }

private:
    std::shared_ptr<std::vector<uint8_t>> FBytes;
};

// A loaded picture whose border is all one pixel (colour and coverage) is kept without it:
// its surface and mask hold only the part inside, whose corner is at (Left, Top) of the
// picture, and one row of the border's pixel stands for the rest.
struct TPictureBorder {
    int32_t Left = 0, Top = 0;
    std::vector<uint8_t> Pixels;  // the border's pixel, the picture's width times
    std::vector<uint8_t> Mask;    // its coverage, as many times
};

// Per band of rows of a mask, the columns where it is not clear: drawn through its mask, a
// picture touches nothing else. Found again whenever the mask is not the one they were for.
struct TMaskBands {
    const uint8_t* Mask = nullptr;
    size_t Size = 0;
    int32_t Width = 0;
    int32_t Rows = 0;                             // rows per band
    std::vector<std::array<int32_t, 2>> Columns;  // first, last + 1; equal where all clear
};

// One slab of rows of the changed part of a frame: its spans of columns, in order and apart,
// each with the rows it really covers.
struct TChangedSlab {
    struct TSpan {
        int32_t Left, Right, Top, Bottom;
    };
    static constexpr size_t MaxSpans = 6;  // past these the two nearest become one
    size_t Count = 0;
    std::array<TSpan, MaxSpans + 1> Spans{};
};

// One named picture: an off-screen surface in the display's format, with an 8-bit mask for
// images that carry alpha.
struct TSurface {
    std::string Name;
    std::string FileName;     // the archive member it came from; empty when made in memory
    int32_t AlphaWidth = -1;  // -1 without a mask, else the mask's row length (the width)
    int32_t Width = 0;
    int32_t Height = 0;
    TSharedBytes Alpha;  // AlphaWidth bytes a row, rows from the top; empty without
    LPDIRECTDRAWSURFACE7 Surface;
    // Set when Surface and Alpha hold only the inside of the picture (Width x Height).
    std::shared_ptr<const TPictureBorder> Border;
    // Of Alpha, found when a frame first needs them; a mask changed in place must clear them.
    mutable TMaskBands Bands;
};

// A bitmap font: its glyphs stand side by side in row 0 of the surface of the same name; the
// glyph of code c spans the columns Bounds[c - 32] to Bounds[c - 31] - 1.
struct TSurfFont {
    std::string Name;
    TIntegers Bounds;
    int32_t Height = 0;
};

// Pixel (X, Y) of the whole picture, which must lie inside it: its bytes, and its coverage
// (255 without a mask).
const uint8_t* PictureBytesAt(const TSurface& Picture, int32_t X, int32_t Y);
uint8_t CoverageAt(const TSurface& Picture, int32_t X, int32_t Y);

// One drawing call kept for a frame, with everything its result depends on, so that equal
// lists of calls draw equal pictures, and the part of the frame it may touch.
struct TLayerCall {
    enum TKind : uint8_t { Copy, Alpha, Glyphs } Kind = Copy;
    std::string Source{};  // the surface's name, or the font's
    std::string Text{};
    std::weak_ptr<IDirectDrawSurface7> Pixels{};  // equal only to the very same surface
    uint64_t Version = 0;
    const uint8_t* Mask = nullptr;
    size_t MaskSize = 0;
    const int32_t* Bounds = nullptr;
    int32_t X = 0, Y = 0;
    uint8_t Opacity = 255;
    bool HasRect = false;
    TRect Rect{};
    uint32_t TintColor = 0;
    uint8_t TintWeight = 0;
    uint32_t Flags = 0;
    // On the frame; they follow from the rest, so equality leaves them out. Area holds all
    // the call may touch; a picture drawn through its mask, only the columns of its bands:
    // BandCount bands of BandRows rows from row BandTop, each cut to Area, its columns
    // counted from Area's left.
    TDDRect Area{};
    static constexpr size_t MaxBands = 16;
    uint8_t BandCount = 0;
    int32_t BandTop = 0, BandRows = 0;
    std::array<std::array<uint16_t, 2>, MaxBands> BandColumns{};
    size_t SourceIndex = SIZE_MAX;  // where Source was found when the call was kept, if it was
    uint32_t Sizing = 0;            // the size of the frame Area was found for (see FTargetSizing)

    bool operator==(const TLayerCall& Other) const;
};

// ---- Effects ----
// Motion modes of an effect.
inline constexpr uint8_t mtline = 0;
inline constexpr uint8_t mtellipse = 1;  // stands still
inline constexpr uint8_t mtround = 2;
inline constexpr uint8_t mtspark = 3;
// Opacity modes.
inline constexpr uint8_t tcline = 0;
inline constexpr uint8_t tcsinus = 1;
// Effect states.
inline constexpr uint8_t esdead = 0;
inline constexpr uint8_t esvisible = 1;
inline constexpr uint8_t esinvisible = 2;

// One sprite over the game, live or as a template of an effect type. Times are game ticks,
// opacities and tint weights 0 to 255, angles radians.
struct TEffect {
    std::string Name;
    int32_t WaitBeforStart = 0;  // ticks drawn still, before anything advances
    uint8_t State = esdead;
    std::string SurfName;
    double TransBegin = 0;
    double TransEnd = 0;
    double TransStep = 0;
    double CurrentTrans = 0;
    int32_t TimeToLive = 0;       // -1 endless
    int32_t TimeTransChange = 0;  // ticks left of the ramp, or the period of the wave
    int32_t TimeToMove = 0;       // ticks left of a line (-1 endless), or one turn's period
    int32_t ShiftX = 0;
    int32_t ShiftY = 0;
    double X = 0;
    double Y = 0;
    double RotateAngle = 0;
    double DX = 0;
    double DY = 0;
    int32_t ToX = 0;
    int32_t ToY = 0;
    uint8_t MoveType = mtline;
    uint8_t TransChange = tcline;
    uint8_t FramesNumber = 0;
    int32_t TimeFrameChange = 0;
    int32_t CurrentFrameTime = 0;
    uint8_t CurrentFrame = 0;  // 1-based
    int32_t EllipseCounter = 0;
    int32_t TransCounter = 0;
    int32_t A = 0;
    int32_t B = 0;
    double StartAngle = 0;
    int8_t Direction = 0;
    double GravityX = 0;
    double GravityY = 0;
    uint32_t Color = 0;  // 0x00BBGGRR
    double TrackBegin = 0;
    double TrackEnd = 0;
    double CurrentTrack = 0;
    int32_t TimeTrackChange = 0;  // below 1: no tint pulse
    int32_t TrackCounter = 0;
    int32_t FishkaUnderEffect = 0;  // the linked piece, -1 none
    uint8_t Follow = 0;
    std::string PlaySound;
    std::string Text;
    std::string TextFont;
    int32_t TextX = 0;
    int32_t TextY = 0;
    uint32_t TextColor = 0;
};

// The drawing engine: every picture, every font and the software blend that composes frames.
class TSurfEngine {
public:
    explicit TSurfEngine(TDisplayDevice& Device);
    ~TSurfEngine();
    TSurfEngine(const TSurfEngine&) = delete;
    TSurfEngine& operator=(const TSurfEngine&) = delete;

    std::vector<TSurface> Surfaces;
    std::vector<TSurfFont> Fonts;

    // What the engine reads beside its own arrays; the form points these at its members.
    TFileFolder* GameFolder = nullptr;
    TFileFolder* LevelFolder = nullptr;
    TProgressBar* ProgressBar = nullptr;  // none: the loading bar stays still
    std::string ProgramFolder;            // where "debug.log" is written

    // ---- Surface store ----
    void AddSurface(TSurface Surface);
    // First surface of exactly that name (letter case counts); -1 when none.
    int IndexOfSurface(const std::string& Name) const;
    // Removes the first surface of that name; nothing when absent.
    void DeleteSurface(const std::string& Name);
    // Releases every surface and mask and empties the fonts.
    void Destroy();
    void BltSurface(const std::string& SrcName, const std::string& DstName, int32_t X, int32_t Y,
                    uint32_t Flags);
    // Releases what Surface held, then makes an empty Width x Height system-memory surface.
    bool CreateSurface(const LPDIRECTDRAW7& DD, LPDIRECTDRAWSURFACE7& Surface, int32_t Width,
                       int32_t Height);
    bool PNGToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Png);
    // As PNGToSurface with the other 16-bit rule; advances the loading bar while it is on.
    bool BitmapToSurface(const LPDIRECTDRAWSURFACE7& Surface, const TImageRows& Bitmap);
    void SetColorKey(const std::string& Name, uint32_t Key);
    void LoadPNGSurface(TFileFolder& Folder, const std::string& Name, const std::string& Member);
    void LoadJPGSurface(TFileFolder& Folder, const std::string& Name, const std::string& Member);
    // Every picture named by the list member ListName of Folder, loaded from Folder.
    void LoadSurfaceList(TFileFolder& Folder, const std::string& ListName);
    // The pictures LoadSurfaceList will load, queued for decoding ahead; a list that cannot
    // be read queues nothing, and its loading raises the error.
    void QueueSurfaceList(TFileFolder& Folder, const std::string& ListName);
    // Pictures decoded ahead for the loaders above, which take them when they are there.
    TPictureDecoder Decoder;

    // ---- Alpha drawing and fonts ----
    // Blends SrcRect of the source (inclusive; the whole source for nullptr) into the
    // destination with its corner at (X, Y). Only what lies inside both surfaces is touched.
    void DrawAlpha(const std::string& SrcName, const std::string& DstName, int32_t X, int32_t Y,
                   uint8_t Opacity, const TRect* SrcRect, uint32_t TintColor, uint8_t TintWeight);
    void DrawText(const std::string& Text, const std::string& FontName, const std::string& DstName,
                  int32_t X, int32_t Y, uint8_t Opacity, uint32_t TintColor, uint8_t TintWeight);
    // Appends the fonts of the member ListName of the game archive.
    void LoadFonts(const std::string& ListName);

    // ---- Frames: a cached layer and what goes over it ----
    // From BeginLayer to EndFrame, calls that draw onto Target are kept instead of drawn:
    // those before EndLayer make the still layer, those after go over it. EndFrame compares
    // them with the last frame's calls on the same surfaces: only where a call differs is the
    // frame composed again (the layer from its calls where they differ, else copied back from
    // the picture they made last time, then what goes over it), which gives the same pixels
    // as composing it all. A frame is compared so only when its first call covers the whole
    // target with an opaque copy, nothing read the target, and nothing else drew onto it since.
    void BeginLayer(const std::string& Target);
    void EndLayer();
    TFrameChange EndFrame();
    bool LayerCacheEnabled = true;  // off, every frame is drawn call by call

    // ---- Loading screen ----
    void InitProgress(int32_t Max);
    void DrawProgress();
    // The bar's value for Done of Total; the screen is drawn again when it gains a segment.
    void AdvanceProgress(int32_t Done, int32_t Total);
    // Rebuilds every surface after the device was set up again.
    void ReinitSurfaces();

    // ---- Effects ----
    // The live effects in order of creation, which is also the drawing order. An index holds
    // only until the next removal.
    std::vector<TEffect> Effects;
    // What the effects reach outside the engine; the form points these at its members. With
    // none: no piece is flagged, the defaults are not random, the screen is 800 x 600.
    std::vector<TFishka>* EffectPieces = nullptr;
    TRandom* EffectRandom = nullptr;
    const TSettings* EffectSettings = nullptr;

    // Appends a running effect and returns its index.
    int32_t AddEffect(const std::string& SurfName, int32_t TimeToLive, double TransBegin,
                      double TransEnd, int32_t TimeTransChange, int32_t Fishka, int32_t Delay);
    // Setters do nothing for an index outside Effects.
    void SetEffectPos(int32_t Index, int32_t ShiftX, int32_t ShiftY, double X, double Y);
    // Also resets the offset to (0, 0).
    void SetEffectMotion(int32_t Index, int32_t ToX, int32_t ToY, int32_t A, int32_t B,
                         int8_t Direction, int32_t Steps, double RotateAngle);
    void SetEffectFrames(int32_t Index, uint8_t FramesNumber, int32_t TimeFrameChange);
    void SetEffectPulse(int32_t Index, int32_t Period, double Low, double High, uint32_t Color);
    void SetEffectModes(int32_t Index, uint8_t TransChange, uint8_t MoveType);
    void SetEffectBallistic(int32_t Index, double DX, double DY, double GravityX, double GravityY);
    // Count effects evenly spaced on one ellipse, each with the same opacity wave.
    void AddRingClones(const std::string& SurfName, const std::string& Name, int32_t Count,
                       int32_t X, int32_t Y, int32_t A, int32_t B, int32_t Direction,
                       double RotateAngle, int32_t TimeToLive, int32_t Period, int32_t Frames,
                       int32_t TicksPerFrame, uint8_t WaveLow, uint8_t WaveHigh, int32_t WavePeriod,
                       uint8_t Follow);
    // A fan of Count sparks thrown around the vector's direction, falling.
    void AddSparkClones(const std::string& SurfName, const std::string& Name, int32_t Count,
                        int32_t VecX, int32_t VecY, double Spread, int32_t X, int32_t Y,
                        int32_t Frames, int32_t TicksPerFrame, uint8_t TransBegin, uint8_t TransEnd,
                        int32_t Ramp, uint8_t Follow);
    // One game tick of every effect; the dead are removed and linked pieces flagged.
    void UpdateEffects();
    // How many of the coming ticks, up to Limit, leave every effect drawn as it is now. Only
    // effects that stand still with a steady opacity are foreseen, through their frame turns
    // and their end; any other that runs may change at the next tick.
    int32_t TicksDrawnAlike(int32_t Limit) const;
    // Every visible effect onto "MemorySurface".
    void DrawEffects();
    void DeleteEffect(int32_t Index);
    // Every live effect of that name fades out linearly over Ticks ticks and then dies.
    void FadeOutEffects(const std::string& Name, int32_t Ticks);
    // The same for one effect; nothing for an index outside Effects.
    void FadeOutEffect(int32_t Index, int32_t Ticks);

    TDisplayDevice& Device;

private:
    void FlagPiece(int32_t Fishka, uint8_t Flag);
    bool Recording() const { return FRecording != TRecording::Off; }
    // True when the call (Source and Text apart) was kept for the frame rather than to be
    // drawn now.
    bool KeptForLayer(const TLayerCall& Call, const std::string& Source, const std::string& Text,
                      const std::string& DstName);
    TDDRect AreaOf(const TLayerCall& Call, const TSurface* Source, const TSurfFont* Font) const;
    // True when the kept call is the one KeptForLayer would make of these, area and all.
    bool KeptAlike(const TLayerCall& Kept, const TLayerCall& Call, const std::string& Source,
                   const std::string& Text, const TSurface* Src, size_t Index,
                   const TSurfFont* Font) const;
    // The calls drawn onto the frame's target, each cut to FClip.
    void DrawLayerCalls(const TSurface& Target, const std::vector<TLayerCall>& Calls);
    // The surface a kept call draws from: the one found when it was kept, while the list
    // still holds it there.
    const TSurface* SourceOf(const TLayerCall& Call) const;
    // SourceIndex, where the surface of that name was found before, while the list still
    // holds it there; -1 when it may have moved.
    int FoundAgain(size_t SourceIndex, const std::string& Source) const;
    // The drawing calls themselves, onto surfaces already found.
    void BltOnto(const TSurface& Src, const TSurface& Dst, int32_t X, int32_t Y, uint32_t Flags);
    void DrawAlphaOnto(const TSurface& Src, const TSurface& Dst, int32_t X, int32_t Y,
                       uint8_t Opacity, const TRect* SrcRect, uint32_t TintColor,
                       uint8_t TintWeight);
    void DrawTextOnto(const std::string& Text, const TSurface& Glyphs, const TSurfFont& Font,
                      const TSurface& Dst, int32_t X, int32_t Y, uint8_t Opacity,
                      uint32_t TintColor, uint8_t TintWeight);
    // Every call kept so far drawn whole; the frame is then not compared with any other.
    void DrawKeptCalls();
    bool FrameComparable(const TSurface& Target) const;
    // The rectangles where an old and a new list of calls may draw differently.
    void AddChanges(const std::vector<TLayerCall>& Old, std::vector<TLayerCall>& New,
                    std::vector<TDDRect>& Rects) const;
    mutable std::vector<uint8_t> FOldMatched, FNewMatched;  // its room, kept between frames
    mutable std::vector<uint16_t> FRunLengths;
    // The bands of a new call that changed, while its picture is still the one it was kept
    // with; they stay with it, for when it is the old call.
    void FindBands(TLayerCall& Call) const;
    // The layer copied back into R of the target, where the last frame's calls over it drew:
    // elsewhere the target shows the layer already.
    void RestoreLayer(const LPDIRECTDRAWSURFACE7& To, const TDDRect& R);
    std::vector<TDDRect> FRestoreParts;
    // Fewer rectangles that cover all of the target the given ones cover, nearly apart.
    void CoverRects(std::vector<TDDRect>& Rects) const;
    mutable std::vector<TChangedSlab> FSlabs;  // its room, kept between frames
    mutable std::vector<size_t> FEnding, FNext;
    // The part of a W x H picture put at (X, Y) that FClip leaves, in the picture's
    // coordinates; false when none is left.
    bool ClipSource(int32_t X, int32_t Y, int32_t W, int32_t H, TDDRect& Src) const;

    // A picture loaded once more from the same member of the same archive, still as it was
    // loaded, shares the surface of the first: nothing draws into pictures of members.
    struct TLoadedPicture {
        std::weak_ptr<IDirectDrawSurface7> Surface;
        uint64_t Version = 0;
    };
    std::map<std::pair<const TFileFolder*, std::string>, TLoadedPicture> FLoaded;
    bool ShareLoaded(const TFileFolder& Folder, const std::string& Name, const std::string& Member);
    void NoteLoaded(const TFileFolder& Folder, const std::string& Member);
    // Keeps a large border of one pixel as a single row (see TPictureBorder).
    void DropBorder(TSurface& Picture) const;
    // The picture whole again, border and all, before anything copies or keys it whole or
    // draws into it; false when there is no such picture.
    bool MakeWhole(const std::string& Name);
    // A loaded mask equal to one kept already shares its bytes.
    void ShareMask(TSurface& Picture);
    std::unordered_multimap<uint64_t, TSharedBytes> FMasks;  // loaded masks, by a sample

    mutable std::unordered_map<std::string, size_t> FIndex;
    mutable size_t FIndexedSize = 0;
    mutable const TSurface* FIndexedData = nullptr;
    mutable std::array<size_t, 2> FRecent{SIZE_MAX, SIZE_MAX};  // the last found, newest first

    enum class TRecording : uint8_t { Off, Layer, Over } FRecording = TRecording::Off;
    std::string FLayerTarget;
    int32_t FTargetWidth = 0, FTargetHeight = 0;
    int32_t FTargetTextWidth = 0;  // where text on it stops, as its record says
    uint32_t FTargetSizing = 0;    // counts the changes of those three: areas found before hold not
    // This frame's calls, and the last frame's, which its pixels show. While a frame is
    // kept, its calls are the first FLayerCount and FOverCount: the calls after them are
    // older ones whose room is used again.
    std::vector<TLayerCall> FLayerCalls, FOverCalls, FCachedCalls, FShownOverCalls;
    size_t FLayerCount = 0, FOverCount = 0;
    void EndKeeping();
    LPDIRECTDRAWSURFACE7 FLayerPicture;  // what FCachedCalls drew
    std::weak_ptr<IDirectDrawSurface7> FCachedTarget;
    uint64_t FTargetVersion = 0;  // the target's, as the last frame left it
    bool FFrameSpoiled = false;   // drawn call by call: it tells nothing about the next one
    // While a frame is composed in parts, drawing onto the target stays inside this.
    bool FClipping = false;
    TDDRect FClip{};
    int EffectRandomBelow(int N);

    const TSurface* Find(const std::string& Name) const;
    // Find for a picture about to be drawn into or copied whole (see MakeWhole).
    const TSurface* FindWhole(const std::string& Name);
    // The font text is drawn in: the last one of that name.
    const TSurfFont* FindFont(const std::string& Name) const;
};
