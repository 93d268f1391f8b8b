#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/file_folder.h"
#include "archive/random.h"
#include "engine/display_device.h"
#include "engine/surf_engine.h"
#include "interface/effect_types.h"
#include "interface/interface_types.h"
#include "platform/bass/bass.h"
#include "platform/ddraw/window_handle.h"
#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/memory_stream.h"
#include "platform/vcl/progress_form.h"
#include "puzzle/cell_lookup.h"
#include "puzzle/level_types.h"
#include "puzzle/puzzle_types.h"
#include "shell/frame_pacer.h"
#include "shell/frame_parts.h"
#include "shell/settings.h"
#include "shell/sound_list.h"

class TObject;

// The main form. It owns every piece of long-lived state of the game, the application
// object included; its methods are declared here, grouped by subsystem, and defined in the
// folder of their subsystem. A test makes its own form (no window is opened until the
// application runs it).
class TDDForm : public TForm {
public:
    TDDForm();
    ~TDDForm() override;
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
    // Sound list: the samples and music modules, played through Bass.
    TBass Bass;
    bool SoundOK = true;
    TMusicList SoundList;
    std::string CurrentMusic;  // the module played last, even when the music is silent

    // Kind 0 samples, 1 music modules: every member the list member names, one a line.
    void LoadSoundList(TFileFolder& Folder, const std::string& ListName, uint8_t Kind);
    // The music modules such a list names, loaded ahead on threads of their own.
    void PrepareMusicList(TFileFolder& Folder, const std::string& ListName);
    void LoadSoundFromStream(const TMemoryStream& Stream, const std::string& Name, uint8_t Kind);
    void AddSoundEntry(const std::string& Name);
    // Exact match, letter case included; -1 when none.
    int IndexOfSound(const std::string& Name) const;
    void FreeSoundEntry(int Index);
    void PlaySoundByName(const std::string& Name);
    void StopAllSounds();

    // Start and life cycle. The program block: Application.CreateForm(form), then
    // Application.Run() unless start-up has ended the program, then ReleaseDirectDraw().
    TApplication Application;
    std::unique_ptr<TForm2> Form2;  // the conversion's progress window
    // The folder of the program; saves, scores and options live under it.
    std::string ProgramFolder;
    TSettings Settings;
    // Sender nil: a display switch re-reads the settings and restyles the window only.
    void FormCreate(TObject* Sender);
    void OpenArchives();
    void DropDamagedCopy(const std::string& Copy, const std::string& Shipped);
    void MorphProgress(const std::string& FileName, int Percent);
    void FormActivate(TObject* Sender);
    // Shows the error; a failure in start-up or loading then ends the program.
    void AppException(TObject* Sender, const std::exception& E);
    void FormDestroy(TObject* Sender);
    // The display goes before the form at process end.
    void ReleaseDirectDraw();
    // The program ended because it could not start, load or set up its display.
    bool EndedByFailure = false;

    // Loading, once per process.
    void RunGame();
    bool LoadBaseSurfaces();
    // The pictures of LoadBaseSurfaces and the music modules, loaded ahead while the window
    // comes up.
    void QueueBasePictures();
    int32_t CursorWidth = 0;
    int32_t CursorHeight = 0;

    // Frame loop. Ticks run at a fixed rate, at most one per pass.
    static constexpr uint32_t WM_RESUMEGAME = WM_USER + 200;
    void AppIdle(TObject* Sender, bool& Done);
    void GameTick();
    // No effect, bonus, count or repeat is under way: another tick would change nothing.
    bool TicksStandStill() const;
    // How many of the coming ticks surely leave the frame as it is, as far as the loop may
    // sleep through them.
    int32_t QuietTicksAhead() const;
    void AppMessage(TMsg& Msg, bool& Handled);
    void AppActivate(TObject* Sender);
    void AppDeactivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void WMMove(TObject* Sender);
    void ToggleFullScreen();
    // The display set up again after a switch of mode; false when that failed.
    bool ReopenDisplay();
    // The start-menu effect anew, its repeat counted from 1.
    void RestartStartMenuEffect();
    TFramePacer Pacer;
    uint32_t FPSMark = 0;
    uint8_t FPS = 0;
    int32_t FrameCounter = 0;
    int32_t StartMenuEffectTick = 1;
    int32_t GameTicks = 0;  // ticks run since start
    // Of the ticks foreseen at the last frame to leave it as it is, those still to come; and
    // the application's count of events then.
    int32_t QuietTicks = 0;
    uint64_t EventsAtFrame = 0;

