#pragma once

#include <functional>

// The common base of the objects that raise events; handlers get the raiser as Sender.
class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
