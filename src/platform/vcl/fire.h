#pragma once

#include <utility>

// Calls an event handler when one is set. Handlers may replace themselves while they run, so a
// copy is called.
template <typename F, typename... A>
void Fire(const F& Handler, A&&... Args) {
    if (!Handler) return;
    F Copy = Handler;
    Copy(std::forward<A>(Args)...);
}
