#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "archive/file_folder.h"
#include "archive/random.h"
#include "engine/display_device.h"
#include "engine/surf_engine.h"
#include "platform/bass/bass.h"
#include "platform/ddraw/window_handle.h"
#include "platform/vcl/memory_stream.h"
#include "puzzle/level_types.h"
#include "puzzle/puzzle_types.h"
#include "shell/settings.h"
#include "shell/sound_list.h"

// The main form. It owns every piece of long-lived state of the game; its methods are
// declared here, grouped by subsystem, and defined in the folder of their subsystem.
// A test makes its own form (no window is opened until the game runs it).
class TDDForm {
public:
    TDDForm();
    ~TDDForm();
    TDDForm(const TDDForm&) = delete;
    TDDForm& operator=(const TDDForm&) = delete;

    // ---- Resources and drawing engine: archives, display device, loading screen
    // (defined in archive/ and engine/) ----
    // Sets the device up in the window Wnd, full screen when FullScreenMode is 1.
    bool InitDirectDraw(HWND Wnd, int Width, int Height, int Bpp, int FullScreenMode);
    void DoneDirectDraw();
    void RestoreSurfaces();
    // The pictures of the list ListName of the game archive, then of the level archive.
    void LoadSurfaceList(const std::string& ListName);

    TDisplayDevice Display;
    TSurfEngine SurfEngine{Display};

    // ---- Shell: start and life cycle, loading, settings and log, frame loop, frame
    // composition, sound list (defined in shell/) ----
    TBass Bass;
    bool SoundOK = true;
    TSettings Settings;

    TMusicList SoundList;
    std::string CurrentMusic;  // the module played last, even when the music is silent

    // Kind 0 samples, 1 music modules: every member the list member names, one a line.
    void LoadSoundList(TFileFolder& Folder, const std::string& ListName, uint8_t Kind);
    void LoadSoundFromStream(const TMemoryStream& Stream, const std::string& Name, uint8_t Kind);
    void AddSoundEntry(const std::string& Name);
    // Exact match, letter case included; -1 when none.
    int IndexOfSound(const std::string& Name) const;
    void FreeSoundEntry(int Index);
    void PlaySoundByName(const std::string& Name);
    void StopAllSounds();

    // ---- Puzzle play and progress (defined in puzzle/) ----
    // Tiling and piece tables, read once while loading.
    TPoints Points;
    TFishes Fishes;
    TFragTypes FragTypes;
    TFishkaTypesOld FishkaTypesOld;
    TFishkaTypes FishkaTypes;
    // The current level, its pieces and the game around it.
    TFishkaArray Fishkas;
    TLevel Level;
    TGame Game;
    TFishkaMoves MoveHistory;
    int32_t MoveCursor = -1;
    int32_t HeldFishka = -1;
    int32_t HoverFishka = -1;
    int32_t ShownFragPoints = 0;
    int32_t ShownBonusPoints = 0;
    double FragPointsStep = 0;
    double BonusPointsStep = 0;
    // One flag per rule: its panel line is lit by an effect this tick.
    std::vector<uint8_t> RuleLit;
    TRandom Rnd;
    std::unique_ptr<TFileFolder> LevelFolder, GameFolder;
    std::unique_ptr<TMemoryStream> ScratchStream;
    // The area of loose pieces.
    TRect ScatterRect{4, 4, 592, 596};

    // Tiling and piece types.
    void LoadTilingTables();
    void ExpandFishkaTypes();
    int32_t FindFishkaType(const std::string& Name) const;
    int32_t FindPrevRotation(const std::string& Name) const;
    bool IsRotationOf(int32_t T, int32_t U) const;
    int32_t RandomRotation(int32_t T, uint8_t N);
    // The type of a piece, or an empty type for an index outside FishkaTypes.
    const TFishkaType& FishkaTypeOf(int32_t Type) const;
    // Raises a clear error when a table refers outside another.
    void CheckTilingTables() const;

    // Level map and level files.
    void LoadLevelMap(const std::string& Name);
    void LoadLevelFile(const std::string& Name);
    void ReadLevelMapLines(const std::vector<std::string>& Lines);
    void ReadLevelFileLines(const std::string& Name, const std::vector<std::string>& Lines);

    // Placement geometry.
    TPoints PolygonVertices(int32_t Fishka, int Polygon) const;
    TPoints CellVertices(int Cell) const;
    TVertex CellAnchor(int Cell) const;
    bool PointInPolygon(const TPoints& Polygon, int16_t X, int16_t Y) const;
    int32_t FishkaAtPoint(int32_t X, int32_t Y) const;
    int32_t PointDistance(TVertex A, TVertex B) const;
    bool NearAnyPoint(TVertex P, const TPoints& List) const;
    bool PolygonMatches(const TPoints& P, const TPoints& C) const;
    int FindCellOfPolygon(const TPoints& Polygon) const;
    void LiftFishka(int32_t Fishka);
    bool CanPutOnLevel(int32_t Fishka, TVertex& Snapped, std::vector<int>& CellsOut) const;
    bool CanPutOnLevel(int32_t Fishka) const;
    void GetFishkaCenter(int32_t Fishka, TPoint& Center) const;
    bool FishkaOverlapsBoard(int32_t Fishka) const;
    bool FishkaOutOfField(int32_t Fishka) const;
    bool FishkaOverlapsFishkas(int32_t Fishka) const;
    bool FishkasAdjacent(int32_t A, int32_t B) const;
    // Sets the piece on the level at its position when it fits; true when it did.
    bool PutOnLevelHere(int32_t Fishka);
    bool LooseFishkaFits(int32_t Fishka) const;

    // Bonus rules and scores.
    void CheckBonusRules();
    void CountScores();
    void RemoveBonus(int Index);
    bool BonusPairExists(int32_t A, int32_t B) const;
    void UpdateBonusEffects();
    bool IsRuleLit(int Rule) const;

    // Level start and solution.
    void StartLevel();
    void GenerateSolution();
    bool PairHasBonusRule(int32_t A, int32_t B) const;
    bool ZoneExists(uint8_t Zone) const;
    bool IsLevelFilled() const;
    void ScatterFishkas();
    void MeasureRankThresholds();
    // Moves a loose piece to a random free place in Area; bounded, see the .cpp.
    void PlaceAtRandomFreeSpot(int32_t Fishka, const TRect& Area, TPoint Wanted);
    bool NearestFreeSpot(int32_t Fishka, const TRect& Area, int32_t W, int32_t H, TPoint Wanted);
    // The pieces each drawn rule came from, in rule order (set by the generator).
    std::vector<std::array<int32_t, 2>> RulePairs;


private:
    // Seams for the engine and the interface, which are built elsewhere.
    void StartPieceEffect(const std::string& Type, const std::string& Name, int32_t Fishka1,
                          int32_t Fishka2);  // starts a named effect on pieces
    void LightRulePanelLine(int Rule);         // moves the just-started lighting to rule's line
    void FadeOutEffects(const std::string& Name, int Ticks);  // fades live effects of a name
    void ClearLiveEffects();                                  // empties the live effects
    void ShowPlayButton(const std::string& Name, bool Shown);  // shows or hides a button
    void PieceImageSize(int32_t Type, int32_t& W, int32_t& H) const;  // size of its picture
    void LoadBoardPictures();  // draws the board surface and loads the level background

public:

    // ---- Interface and effects (defined in interface/) ----
};