    // Frame composition: one frame on "MemorySurface", presented. Nothing without the
    // display and the work surfaces.
    void RenderFrame();
    bool CanCompose() const;

private:
    enum class TRunPhase { Starting, Loading, Running };
    TRunPhase Phase = TRunPhase::Starting;
    // What the loading left free goes back after the start menu's first frame.
    bool FreeAfterFirstFrame = false;
    bool GameLoaded = false;  // the loading sequence has run
    uint32_t QuitPolled = 0;  // tick of the last look for a quit during the start
    void WatchQuitWhileLoading(bool On);
    void EndStartOnQuit();
    HWND_ WindowRecord;       // the window as the display device sees it
    HWND DisplayWindow();
    bool SetUpDisplay();
    void DisplayFailed();
    void StyleWindow();
    void ResumeGame();
    void DrawPieces();
    void DrawRulePanel();
    void DrawScores();
    void DrawHeldPiece();
    void DrawCursor();
    void DrawHintPicture();
    void DrawFPSLine();
    void DrawStatusLine();
    // Cut to the frame, so nothing lands outside it whatever the position.
    void DrawCut(const std::string& Name, int32_t X, int32_t Y, int32_t FrameW, int32_t FrameH);
    TPanelLayout PanelLayout() const;
    // The options' check box shows the mode after a display switch.
    void ShowFullScreenCheck(bool Checked);

public:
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
    // The one fitting of the game: what a piece of type T whose position is (X, Y) would
    // cover, one free cell per polygon of the polygon's shape in a zone T allows, and where
    // it snaps to. It allocates nothing.
    bool FitFishka(const TCellLookup& Cells, const TFishkaType& T, int32_t X, int32_t Y,
                   TFishkaFit& Fit) const;
    // The look-up of the level's cells, built anew when they changed.
    const TCellLookup& LevelCells() const;
    // Sets the piece on the level at its position when it fits; true when it did.
    bool PutOnLevelHere(int32_t Fishka);
    bool LooseFishkaFits(int32_t Fishka) const;
    // The piece meets a cell or lies nearer to one than Margin pixels.
    bool FishkaNearBoard(int32_t Fishka, int32_t Margin) const;
    mutable TCellLookup CellLookup;

    // Bonus rules and scores.
    void CheckBonusRules();
    void CountScores();
    void RemoveBonus(int Index);
    bool BonusPairExists(int32_t A, int32_t B) const;
    void UpdateBonusEffects();
    bool IsRuleLit(int Rule) const;
    // Both pieces of the bonus lie on the level and touch.
    bool BonusStillEarned(const TActiveBonus& B) const;

    // Level start and solution.
    void StartLevel();
    void GenerateSolution();
    bool PairHasBonusRule(int32_t A, int32_t B) const;
    bool ZoneExists(uint8_t Zone) const;
    // Advances the loading bar while the level start shows it.
    bool IsLevelFilled();
    void ScatterFishkas();
    void MeasureRankThresholds();
    // The best covering a search from the solution finds in at most NodeBudget placements.
    TCoveringFound SearchBestCovering(int64_t NodeBudget) const;
    // Moves a loose piece to a random free place in Area, else to the free place nearest
    // Wanted in Area or on the screen; with none, to Wanted, and false. Bounded, see the .cpp.
    bool PlaceAtRandomFreeSpot(int32_t Fishka, const TRect& Area, TPoint Wanted);
    // Where the game itself lays a loose piece: free, and a few pixels off the board.
    bool LiesApart(int32_t Fishka) const;
    bool NearestFreeSpot(int32_t Fishka, const TRect& Area, int32_t W, int32_t H, TPoint Wanted);
    // While the level start scatters: the parts of the field the board closes off, as runs
    // of pixel squares one row high, kept off like the board.
    std::vector<TBox> ScatterHoles;
    // The pieces each drawn rule came from, in rule order (set by the generator).
    std::vector<std::array<int32_t, 2>> RulePairs;

