#include "base/signals.h"

#include "base/ending.h"

namespace slatefix {

volatile std::sig_atomic_t pending_signal = 0;

namespace {

void note_signal(int sig) {
    if (pending_signal == 0) pending_signal = sig;
}

} // namespace

void install_signal_handlers() {
    struct sigaction sa {};
    sa.sa_handler = note_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, nullptr);
}

void break_for_pending_signal() { break_end(static_cast<int>(pending_signal)); }

} // namespace slatefix
