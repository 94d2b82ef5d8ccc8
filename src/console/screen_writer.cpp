/*
 * Hands full buffers to one detached thread through a ring of slots, so that the caller need not
 * wait for the terminal. hand_to_writer fills a slot and sends a byte down the job pipe;
 * write_jobs writes that slot to the terminal and answers with a byte on the done pipe, which
 * wait_for_writer counts off. The bytes carry no slot number: both sides start at slot 0 and step
 * round in the same order. The caller must call wait_for_writer before reusing a slot.
 */
#include "console/screen_writer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include "base/signals.h"

namespace slatefix {

namespace {

// A byte through a pipe that nobody else holds: only a signal can get in the way.
void send_byte(int fd) {
    while (::write(fd, "x", 1) < 0 && errno == EINTR) {
    }
}

void* write_jobs(void* arg) {
    ScreenWriter& w = *static_cast<ScreenWriter*>(arg);
    for (int slot = 0;; slot = (slot + 1) % ScreenWriterSlots) {
        char c = 0;
        ssize_t r;
        while ((r = ::read(w.job_in, &c, 1)) < 0 && errno == EINTR) {
        }
        // 0 means the job pipe's writing end is closed, below 0 that reading failed: either way no
        // job can come, and the thread ends.
        if (r <= 0) return nullptr;
        const int size = w.size[static_cast<std::size_t>(slot)].load(std::memory_order_acquire);
        const char* const bytes = w.bytes[static_cast<std::size_t>(slot)].data();
        // After a failure the remaining jobs skip the write loop but are still answered, or
        // wait_for_writer would block on them.
        bool failed = w.failed.load(std::memory_order_relaxed);
        for (int done = 0; done < size && !failed;) {
            // A write may take only part: of 4096 bytes, if 1000 go out, the next call starts at
            // byte 1000 with 3096 left.
            const ssize_t n = ::write(w.fd, bytes + done, static_cast<std::size_t>(size - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) failed = true;
            else done += static_cast<int>(n);
        }
        // Stored before the byte is sent, so that whoever has read the byte finds this job's
        // outcome.
        w.failed.store(failed, std::memory_order_release);
        send_byte(w.done_out);
    }
}

void close_pipe(int (&ends)[2]) {
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace

bool writer_thread_pays() {
    cpu_set_t cpus;
    return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) >= 2;
}

ScreenWriter* start_writer_thread(int fd) {
    // Lives as long as the process: at its end the thread may still wait on it.
    static ScreenWriter writer;
    static bool started = false;
    // One attempt per process: after a failed start writer.fd is -1, so later calls for a real
    // descriptor get nullptr too.
    if (started) return writer.fd == fd ? &writer : nullptr;
    started = true;
    int job[2], done[2];
    if (pipe2(job, O_CLOEXEC) != 0) return nullptr;
    if (pipe2(done, O_CLOEXEC) != 0) {
        close_pipe(job);
        return nullptr;
    }
    writer.fd = fd;
    writer.job_in = job[0];
    writer.job_out = job[1];
    writer.done_in = done[0];
    writer.done_out = done[1];
    // The thread starts with every signal held back but SIGTTOU.
    sigset_t held, old;
    sigfillset(&held);
    sigdelset(&held, SIGTTOU);
    // A new thread inherits its creator's mask, so the mask is set before pthread_create and put
    // back after it.
    pthread_sigmask(SIG_SETMASK, &held, &old);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int rc = pthread_create(&thread, &attr, write_jobs, &writer);
    pthread_attr_destroy(&attr);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (rc != 0) {
        close_pipe(job);
        close_pipe(done);
        writer.fd = -1;
        return nullptr;
    }
    return &writer;
}

bool wait_for_writer(ScreenWriter& w, int at_most) {
    while (w.unwritten > at_most) {
        // Every end that has come, in one read.
        char ends[ScreenWriterSlots];
        // Blocks until at least one job has ended. With 8 unwritten and at_most 7, a read of 3
        // bytes leaves 5 and ends the loop.
        const ssize_t r = ::read(w.done_in, ends, static_cast<std::size_t>(w.unwritten));
        if (r > 0) {
            w.unwritten -= static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) {
            // unwritten still counts the open jobs here, so the wait can be taken up again later.
            if (pending_signal != 0) return false;
            continue;
        }
        // The pipe itself failed: the writes cannot be vouched for.
        w.unwritten = 0;
        w.failed.store(true, std::memory_order_relaxed);
    }
    return true;
}

void hand_to_writer(ScreenWriter& w, const char* bytes, int size) {
    const auto slot = static_cast<std::size_t>(w.next);
    // Copied, so the caller may refill its buffer at once. size must not exceed
    // ScreenWriterSlotSize; it is not checked here.
    std::memcpy(w.bytes[slot].data(), bytes, static_cast<std::size_t>(size));
    w.size[slot].store(size, std::memory_order_release);
    w.next = (w.next + 1) % ScreenWriterSlots;
    ++w.unwritten;
    // Sent last: this byte lets the thread start on the slot, which must be complete by then.
    send_byte(w.job_out);
}

} // namespace slatefix