    // Board pictures.
    int32_t BoardOriginX = 0, BoardOriginY = 0;  // where the frame draws the board
    void DrawBoardSurface();
    // The board with the cells where the held piece could go drawn with the prompt tiles.
    void DrawPromptSurface(int32_t Fishka);
    void DrawStateBackground();

    // Level map progress.
    void UpdateAccessibleLevels();
    void PlaceGoldRocks();
    // 1 when every card is passed, else -1.
    int32_t ComputeGameTotals();
    bool MapCompleted() const;  // every card passed
    // Mode 255 draws every card, any other mode only the hovered one (1 lit).
    void DrawLevelCards(uint8_t Mode, const std::string& Target);

    // Move history. A take records its entry before the piece leaves the board, and the
    // put or drop completes it from where the piece then lies.
    void RecordTake(int32_t Fishka);
    void CompleteTake(int32_t Fishka);
    void Undo();
    void Redo();
    void Strip();
    void CancelTakeFishka();
    bool CanFillUp();
    void FillUp();
    // Starts the slide of a piece's picture; its lifetime grows with the distance.
    void SlideFishka(int32_t Fishka, TPoint From, TPoint To, int32_t Delay);
    static int32_t SlideLifetime(int32_t DX, int32_t DY);

    // Piece input: the mouse road of a piece while a level is played. Every handler reads
    // the cursor from MouseX, MouseY, which only a mouse move changes.
    // The last cursor position in client pixels, stored by every mouse move.
    int32_t MouseX = 200;
    int32_t MouseY = 200;
    std::string HintHelpName;
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, int PosX, int PosY,
                        bool& Handled);
    // The hint picture for a piece type, by the zones 1 to 3 it allows.
    std::string HintHelpNameOf(int32_t Type) const;

    // Keyboard commands. The frame-rate line and the display switch come first, in every
    // state; the game's own keys come after the controls have had the key. The key code is
    // left as it came; true when a step took the key.
    bool DisplayKeyDown(uint16_t Key, TShiftState Shift);
    bool GameKeyDown(uint16_t Key);
    // Every key-down: the display keys, the focused field and the marked list, the game's.
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

private:
    // A window key: over the menu or the map it keeps the state, in play it returns a
    // held piece and leaves play for the window state.
    void OpenWindowByKey(const std::string& Window, const std::string& List,
                         const std::string& Edit);
    bool PageHighScoresByKey(uint16_t Key);
    // Over the menu or the map: a window key acts only where one of its buttons could be clicked.
    bool WindowKeyReaches(const std::string& Window) const;
    // Piece types.
    void PieceImageSize(int32_t Type, int32_t& W, int32_t& H) const;  // size of its picture
    // Bonus rules: moves the effect just started to the rule's line on the side panel.
    void LightRulePanelLine(int Rule);
    // Board pictures: draws the board surface and loads the level background.
    void LoadBoardPictures();
    // Level map: a "CardCursor" effect centred at (X, Y).
    void StartCardCursor(int32_t X, int32_t Y);
    // Move history: hover off, the fill-up and finish buttons as the board is.
    void ShowHistoryButtons();
    // Lays loose pieces on the free cells; a trial records no move and gives up at the
    // first cell it cannot fill. True when every cell was filled.
    bool FillFreeCells(bool Trial);
    // Piece input steps.
    void HoldAtCenter(int32_t Fishka);
    void TakeFishka(int32_t Fishka);
    void PutHeldFishka();
    void TurnHeldFishka(int32_t Type);
    void HoverFishkaAtCursor();
    void ForgetVanishedPieces();
    void SwitchOffEffects(const std::string& Name);      // state 0 on every effect of a name
    void SwitchOffFirstEffect(const std::string& Name);  // state 0 on the oldest of a name
    void FollowPieceEffects();  // live effects follow their pieces or the cursor

