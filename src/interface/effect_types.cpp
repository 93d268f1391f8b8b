// "EffectsType.dat": the named effects of the game, and starting them on pieces.
#include <cmath>
#include <numbers>

#include "archive/helpers.h"
#include "archive/words.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/str_to_int.h"
#include "platform/vcl/string_list.h"
#include "shell/dd_form.h"

namespace {

// Line numbers and block positions were 16-bit in the format's first reader.
constexpr size_t MaxEffectTypeLines = 65536;

// The spellings in these tables are in lower case because each lookup lowers the file's word first
// and then compares exactly; an entry with a capital would never match.
struct TWordWithCode {
    const char* Word;
    int32_t Code;
};

// A coordinate and a code share one int32_t field, so "%Fishka1Center" is stored as -33333 and
// StartEffect turns it into a point. The code values are therefore reserved: a plain -33333 in the
// file means the same as the word.
constexpr TWordWithCode PlaceWords[] = {{"%fishka1", PlaceFishka1},
                                        {"%fishka2", PlaceFishka2},
                                        {"%fishka1center", PlaceFishka1Center},
                                        {"%fishka2center", PlaceFishka2Center},
                                        {"%mousecursor", PlaceMouseCursor}};
// These follow codes are numbered apart from the place codes and in another order: the mouse is 3,
// between the first piece's two codes and the second's. The two tables can't be merged or swapped.
constexpr TWordWithCode FollowWords[] = {{"%fishka1", 1},
                                         {"%fishka1center", 2},
                                         {"%mousecursor", 3},
                                         {"%fishka2", 4},
                                         {"%fishka2center", 5}};
constexpr TWordWithCode StateWords[] = {
    {"esvisible", esvisible}, {"esinvisible", esinvisible}, {"esdead", esdead}};
constexpr TWordWithCode MoveWords[] = {
    {"mtline", mtline}, {"mtellipse", mtellipse}, {"mtround", mtround}, {"mtspark", mtspark}};
constexpr TWordWithCode TransWords[] = {{"tcline", tcline}, {"tcsinus", tcsinus}};

// Code is written on a match only. Callers rely on this: Place keeps its field on an unknown word,
// and Follow keeps the 0 it starts from.
template <size_t N>
bool CodeOf(const TWordWithCode (&Table)[N], const std::string& Word, int32_t& Code) {
    for (const TWordWithCode& W : Table)
        if (Word == W.Word) {
            Code = W.Code;
            return true;
        }
    return false;
}

// The values of one line, each checked; a bad one raises an error naming the file and line.
// A line that has no block to write into is passed over, bad values and all.
class TEffectLine {
public:
    // The object keeps references to File and Line, not copies, so both strings must outlive it.
    // ReadEffectTypeLines builds one per line from its own parameters, which do.
    TEffectLine(const std::string& File, size_t Number, const std::string& Line)
        : FFile(File), FNumber(Number), FLine(Line) {}

