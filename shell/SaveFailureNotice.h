#pragma once

namespace quarvel::shell {

// Watches the standard store's saving: when a write cannot be saved (a full disk), the screen in
// use says so at once, and why (an alert the first time, a toast at each write after); the
// store is asked to save again every few seconds, and the screen says when it worked.
void watchSaving();

// How often the writes waiting in memory are tried again.
inline constexpr double saveRetrySeconds = 5.0;

} // namespace quarvel::shell