public:
    // Saved games.
    void WriteSavedGame(const std::string& Path) const;
    // Replaces the pieces, rules, cards, current card and thresholds only when the whole
    // file reads; a bad file raises an error naming it and changes nothing.
    void ReadSavedGame(const std::string& Path);
    void FillSavedGameList(const std::string& ListName, const std::string& FolderName,
                           const std::string& EditName);
    // Autosaves on the level map or in a level, a held piece returned first; never refuses
    // the close.
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    // The lines of a save of the current game, before scrambling.
    std::vector<std::string> SavedGameLines() const;
    // Reads unscrambled save lines; Name goes into the error texts.
    void ReadSavedGameLines(const std::string& Name, const std::vector<std::string>& Lines);
    // The names shown for the saves in FolderName under the program folder, sorted without
    // regard to case; empty when the folder does not exist.
    std::vector<std::string> SavedGameNames(const std::string& FolderName) const;
    std::string SavesFolder() const;   // "saves" in the program folder
    std::string AutosavePath() const;  // "autosave.sav" in it
    // A typed name stripped of what could lead out of the saves folder and of the blanks
    // around it; "" when nothing of it is left.
    static std::string SavedGameName(const std::string& TypedName);
    // The save file for a typed name, its name in UTF-8 on the disk; "" for no name.
    std::string SavedGamePath(const std::string& TypedName) const;
    // The file that earlier versions wrote for the name, in the game's code page; "" when
    // that is the same file.
    std::string CodePageSavedGamePath(const std::string& TypedName) const;
    // The file of a listed save in the saves folder, under its UTF-8 name or, failing that,
    // its code-page name; "" for a name that would leave the folder.
    std::string ListedSavedGamePath(const std::string& Name) const;
    // The name a folder entry is listed under, in the game's code page.
    static std::string ShownFileName(const std::string& Entry);
    bool AutosaveDue() const;

    // High scores.
    static constexpr int32_t HighScoreRows = 10;
    static constexpr size_t MaxHighScores = 65535;
    // One page of the table: the four columns, lines ended by "~".
    struct THighScorePage {
        std::string Num, Name, Rank, Score;
        bool Scrollable = false;  // more entries than a page holds
    };
    void LoadHighScores(const std::string& Path);
    void SaveHighScores(const std::string& Path) const;
    void FillHighScoreTable(int32_t First, int32_t HighlightRow);
    THighScorePage HighScorePage(int32_t First) const;
    // Puts a finished game where the table's order wants it; its index, -1 when the full
    // table has no room for it.
    int32_t InsertHighScore(const THighScore& Entry);
    // Moves the first shown row by one (-1 up, +1 down) when the table allows; true if moved.
    bool ScrollHighScores(int32_t Step);
    // The marked entry's line on the shown page (outside 0..9 when it is not shown).
    int32_t HighScoreMarkLine() const;
    // Empties the table and deletes its file.
    void ClearHighScores(const std::string& Path);
    bool DownloadScores();
    bool PostScores();
    static std::string HighScoreLine(const THighScore& Entry);
    // A name as the table keeps it: without "~" and the blanks around it; "" for no name.
    static std::string HighScoreName(std::string Name);
    // False when the line does not hold a name, rank, score and flag.
    static bool ParseHighScoreLine(const std::string& Line, THighScore& Entry);

private:
    // The saves list, its edit field and the score table's text blocks.
    bool HasSavedGameList(const std::string& ListName) const;  // the list exists
    void FillSavedGameRows(const std::string& ListName,
                           const std::vector<std::string>& Rows);  // rows, row 0 selected
    void ShowSavedGameName(const std::string& EditName,
                           const std::string& Name);  // edit field's text, when it exists
    void FillHighScoreColumn(const std::string& Name, const std::string& Text,
                             int32_t HighlightLine);  // text block's text and lit line
    void ShowHighScoreScroll(const std::string& Name, bool Shown);  // state 1 or -1