    // Gives a copy that reads the same line but raises no errors, for keys whose values will land
    // in a scratch block.
    TEffectLine Ignored() const {
        TEffectLine L = *this;
        L.FIgnored = true;
        return L;
    }
    void Bad(const std::string& What) const {
        if (FIgnored) return;
        throw Exception("Bad effect types " + FFile + ", line " + std::to_string(FNumber) + ": " +
                        What);
    }
    // Words count from 1, and word 1 is the key, so values start at 2.
    std::string Word(int N) const {
        std::string W = ExtractWord(FLine, uint8_t(N));
        if (W == NoWord) {
            Bad("value missing");
            // Reached only on an ignored line. The "%" sends Place to its table lookup, where it
            // matches nothing, so the field stays as it was.
            W = "%";
        }
        return W;
    }
    // A missing word is reported by Word before the number check. On an ignored line bad text
    // raises nothing, and the result goes no further than a scratch block.
    int32_t Int(int N) const {
        const std::string W = Word(N);
        int32_t V = 0;
        if (!TryStrToInt(W, V)) Bad("'" + W + "' is not a valid integer value");
        return V;
    }
    // n d: n * pi / d, and 0 for d = 0.
    double Angle() const {
        // The divisor is read first, so with d = 0 the numerator is not looked at, even when it
        // isn't a number. "[rotateangle] 1 2" gives pi / 2, about 1.5708 radians.
        const int32_t D = Int(3);
        if (D == 0) return 0;
        return double(static_cast<long double>(Int(2)) * std::numbers::pi_v<long double> / D);
    }
    // Words 2, 3 and 4 fill the lowest, second and third byte: "255 128 0" gives 255 + 256 * 128 =
    // 33023. The casts keep the low 8 bits of each number, so 256 counts as 0 and cannot spill
    // into the next byte.
    uint32_t Color() const {
        return uint32_t(uint8_t(Int(2))) + 256u * uint8_t(Int(3)) + 65536u * uint8_t(Int(4));
    }
    // A coordinate, or the code of a placeholder word; another "%" word keeps the field.
    void Place(int32_t& Field) const {
        const std::string W = Word(2);
        if (W[0] != '%')
            Field = Int(2);
        else
            CodeOf(PlaceWords, LowerCase(W), Field);
    }
    // An unknown word yields 0, which the caller stores, so it clears an earlier setting. Listed
    // differs: there an unknown word leaves the field alone.
    uint8_t Follow() const {
        int32_t Code = 0;
        CodeOf(FollowWords, LowerCase(Word(2)), Code);
        return uint8_t(Code);
    }
    template <size_t N, typename T>
    void Listed(const TWordWithCode (&Table)[N], T& Field) const {
        int32_t Code = 0;
        if (CodeOf(Table, LowerCase(Word(2)), Code)) Field = T(Code);
    }

private:
    const std::string& FFile;
    size_t FNumber;
    const std::string& FLine;
    bool FIgnored = false;
};

// A template key into its field; false when the key is not one.
bool ReadTemplateKey(const std::string& Key, const TEffectLine& L, TEffect& E) {
    // Key must arrive in lower case with its brackets. A repeated key overwrites the earlier
    // value. The fields cast to uint8_t or int8_t keep only the low 8 bits, so a FramesNumber of
    // 256 becomes 0.
    if (Key == "[waitbeforstart]")
        E.WaitBeforStart = L.Int(2);
    else if (Key == "[state]")
        L.Listed(StateWords, E.State);
    else if (Key == "[surfname]")
        E.SurfName = L.Word(2);
    else if (Key == "[transbegin]")
        E.TransBegin = L.Int(2);
    else if (Key == "[transend]")
        E.TransEnd = L.Int(2);
    else if (Key == "[transstep]")
        E.TransStep = L.Int(2);
    else if (Key == "[currenttrans]")
        E.CurrentTrans = L.Int(2);
    else if (Key == "[timetolive]")
        E.TimeToLive = L.Int(2);
    else if (Key == "[timetranschange]")
        E.TimeTransChange = L.Int(2);
    else if (Key == "[timetomove]")
        E.TimeToMove = L.Int(2);
    else if (Key == "[shiftx]")
        L.Place(E.ShiftX);
    else if (Key == "[shifty]")
        L.Place(E.ShiftY);
    else if (Key == "[x]")
        E.X = L.Int(2);
    else if (Key == "[y]")
        E.Y = L.Int(2);
    else if (Key == "[rotateangle]")
        E.RotateAngle = L.Angle();
    else if (Key == "[dx]")
        E.DX = L.Int(2);
    else if (Key == "[dy]")
        E.DY = L.Int(2);
    else if (Key == "[tox]")
        L.Place(E.ToX);
    else if (Key == "[toy]")
        L.Place(E.ToY);
    else if (Key == "[movetype]")
        L.Listed(MoveWords, E.MoveType);
    else if (Key == "[transchange]")
        L.Listed(TransWords, E.TransChange);
    else if (Key == "[framesnumber]")
        E.FramesNumber = uint8_t(L.Int(2));
    else if (Key == "[timeframechange]")
        E.TimeFrameChange = L.Int(2);
    else if (Key == "[currentframetime]")
        E.CurrentFrameTime = L.Int(2);
    else if (Key == "[currentframe]")
        E.CurrentFrame = uint8_t(L.Int(2));
    else if (Key == "[a]")
        E.A = L.Int(2);
    else if (Key == "[b]")
        E.B = L.Int(2);
    else if (Key == "[startangle]")
        E.StartAngle = L.Angle();
    else if (Key == "[direction]")
        E.Direction = int8_t(L.Int(2));
    else if (Key == "[gravityx]")
        E.GravityX = L.Int(2);
    else if (Key == "[gravityy]")
        E.GravityY = L.Int(2);
    else if (Key == "[color]")
        E.Color = L.Color();
    else if (Key == "[trackbegin]")
        E.TrackBegin = L.Int(2);
    else if (Key == "[trackend]")
        E.TrackEnd = L.Int(2);
    else if (Key == "[currenttrack]")
        E.CurrentTrack = L.Int(2);
    else if (Key == "[timetrackchange]")
        E.TimeTrackChange = L.Int(2);
    else if (Key == "[playsound]")
        E.PlaySound = L.Word(2);
    else if (Key == "[fishkaundereffect]") {
        const std::string W = LowerCase(L.Word(2));
        // Any other word sets -1, no piece; StartEffect maps 1 and 2 to the pieces it was given
        // and links the effect to none otherwise.
        E.FishkaUnderEffect = W == "%fishka1" ? 1 : W == "%fishka2" ? 2 : -1;
    } else if (Key == "[follow]")
        E.Follow = L.Follow();
    else
        return false;
    // True means the key belongs to this family, even if its value was ignored or kept the old
    // field, so the caller stops looking.
    return true;
}

// Works as ReadTemplateKey does, for ring blocks. Only the two position keys take placeholder
// words; TB and TE are bytes, so 300 is stored as 44.
bool ReadRingKey(const std::string& Key, const TEffectLine& L, TRoundCloneParam& R) {
    if (Key == "[roundsurfname]")
        R.SurfName = L.Word(2);
    else if (Key == "[roundnum]")
        R.Num = L.Int(2);
    else if (Key == "[roundsx]")
        L.Place(R.SX);
    else if (Key == "[roundsy]")
        L.Place(R.SY);
    else if (Key == "[roundar]")
        R.AR = L.Int(2);
    else if (Key == "[roundbr]")
        R.BR = L.Int(2);
    else if (Key == "[rounddir]")
        R.Dir = L.Int(2);
    else if (Key == "[roundangle]")
        R.Angle = L.Angle();
    else if (Key == "[roundttl]")
        R.TTL = L.Int(2);
    else if (Key == "[roundttm]")
        R.TTM = L.Int(2);
    else if (Key == "[roundframen]")
        R.FrameN = L.Int(2);
    else if (Key == "[roundtfc]")
        R.TFC = L.Int(2);
    else if (Key == "[roundtb]")
        R.TB = uint8_t(L.Int(2));
    else if (Key == "[roundte]")
        R.TE = uint8_t(L.Int(2));
    else if (Key == "[roundttc]")
        R.TTC = L.Int(2);
    else if (Key == "[roundfollow]")
        R.Follow = L.Follow();
    else
        return false;
    return true;
}

// The same for spark blocks. VecX and VecY are read as plain integers, so a placeholder word there
// raises an error, while SX and SY accept one.
bool ReadSparkKey(const std::string& Key, const TEffectLine& L, TSparkCloneParam& S) {
    if (Key == "[sparksurfname]")
        S.SurfName = L.Word(2);
    else if (Key == "[sparknum]")
        S.Num = L.Int(2);
    else if (Key == "[sparkvecx]")
        S.VecX = L.Int(2);
    else if (Key == "[sparkvecy]")
        S.VecY = L.Int(2);
    else if (Key == "[sparkangle]")
        S.Angle = L.Angle();
    else if (Key == "[sparksx]")
        L.Place(S.SX);
    else if (Key == "[sparksy]")
        L.Place(S.SY);
    else if (Key == "[sparkframen]")
        S.FrameN = L.Int(2);
    else if (Key == "[sparkframetfc]")
        S.FrameTFC = L.Int(2);
    else if (Key == "[sparktb]")
        S.TB = uint8_t(L.Int(2));
    else if (Key == "[sparkte]")
        S.TE = uint8_t(L.Int(2));
    else if (Key == "[sparkttc]")
        S.TTC = L.Int(2);
    else if (Key == "[sparkfollow]")
        S.Follow = L.Follow();
    else
        return false;
    return true;
}

}  // namespace

