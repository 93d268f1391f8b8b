#include "shell/dd_form.h"

// The events of the form as its design binds them; nothing runs until the application
// creates the form.
TDDForm::TDDForm() {
    SetCaption("Quillora");
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
    OnPaint = [this](TObject* Sender) { FormPaint(Sender); };
    OnMove = [this](TObject* Sender) { WMMove(Sender); };
    OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        FormMouseDown(Sender, Button, Shift, X, Y);
    };
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        FormMouseMove(Sender, Shift, X, Y);
    };
    OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        FormMouseUp(Sender, Button, Shift, X, Y);
    };
    OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int Delta, int X, int Y,
                          bool& Handled) { FormMouseWheel(Sender, Shift, Delta, X, Y, Handled); };
    OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    OnKeyPress = [this](TObject* Sender, char& Key) { FormKeyPress(Sender, Key); };
}

// The handlers use this form's members: they run while those still live.
TDDForm::~TDDForm() { DoDestroy(); }
