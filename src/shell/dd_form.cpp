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
    BindInputEvents();
}

// The handlers use this form's members: they run while those still live.
TDDForm::~TDDForm() { DoDestroy(); }
