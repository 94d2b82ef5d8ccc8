// The terminal's own writer: a thread that takes the screen's full buffers and writes them to
// the terminal while the run goes on. The terminal's output processing (each line end
// handled on its own, the LF sent as CR LF) costs the writer of a line as much again as
// converting it; on a second processor the run no longer waits for it.
//
// One job at a time: the screen hands a buffer over and goes on filling its own; the next
// hand-over, and every flush, first waits until the writer has written the last one. So the
// bytes reach the terminal as they would from the program itself, in order, and a flush still
// returns only when all of them are there.
#pragma once

#include <array>
#include <atomic>

namespace slatefix {

struct ScreenWriter {
    int fd = -1;
    int job_out = -1, job_in = -1;   // one byte a job, to the thread
    int done_out = -1, done_in = -1; // one byte a job written, from the thread
    std::array<char, 4096> bytes{};
    std::atomic<int> size{0};
    std::atomic<bool> failed{false}; // the last job's write failed
    bool busy = false;               // a job was handed over and its end not yet seen
};

// The writer of terminal fd, started once for the process; nullptr when no thread can be
// started, and the screen then writes for itself. The thread takes no signal but SIGTTOU (a
// background write still stops the process): the signals stay with the run.
ScreenWriter* start_writer_thread(int fd);

// Until the last job is written. False when a signal came while waiting (then still busy);
// true else, with failed telling whether the write went wrong.
bool wait_for_writer(ScreenWriter& w);

// A job of size bytes, once the last one is written (the caller has waited).
void hand_to_writer(ScreenWriter& w, const char* bytes, int size);

} // namespace slatefix
