// What the game draws stays inside the frame: nothing clips windows and controls for it.
// The pictures a display switch reloads first must come from the game archive.
#include <algorithm>

#include "archive/helpers.h"
#include "gamecheck.h"
#include "platform/image/jpeg_image.h"
#include "platform/image/png_image.h"
#include "platform/vcl/errors.h"

namespace {

// The same size as the work surfaces made while loading; the failure text in Inside spells it out
// separately.
constexpr int32_t FrameW = 800, FrameH = 600;

// Where a failure is reported. Line stays 0 when no line in the file is known for the item.
struct TPlace {
    std::string File;
    int Line = 0;
    std::string What;
};

void Inside(TGameChecker& C, const TPlace& P, const std::string& Part, int32_t X, int32_t Y,
            int32_t W, int32_t H) {
    // The right and bottom edges may touch the frame: X = 700 with W = 100 ends at 800 and passes,
    // X = 701 fails.
    if (X >= 0 && Y >= 0 && X + W <= FrameW && Y + H <= FrameH) return;
    C.Report.Fail(P.File, P.Line,
                  P.What + " " + Part + " reaches outside 800 x 600: (" + std::to_string(X) + ", " +
                      std::to_string(Y) + ") size " + std::to_string(W) + " x " +
                      std::to_string(H));
}

// Dx and Dy are the corner of the window the rectangle belongs to, or 0 for one already in frame
// coordinates.
void RectInside(TGameChecker& C, const TPlace& P, const std::string& Part, const TRect& R,
                int32_t Dx, int32_t Dy) {
    Inside(C, P, Part, R.Left + Dx, R.Top + Dy, R.Right - R.Left, R.Bottom - R.Top);
}

// Uses the size of the loaded picture, not of the control's rectangle, so a picture larger than
// its rectangle is still caught.
void PictureInside(TGameChecker& C, const TPlace& P, const std::string& Surf, int32_t X,
                   int32_t Y) {
    const TSurfEngine& E = C.Form.SurfEngine;
    const int i = E.IndexOfSurface(Surf);
    if (i < 0) return;  // reported with the names
    const TSurface& S = E.Surfaces[size_t(i)];
    Inside(C, P, "picture " + Surf, X, Y, S.Width, S.Height);
}

TPlace PlaceOf(const TGameChecker& C, const std::string& Kind, const std::string& Name) {
    const auto It = C.InterfaceLines.find(Name);
    // A name that InterfaceLines does not hold was not made in "interface.dat", so the failure is
    // put under "languages" instead.
    if (It == C.InterfaceLines.end()) return {"languages", 0, Kind + " " + Name};
    return {"interface.dat", It->second, Kind + " " + Name};
}

// Checks the rectangle, each picture at the rectangle's corner, and the width of the caption.
// Captions are given a height of 1, so only the top row of the text is tested against the lower
// edge.
void CheckControl(TGameChecker& C, const TGButton& B, int32_t Dx, int32_t Dy) {
    const TPlace P = PlaceOf(C, "control", B.Name);
    const TSurfEngine& E = C.Form.SurfEngine;
    if (B.Kind == bkTextBlock) {
        // Its Right is the line pitch; the lines end at each "~".
        int32_t Line = 0;
        // Splits the text as WindowCaptions does. For a text block Rect is not an area, which is
        // why this branch returns before RectInside is reached.
        for (size_t Start = 0, End; (End = B.Text.find('~', Start)) != std::string::npos;
             Start = End + 1, ++Line) {
            const int32_t Y = B.TextY + Dy + Line * B.Rect.Right;
            const int32_t W = DrawnWidth(E, B.Font, B.Text.substr(Start, End - Start));
            Inside(C, P, "line " + std::to_string(Line + 1), B.TextX + Dx, Y, W, 1);
        }
        return;
    }
    RectInside(C, P, "rectangle", B.Rect, Dx, Dy);
    for (const std::string& Image : B.Images)
        if (!Image.empty()) PictureInside(C, P, Image, B.Rect.Left + Dx, B.Rect.Top + Dy);
    if (!B.Text.empty())
        Inside(C, P, "caption", B.TextX + Dx, B.TextY + Dy, DrawnWidth(E, B.Font, B.Text), 1);
}

// The list and its two buttons each have their own rectangle and picture, and all of them move
// with the window's corner.
void CheckList(TGameChecker& C, const TList& L, int32_t Dx, int32_t Dy) {
    const TPlace P = PlaceOf(C, "list", L.Name);
    RectInside(C, P, "rectangle", L.Rect, Dx, Dy);
    RectInside(C, P, "up button", L.UpRect, Dx, Dy);
    RectInside(C, P, "down button", L.DownRect, Dx, Dy);
    PictureInside(C, P, L.Image, L.Rect.Left + Dx, L.Rect.Top + Dy);
    PictureInside(C, P, L.UpImage, L.UpRect.Left + Dx, L.UpRect.Top + Dy);
    PictureInside(C, P, L.DownImage, L.DownRect.Left + Dx, L.DownRect.Top + Dy);
}

// After a display switch these come back before anything else, from the game archive.
void CheckReloadedFirst(TGameChecker& C) {
    const TSurfEngine& E = C.Form.SurfEngine;
    std::vector<std::string> Names = {C.Form.Interface.ProgressBar.WindowSurf,
                                      C.Form.Interface.ProgressBar.SegmentSurf};
    // A font's name is also the name of the surface that holds its glyphs, so both kinds of name
    // go through the same lookup.
    for (const TSurfFont& F : E.Fonts) Names.push_back(F.Name);
    for (const std::string& N : Names) {
        const int i = E.IndexOfSurface(N);
        // The index is tested first, so a surface that was not loaded is reported without reading
        // its file name.
        if (i < 0 || C.Form.GameFolder->IndexOf(E.Surfaces[size_t(i)].FileName) < 0)
            C.Report.Fail("surfaces.dat", "picture '" + N +
                                              "' of the loading screen or a font is not loaded "
                                              "from the game archive");
    }
}

}  // namespace