public:
    // ---- Interface and effects (defined in interface/) ----
    // Controls, windows and lists, read from "interface.dat".
    TInterface Interface;
    // Play-screen and level-map layout and texts read with the interface.
    TPoint PosTotalScores, PosLevelScores, PosCurrentRankNum, PosCurrentRankPic, PosNextRankScores,
        StatusBarPos;
    TPosRules PosRules;
    uint32_t StatusBarTextColor = 0;
    std::string MayClickOnPassedText, MayClickText, CannotClickText, CannotClickOnGoldText;
    std::string FinishLevelMusic, FinishGameMusic;

    // Reads the member of GameFolder; errors name the member and the line.
    void LoadInterface(const std::string& MemberName);
    void ReadInterfaceLines(const std::string& Name, const std::vector<std::string>& Lines);
    // Draws the interface onto the surface Target for the current game state.
    void DrawInterface(const std::string& Target);

    // Windows, tabs and the game state.
    void SetGameState(uint8_t NewState);
    // BackCount above 0 sets the window's BackWindows; -1 or 0 keep it.
    void ShowInterfaceWindow(const std::string& Name, int8_t BackCount);
    void CloseInterfaceWindow();
    void SelectTab(const std::string& WindowName, const std::string& BookmarkName);

    // Hint bubbles: Index is the control under the mouse, -1 for none.
    void UpdateButtonHint(int32_t Index);
    void ShowHintBubble(const std::string& SurfName, const std::string& Text, int32_t X, int32_t Y,
                        int32_t TextX, int32_t TextY, int32_t TimeToLive, int32_t Delay,
                        const std::string& InstanceName);
    // Where the bubble of control Index goes on the screen: its left edge, and below both
    // its bottom edge and the cursor; beside the control, level with its top, when below
    // it would leave the frame or cover another control of its window.
    TPoint HintBubblePlace(int32_t Index) const;
    // What control Index covers on the screen (a text block: its drawn lines).
    TRect ControlScreenRect(int32_t Index) const;
    // Bubble (on the screen, edges included) lies inside the frame and covers no control of
    // control Index's window but Index itself.
    bool HintBubbleFree(int32_t Index, const TRect& Bubble) const;

    // The two play-screen buttons that come and go.
    void ShowFillUpButton();
    void HideFillUpButton();
    void ShowFinishLevelButton();
    void HideFinishLevelButton();

private:
    // Hint bubbles are the live effects named "ButtonHint..." and the control's index.
    std::vector<THintBubbleView> LiveHintBubbles() const;
    void MoveHintBubble(int Effect, int32_t Y);  // a waiting bubble follows the cursor
    void KillHintBubble(int Effect);             // ends a bubble at once

public:
    // Effect types.
    std::vector<TEffectType> EffectTypes;
    // Appends the types of that text member of the game archive.
    void LoadEffectTypes(const std::string& Member);
    // Appends the types of those lines; Name goes into the error texts.
    void ReadEffectTypeLines(const std::string& Name, const std::vector<std::string>& Lines);
    // Starts every type of that name; the pieces are indexes into Fishkas, -1 for none.
    void StartEffect(const std::string& Type, const std::string& Name, int32_t Fishka1,
                     int32_t Fishka2);
    // Where the line of a rule lies on the side panel.
    TPoint RulePanelLine(int Rule) const;
    // Points the engine's effects at the pieces, the random generator and the settings;
    // done as the form is made, so every form, a test's too, has live effects that work.
    bool JoinEffects();
    bool EffectsJoined = JoinEffects();

    // Languages.
    // The code of the language in use, lower case; its member is LangCode + ".lng".
    std::string LangCode;
    uint8_t LanguageConfirmed = 0;
    // The registry value "LangStr". A stored code is refused unless it is three ASCII letters
    // or digits (or does not fit the 24-byte read); a refused one gives "enu".
    void LoadReg();
    void SaveLangReg() const;
    // Adds one radio button per language member to "SelectLanguageWindow" and applies the
    // current language, "enu" when the archive lacks it.
    void InitLanguages();
    // Applies the member of GameFolder, named with its extension ("enu.lng").
    void LoadLanguage(const std::string& MemberName);
    void ReadLanguageLines(const std::vector<std::string>& Lines);
    static bool ValidLangCode(const std::string& Code);
    // The caption bar of rule i is the control "RuleBar" + (i + 1): a drawn rule's bar shows
    // and hints what its kind gives ("%points" is its points); one without a rule is hidden.
    void SetRuleHints();

    // Pointer input and hover: clicks, hover and keys on the controls and lists.
    std::string SavedBlockText;      // a text block's text before FillNameWord changed it
    bool FullScreenChanged = false;  // CBFullScreen toggled while the options are open
    bool ShowHowToPlay = false;      // the next card pick opens the help on how to play
    uint8_t MouseIsDown = 0;         // set at every mouse-down, cleared at mouse-up
    // Any button's release: card pick, lists, then the first control hit and its command.
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Typed characters go into the focused edit field.
    void FormKeyPress(TObject* Sender, char& Key);
    // Every word "%name" of the text block Block becomes Name in double quotes.
    void FillNameWord(int32_t Block, const std::string& Name);
    // The control side of the mouse-move, mouse-down and key-down handlers.
    void ControlsMouseMove();
    void ControlsMouseDown();
    void ControlsKeyDown(uint16_t Key);
    // Controls hidden or under the window on top drop their hover look and hint bubble.
    void DropUnreachableHover();
    // The command bound to a control name; true when it ended the click.
    using TCommand = bool (TDDForm::*)();
    bool RunControlCommand(const std::string& Name);

