// The terminal's own writer: a thread that takes the screen's full buffers and writes them to
// the terminal while the run goes on. The terminal's output processing (each line end
// handled on its own, the LF sent as CR LF) costs the writer of a line as much again as
// converting it; on a second processor the run no longer waits for it.
//
// Up to ScreenWriterSlots jobs wait at a time, so that a moment in which the terminal takes
// its bytes slowly does not hold the run up: the screen hands a full buffer over and goes on
// filling its own, and waits only when every slot is taken. Every flush waits until the
// writer has written them all. So the bytes reach the terminal as they would from the program
// itself, in order, and a flush still returns only when all of them are there.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace slatefix {

inline constexpr int ScreenWriterSlots = 8;
inline constexpr std::size_t ScreenWriterSlotSize = 4096; // a screen buffer's worth

struct ScreenWriter {
    int fd = -1;
    int job_out = -1, job_in = -1;   // one byte a job, to the thread
    int done_out = -1, done_in = -1; // one byte a job written, from the thread
    std::array<std::array<char, ScreenWriterSlotSize>, ScreenWriterSlots> bytes{};
    std::array<std::atomic<int>, ScreenWriterSlots> size{};
    // A write went wrong: the thread writes nothing after it.
    std::atomic<bool> failed{false};
    // The screen's side: the slot of the next job, and the jobs handed over whose end it has
    // not seen yet.
    int next = 0;
    int unwritten = 0;
};

// Whether the process may run on more than one processor: on a single one the thread would
// only take turns with the run, at a cost.
bool writer_thread_pays();

// The writer of terminal fd, started once for the process; nullptr when no thread can be
// started, and the screen then writes for itself. The thread takes no signal but SIGTTOU (a
// background write still stops the process): the signals stay with the run.
ScreenWriter* start_writer_thread(int fd);

// Until at most at_most jobs are still to be written. False when a signal came while waiting;
// true else, with failed telling whether a write went wrong.
bool wait_for_writer(ScreenWriter& w, int at_most);

// A job of size bytes, into a slot the writer is done with (the caller has waited until fewer
// than ScreenWriterSlots jobs were unwritten).
void hand_to_writer(ScreenWriter& w, const char* bytes, int size);

} // namespace slatefix
