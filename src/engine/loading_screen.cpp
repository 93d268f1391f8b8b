#include "archive/file_folder.h"
#include "engine/log.h"
#include "engine/surf_engine.h"

namespace {

bool Holds(const TFileFolder* Folder, const std::string& Member) {
    return Folder && Folder->IndexOf(Member) >= 0;
}

// Takes the first record of that name out of List; false when there is none.
bool TakeRecord(std::vector<TSurface>& List, const std::string& Name, TSurface& Record) {
    for (auto it = List.begin(); it != List.end(); ++it)
        if (it->Name == Name) {
            Record = std::move(*it);
            List.erase(it);
            return true;
        }
    return false;
}

}  // namespace

void TSurfEngine::InitProgress(int32_t Max) {
    if (!ProgressBar) return;
    TProgressBar& bar = *ProgressBar;
    bar.MaxValue = Max;
    const int i = IndexOfSurface(bar.SegmentSurf);
    if (i < 0) return;
    bar.SegmentWidth = static_cast<uint8_t>(Surfaces[static_cast<size_t>(i)].Width);
    // A bar with no room for a whole segment, or a segment of width 0, never fills.
    const int32_t room =
        bar.SegmentWidth == 0 ? 0 : (bar.BarRect.Right - bar.BarRect.Left) / bar.SegmentWidth;
    bar.Step = room <= 0 ? 0 : static_cast<uint8_t>(Max / room);
    bar.Value = 0;
}

void TSurfEngine::DrawProgress() {
    if (!ProgressBar) return;
    const TProgressBar& bar = *ProgressBar;
    const std::string frame = "MemorySurfaceCopy";
    BltSurface("MemorySurface", frame, 0, 0, DDBLTFAST_WAIT);
    DrawAlpha(bar.WindowSurf, frame, bar.WindowPos.X, bar.WindowPos.Y, 255, nullptr, 0, 0);
    DrawText(bar.Text, bar.Font, frame, bar.WindowPos.X + bar.TextPos.X,
             bar.WindowPos.Y + bar.TextPos.Y, 255, static_cast<uint32_t>(bar.Color), 1);
    // The bar shows two segments fewer than it has earned.
    const int32_t n = bar.Segments() - 2;
    for (int32_t k = 1; k <= n; ++k)
        DrawAlpha(bar.SegmentSurf, frame,
                  bar.WindowPos.X + bar.BarRect.Left + (k - 1) * bar.SegmentWidth,
                  bar.WindowPos.Y + bar.BarRect.Top, 255, nullptr, 0, 0);
    const TSurface* shown = Find(frame);
    if (shown) Device.Present(shown->Surface);
}

// Works from the records as they stood before the switch, so that every record that comes
// out of it has a surface again, whatever was missing or named twice.
void TSurfEngine::ReinitSurfaces() {
    std::vector<TSurface> old = std::move(Surfaces);
    Surfaces.clear();
    TSurface dropped;
    for (const std::string& name : WorkSurfaceNames) TakeRecord(old, name, dropped);
    for (const std::string& name : WorkSurfaceNames) {
        TSurface s;
        s.Name = name;
        s.Width = WorkSurfaceWidth;
        s.Height = WorkSurfaceHeight;
        if (!CreateSurface(Device.DDObject, s.Surface, WorkSurfaceWidth, WorkSurfaceHeight)) return;
        AddSurface(std::move(s));
    }

    // The loading screen's pictures and the font pictures come first, from the game archive
    // (or the level archive when only that one has them).
    std::vector<std::string> first;
    if (ProgressBar) {
        first.push_back(ProgressBar->WindowSurf);
        first.push_back(ProgressBar->SegmentSurf);
    }
    for (const TSurfFont& font : Fonts) first.push_back(font.Name);
    for (const std::string& name : first) {
        if (IndexOfSurface(name) >= 0) continue;  // already rebuilt for an earlier font
        TSurface record;
        const bool found = TakeRecord(old, name, record);
        if (found && Holds(GameFolder, record.FileName))
            LoadPNGSurface(*GameFolder, record.Name, record.FileName);
        else if (found && Holds(LevelFolder, record.FileName))
            LoadPNGSurface(*LevelFolder, record.Name, record.FileName);
        else
            AppendLogLine(ProgramFolder, "debug.log", "TSurfEngine.ReinitSurfaces Error", "ind=-1");
    }

    Device.LoadingProgressOn = false;
    InitProgress(100);
    DrawProgress();

    // Every other picture from its member, in its old order; one that is in both archives
    // comes back twice, as it was loaded at start. Pictures made in memory are made again by
    // their owners.
    const auto last = static_cast<int32_t>(old.size()) - 1;
    for (int32_t i = 0; i <= last; ++i) {
        const TSurface& r = old[static_cast<size_t>(i)];
        const bool png = r.FileName.ends_with("png"), jpg = r.FileName.ends_with("jpg");
        for (TFileFolder* folder : {GameFolder, LevelFolder}) {
            if (!Holds(folder, r.FileName)) continue;
            if (png) LoadPNGSurface(*folder, r.Name, r.FileName);
            if (jpg) LoadJPGSurface(*folder, r.Name, r.FileName);
        }
        AdvanceProgress(i, last);
    }
}