private:
    static const std::unordered_map<std::string, TCommand>& CommandTable();
    // The cursor in the coordinates of the current window's contents.
    TPoint ControlPoint() const;
    void PickLevelCard(int X, int Y);
    void ClickLists(TPoint P);
    void ClickControl(size_t Index);  // its kind's step, its command, its click sound
    void ApplyControlKind(TGButton& B);
    void ApplyVolumeRadio(const std::string& Name);
    void SetHoverRow(TList& L, TPoint P);
    void PressListKey(TList& L, uint16_t Key);

public:
    // Commands: one per control name. Each returns true when it ends the click (the click
    // sound is then not played). The two Add functions put every name with its command
    // into the dispatch table.
    static void AddMenuCommands(std::vector<std::pair<std::string, TCommand>>& Table);
    static void AddResultCommands(std::vector<std::pair<std::string, TCommand>>& Table);
    // Play screen, menus and leaving.
    bool CmdGameMenu();
    bool CmdBackToGame();
    bool CmdUndo();
    bool CmdRedo();
    bool CmdStrip();
    bool CmdFillUp();
    bool CmdExitToLevelMap();
    bool CmdExitLevelOk();
    bool CmdCloseWindow();  // every plain Close, Cancel and Back
    bool CmdAskMainMenu();
    bool CmdExitToMainMenuOk();
    bool CmdStartGame();
    bool CmdExitGame();
    bool CmdLevelMapMenu();
    // Help.
    bool CmdHelp();
    bool CmdGameMenuHelp();
    bool CmdWindowHelpClose();
    // Options and language.
    bool CmdOptions();
    bool CmdStartMenuOptions();
    bool CmdWindowGOClose();
    bool CmdWindowGOCancel();
    bool CmdSelectLanguage();
    bool CmdSelectLanguageOk();
    // Level results.
    bool CmdFinishLevel();
    bool CmdLevelCompleteClose();
    bool CmdGameCompleteClose();
    // Saved games.
    bool CmdSaveGame();
    bool CmdLevelMapSaveGame();
    bool CmdStartMenuLoadGame();
    bool CmdLevelMapLoadGame();
    bool CmdGameMenuLoadGame();
    bool CmdWLGLoad();
    bool CmdWSGSave();
    bool CmdReplaceSavedGameOk();
    bool CmdReplaceSavedGameCancel();
    bool CmdDeleteSavedGame();
    bool CmdDeleteSavedGameOk();
    bool CmdDeleteSavedGameCancel();
    // High scores.
    bool CmdHighScores();
    bool CmdHighScoresUp();
    bool CmdHighScoresDown();
    bool CmdDownloadHighScores();
    bool CmdPostHighScores();
    bool CmdClearHighScores();
    bool CmdClearHighScoresOk();

private:
    // Helpers of the commands.
    int32_t ClickedControl(const std::string& Name) const;  // of the current window first
    void ReleaseAndRedraw(const std::string& Name);
    void OpenLoadWindow(const std::string& Name, int8_t BackCount);
    void OpenSaveWindow();
    void EnterScreen(uint8_t State);  // a screen of its own: no window, no effects
    void ShowResultText(const std::string& Name, const std::string& Text);
    void ShowResultCrown(const std::string& Name, int32_t Rank);
    void RefillHighScores();
    void WriteAutosave();  // the saves folder made first when it is missing
    void RestoreBlockText(const std::string& Block);
    void PlayStartMusic();
    void LoadSavedGameFile(const std::string& Path);
};
