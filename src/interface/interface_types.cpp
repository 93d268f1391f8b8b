/*
 * Finds controls, lists and windows by exact name through one shared linear search, and works out
 * where a list row lies.
 */
#include "interface/interface_types.h"

namespace {

template <typename T>
int FirstNamed(const std::vector<T>& Items, const std::string& Name) {
    // Of items with the same name the first one wins; -1 means there is none.
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Name == Name) return int(i);
    return -1;
}

}  // namespace

int TInterface::IndexOfButton(const std::string& Name) const { return FirstNamed(Buttons, Name); }
int TInterface::IndexOfList(const std::string& Name) const { return FirstNamed(Lists, Name); }
int TInterface::IndexOfWindow(const std::string& Name) const { return FirstNamed(Windows, Name); }

// R counts from the top row shown, not from the first item, and the result is relative to the
// list's window. With Top 100 and LineSpace 20, R 2 spans 145 to 165. The row ends where the up
// button begins.
TRect TList::RowRect(int32_t R) const {
    return {Rect.Left, Rect.Top + 5 + LineSpace * R, UpRect.Left,
            Rect.Top + 5 + LineSpace * (R + 1)};
}
