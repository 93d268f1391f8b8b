#include "shell/dd_form.h"

TDDForm::TDDForm() = default;
TDDForm::~TDDForm() = default;
