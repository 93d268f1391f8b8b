// The commands bound to control names: a click runs the one whose name equals the clicked
// control's name exactly, whatever window holds the control.
#include "shell/dd_form.h"

const std::unordered_map<std::string, TDDForm::TCommand>& TDDForm::CommandTable() {
    static const std::unordered_map<std::string, TCommand> Table = {};
    return Table;
}

bool TDDForm::RunControlCommand(const std::string& Name) {
    const auto& table = CommandTable();
    const auto found = table.find(Name);
    if (found == table.end()) return false;
    return (this->*(found->second))();
}
