// Signals. Ctrl-C, Ctrl-\, SIGTERM and SIGHUP during a run: the handler only notes the signal;
// the run checks it at row boundaries, at each buffer of a file read, while a write waits and
// while waiting for keys, and ends through the break end. Any other signal that ends the
// process puts the terminal back first; a stop (SIGTSTP) leaves it in its own mode while the
// program is stopped and raw again when it goes on in the terminal's foreground with no
// ending signal waiting. A signal the caller left ignored (nohup) stays ignored. A file-size
// limit makes writes fail (the disk-full path) instead of killing the program.
#pragma once

#include <csignal>
#include <termios.h>

namespace slatefix {

extern volatile std::sig_atomic_t pending_signal;
// Counts the changes of the terminal's size (SIGWINCH): whoever shows something by its width
// reads it again when the count has moved.
extern volatile std::sig_atomic_t window_changes;
// Counts the times the process went on after a stop (SIGCONT): whoever waits at a prompt shows
// it again, as the shell has written over the screen meanwhile.
extern volatile std::sig_atomic_t continues;

// Installs the handlers (without SA_RESTART, so a blocked read or write returns), ignores
// SIGPIPE and SIGXFSZ.
void install_signal_handlers();

// Installs handler for sig unless the caller left sig ignored (SIG_IGN is kept across exec):
// false then.
bool install_unless_ignored(int sig, void (*handler)(int), int flags);

// The process stops by sig's own action here and, once continued, handler is installed for
// sig again (with flags). Called from sig's handler or outside it.
void stop_by_default_action(int sig, void (*handler)(int), int flags);

// Ctrl-Z typed where the terminal does not turn it into a signal (raw mode): the terminal's
// mode is given back, then the whole process group is stopped as the terminal's own Ctrl-Z
// would (the other processes of a pipeline, a script that runs this one); returns once this
// process is continued. False, and nothing stopped, when the caller left SIGTSTP ignored.
bool stop_job();

[[noreturn]] void break_for_pending_signal();

// The job has come to the terminal's front without a continue (`fg` of a job running in the
// background): the terminal raw again as after a continue, and continues counts it.
void come_to_front();

// The run is ending by a signal: its last writes to the terminal (the line end of a prompt,
// "*Break*", the colours' end) go through also from the background, as the shell's own
// "Terminated" does, instead of stopping the job again (stty tostop) until a second kill.
// Safe in a signal handler.
void let_last_writes_through();

// Whether the caller left sig ignored (nohup leaves SIGHUP so).
bool left_ignored(int sig);

// The break end when a signal has arrived.
inline void check_break() {
    if (pending_signal != 0) [[unlikely]]
        break_for_pending_signal();
}

// The ending steps have begun: the signal that ended the run (if one did) is dealt with, so
// that from now on only a new one ends a wait. A write that waits in the ending steps (a
// pipe or a FIFO nobody reads) gives up at the first new signal instead of hanging.
void begin_ending_steps();
bool in_ending_steps();

// The terminal of fd is about to be put in the raw mode raw; cooked is the mode to give back
// before the process stops or dies of a signal. Called before the terminal changes, so that
// a signal in between finds the mode to give back.
void note_raw_terminal(int fd, const termios& cooked, const termios& raw);
// The terminal is about to be given its own mode back: the handlers leave it alone. True when
// it is still in raw mode, false when a stop has given it back already (and a continue in
// the background, or with a signal waiting to end the run, left it so).
bool note_cooked_terminal();

} // namespace slatefix
