// Ctrl-C, SIGTERM and SIGHUP during a run: the handler only notes the signal; the run checks
// it at row boundaries and while waiting for keys, and ends through the break end.
#pragma once

#include <csignal>

namespace slatefix {

extern volatile std::sig_atomic_t pending_signal;

// Installs the handlers (without SA_RESTART, so a blocked read returns) and ignores SIGPIPE.
void install_signal_handlers();

[[noreturn]] void break_for_pending_signal();

// The break end when a signal has arrived.
inline void check_break() {
    if (pending_signal != 0) [[unlikely]]
        break_for_pending_signal();
}

} // namespace slatefix
