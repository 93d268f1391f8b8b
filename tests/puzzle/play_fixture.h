#pragma once

#include <string>
#include <vector>

#include "fixture.h"
#include "picture_fixture.h"
#include "shell/dd_form.h"

// Play driven as the message loop drives it, with effect types and play buttons made in code.

using TLog = std::vector<std::string>;

// Drives the form the way the message loop does. The events carry coordinates far off
// the board: the handlers must work from the stored cursor position only.
struct TMouse {
    TDDForm& Form;
    std::vector<bool> Live;  // which effects were live at the last look

    explicit TMouse(TDDForm& F) : Form(F) {}

    void Move(int X, int Y) { Form.FormMouseMove(nullptr, 0, X, Y); }
    void Down(TMouseButton Button, TShiftState Shift = 0) {
        Form.FormMouseDown(nullptr, Button, Shift, -500, -500);
    }
    // A click on a control: press and release there.
    void Click(int X, int Y) {
        Move(X, Y);
        Down(mbLeft);
        Form.FormMouseUp(nullptr, mbLeft, 0, X, Y);
    }
    void Wheel(int Delta) {
        bool Handled = false;
        Form.FormMouseWheel(nullptr, 0, Delta, -500, -500, Handled);
    }
    TPoint Center(int32_t P) const {
        TPoint C;
        Form.GetFishkaCenter(P, C);
        return C;
    }
    TPoint PlaceOf(int32_t P) const {
        return {Form.Fishkas[size_t(P)].X, Form.Fishkas[size_t(P)].Y};
    }
    void PointAt(int32_t P) {
        const TPoint C = Center(P);
        Move(Form.Fishkas[size_t(P)].X + C.X, Form.Fishkas[size_t(P)].Y + C.Y);
    }
    void Take(int32_t P) {
        PointAt(P);
        Down(mbLeft);
    }
    // Moves the cursor so that the held piece lies at (X, Y).
    void HoldAt(int X, int Y) {
        const TPoint C = Center(Form.HeldFishka);
        Move(X + C.X, Y + C.Y);
    }
    // What happened to the live effects and the board prompt since the last call: "off"
    // with the name and piece of every effect switched off, "prompt" when the prompt was
    // drawn, then the type and piece of every effect started, in order.
    TLog Log() {
        const std::vector<TEffect>& E = Form.SurfEngine.Effects;
        auto Off = [](const TEffect& F) {
            return "off " + F.Name + " " + std::to_string(F.FishkaUnderEffect);
        };
        TLog L;
        for (size_t e = 0; e < Live.size() && e < E.size(); ++e)
            if (Live[e] && E[e].State == esdead) L.push_back(Off(E[e]));
        if (Form.SurfEngine.IndexOfSurface(PromptSurface) >= 0) L.push_back("prompt");
        Form.SurfEngine.DeleteSurface(PromptSurface);
        for (size_t e = Live.size(); e < E.size(); ++e) {
            L.push_back(E[e].SurfName + " " + std::to_string(E[e].FishkaUnderEffect));
            if (E[e].State == esdead) L.push_back(Off(E[e]));
        }
        Live.clear();
        for (const TEffect& F : E) Live.push_back(F.State != esdead);
        return L;
    }
    // A hover effect left live from before, with the log begun after it.
    void HoverLeftLive() {
        Form.StartEffect("MouseOnFishka", "MouseOnFishka", -1, -1);
        Log();
    }
    static constexpr const char* PromptSurface = "PuzzleSurfaceGray";
};

// Every effect type piece input starts makes one effect, its surface named for the type and
// linked to the first piece, so that a test reads from the live effects what was started.
inline void AddPieceEffectTypes(TDDForm& Form) {
    for (const char* Name :
         {"TakeFishka", "TakeFishkaFromLevel", "PutFishkaOnLevel", "PutFishka", "BeforRotateFishka",
          "AfterRotateFishka", "MouseOnFishka", "MouseNotOnFishka"}) {
        TEffectType T;
        T.Name = Name;
        T.Create = 1;
        T.Effects.emplace_back();
        T.Effects.back().SurfName = Name;
        T.Effects.back().FishkaUnderEffect = 1;
        T.Effects.back().TimeToLive = -1;
        Form.EffectTypes.push_back(T);
    }
}

// The two play buttons, the finish shown and the fill-up hidden: the reverse of what a
// take from the board makes of them.
inline void AddPlayButtons(TDDForm& Form) {
    for (const char* Name : {"FinishLevel", "FillUpButton"}) {
        TGButton B;
        B.Name = Name;
        B.State = std::string(Name) == "FinishLevel" ? 1 : -1;
        Form.Interface.Buttons.push_back(B);
    }
}

inline bool Shown(const TDDForm& Form, const std::string& Button) {
    for (const TGButton& B : Form.Interface.Buttons)
        if (B.Name == Button) return B.State != -1;
    return false;
}

// A two-cell board of squares being played, with the square and the domino chain.
struct TPlayFixture {
    TDDForm Form;
    TTestTiling T{Form};
    TMouse Mouse{Form};
    TPlayFixture() {
        UseDevice(Form);
        AddPieceEffectTypes(Form);
        AddPlayButtons(Form);
        T.AddBlock(2, 1);
        T.AddStandardTypes();
        Form.Game.State = 2;
    }
};