// The engine gets the addresses of the form's own members, not copies, so it sees later changes to
// them. Fishkas is passed as the container rather than its elements, so the pointer stays good
// when pieces are added.
bool TDDForm::JoinEffects() {
    SurfEngine.EffectPieces = &Fishkas;
    SurfEngine.EffectRandom = &Rnd;
    SurfEngine.EffectSettings = &Settings;
    return true;
}

void TDDForm::LoadEffectTypes(const std::string& Member) {
    if (!GameFolder) throw Exception("The game archive is not open");
    TStringList List;
    List.LoadFromStream(GameFolder->Member(Member));
    std::vector<std::string> Lines;
    for (int i = 0; i < List.Count(); ++i) Lines.push_back(List.Strings(i));
    // Member also serves as the file name in error messages.
    ReadEffectTypeLines(Member, Lines);
}

// Adds to EffectTypes and replaces nothing: reading a second file, or a name twice, keeps both
// entries, and StartEffect runs each type whose name matches.
void TDDForm::ReadEffectTypeLines(const std::string& Name, const std::vector<std::string>& Lines) {
    if (Lines.size() > MaxEffectTypeLines)
        throw Exception("Bad effect types " + Name + ": more than " +
                        std::to_string(MaxEffectTypeLines) + " lines");
    // The types read so far stay in place until the whole file has read.
    std::vector<TEffectType> Types;
    for (size_t n = 0; n < Lines.size(); ++n) {
        const TEffectLine L(Name, n + 1, Lines[n]);
        const std::string Key = LowerCase(ExtractWord(Lines[n], 1));
        if (Key == "[effecttype]") {
            TEffectType T;
            T.Name = L.Word(2);
            // Read without L.Word because this word is optional: when it is missing, Create is 0
            // and no error is raised. Create holds back only the templates; StartEffect starts
            // rings and sparks either way.
            T.Create = LowerCase(ExtractWord(Lines[n], 3)) == "create" ? 1 : 0;
            Types.push_back(std::move(T));
            continue;
        }
        // Keys before the first type have nowhere to go.
        if (Types.empty()) continue;
        // Good for this pass of the loop only, since a later push_back may move the types.
        TEffectType& T = Types.back();
        if (Key == "[effect]") {
            // No piece is linked unless a "[fishkaundereffect]" key says so.
            T.Effects.emplace_back().FishkaUnderEffect = -1;
        } else if (Key == "[roundcloneeffect]") {
            T.RingClones.emplace_back();
        } else if (Key == "[sparkcloneeffect]") {
            T.SparkClones.emplace_back();
        } else {
            // Each family writes into its own last block; a key of a family with no block
            // yet is passed over like an unknown one.
            TEffect Scratch;
            TRoundCloneParam ScratchRing;
            TSparkCloneParam ScratchSpark;
            // The key is tried as a template, ring and spark key in turn. With no block yet, the
            // reader still runs on a scratch one to learn whether the key is its own. So "[a] x"
            // before the first "[effect]" is skipped, while after it the same line raises an
            // error.
            if (T.Effects.empty() ? ReadTemplateKey(Key, L.Ignored(), Scratch)
                                  : ReadTemplateKey(Key, L, T.Effects.back()))
                continue;
            if (T.RingClones.empty() ? ReadRingKey(Key, L.Ignored(), ScratchRing)
                                     : ReadRingKey(Key, L, T.RingClones.back()))
                continue;
            if (T.SparkClones.empty())
                ReadSparkKey(Key, L.Ignored(), ScratchSpark);
            else
                ReadSparkKey(Key, L, T.SparkClones.back());
        }
    }
    // Reached only when no line raised an error, so a bad file leaves EffectTypes as it was.
    for (TEffectType& T : Types) EffectTypes.push_back(std::move(T));
}