// Adds up the distance between neighbouring bounds: "A" is 65, so its width is Bounds[34] -
// Bounds[33]. An unknown font gives 0. Caption sizes its ink by this sum, so both must skip the
// same characters.
int32_t DrawnWidth(const TSurfEngine& E, const std::string& Font, const std::string& Text) {
    const auto It = std::find_if(E.Fonts.begin(), E.Fonts.end(),
                                 [&](const TSurfFont& f) { return f.Name == Font; });
    if (It == E.Fonts.end()) return 0;
    int32_t W = 0;
    for (const unsigned char c : Text) {
        const size_t k = size_t(c) - 32;
        // The test for 32 is needed as well as the one on the size: for character 31 k wraps to
        // the largest size_t and k + 1 is 0, which would pass the second test alone.
        if (c >= 32 && k + 1 < It->Bounds.size()) W += It->Bounds[k + 1] - It->Bounds[k];
    }
    return W;
}

// Run this after LoadLikeTheGame, whose "musics.dat" step calls BASS_Init; the sound library loads
// nothing before that.
void CheckMembers(TGameChecker& C) {
    TDDForm& F = C.Form;
    for (TFileFolder* Folder : {F.GameFolder.get(), F.LevelFolder.get()}) {
        const bool Game = Folder == F.GameFolder.get();
        const std::string Archive = Game ? "GameFF.zxc/" : "TriSqrFF.zxc/";
        for (const TDirEntry& D : Folder->Dir()) {
            const size_t Dot = D.Name.rfind('.');
            // The extension is compared in lower case, so "A.PNG" counts as "png". A name without
            // a dot gets an empty one and is only tested for being empty.
            const std::string Ext = LowerCase(Dot == D.Name.npos ? "" : D.Name.substr(Dot + 1));
            // The level archive's pictures and tables are its own checker's.
            if (!Game && Ext != "wav" && Ext != "it") continue;
            try {
                const std::vector<uint8_t>& Bytes = Folder->Member(D.Name).Bytes();
                if (Ext == "png")
                    ReadPNG(Bytes.data(), Bytes.size());
                else if (Ext == "jpg")
                    ReadJPEG(Bytes.data(), Bytes.size());
                else if (Ext == "wav" || Ext == "it") {
                    const uint32_t H = Ext == "wav"
                                           ? F.Bass.BASS_SampleLoad(true, Bytes, 0, 0, 1, 0)
                                           : F.Bass.BASS_MusicLoad(true, Bytes, 0, 0, 0);
                    // The library reports failure as handle 0 and does not throw. A sound that
                    // loads is freed at once by the call that matches its kind, so handles do not
                    // pile up over the archive.
                    if (H == 0)
                        C.Report.Fail(Archive + D.Name, "does not load in the audio library");
                    else if (Ext == "wav")
                        F.Bass.BASS_SampleFree(H);
                    else
                        F.Bass.BASS_MusicFree(H);
                } else if (Bytes.empty() && Ext != "dat")
                    C.Report.Fail(Archive + D.Name, "is empty");
            } catch (const Exception& E) {
                // Caught inside the loop, so one broken member is reported and the ones after it
                // are still read.
                C.Report.Fail(Archive + D.Name, std::string("does not decode: ") + E.what());
            }
        }
    }
}

// Windows are checked in frame coordinates; controls and lists are stored relative to their
// window, so Origin supplies its corner first.
void CheckLayout(TGameChecker& C) {
    const TInterface& I = C.Form.Interface;
    for (const TWindow& W : I.Windows) {
        const TPlace P = PlaceOf(C, "window", W.Name);
        RectInside(C, P, "rectangle", W.Rect, 0, 0);
        PictureInside(C, P, W.SurfName, W.Rect.Left, W.Rect.Top);
    }
    auto Origin = [&](int32_t Window, int32_t& Dx, int32_t& Dy) {
        Dx = Dy = 0;
        // Window -1 is the main screen and returns true with no offset. Another negative number,
        // such as -2, or an index past the last window returns false, and the item is skipped. The
        // negative test must come first, before the cast to size_t.
        if (Window < 0 || size_t(Window) >= I.Windows.size()) return Window == -1;
        Dx = I.Windows[size_t(Window)].Rect.Left;
        Dy = I.Windows[size_t(Window)].Rect.Top;
        return true;
    };
    int32_t Dx = 0, Dy = 0;
    for (const TGButton& B : I.Buttons)
        if (Origin(B.Window, Dx, Dy)) CheckControl(C, B, Dx, Dy);
    for (const TList& L : I.Lists)
        if (Origin(L.Window, Dx, Dy)) CheckList(C, L, Dx, Dy);
    const TProgressBar& Bar = I.ProgressBar;
    const TPlace Loading{"interface.dat", 0, "loading screen"};
    PictureInside(C, Loading, Bar.WindowSurf, Bar.WindowPos.X, Bar.WindowPos.Y);
    CheckReloadedFirst(C);
}
