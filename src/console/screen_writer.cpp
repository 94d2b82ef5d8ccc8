#include "console/screen_writer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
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
    for (;;) {
        char c = 0;
        const ssize_t r = ::read(w.job_in, &c, 1);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return nullptr;
        const int size = w.size.load(std::memory_order_acquire);
        bool failed = false;
        for (int done = 0; done < size;) {
            const ssize_t n = ::write(w.fd, w.bytes.data() + done, static_cast<std::size_t>(size - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed = true;
                break;
            }
            done += static_cast<int>(n);
        }
        w.failed.store(failed, std::memory_order_release);
        send_byte(w.done_out);
    }
}

void close_pipe(int (&ends)[2]) {
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace

ScreenWriter* start_writer_thread(int fd) {
    // Lives as long as the process: at its end the thread may still wait on it.
    static ScreenWriter writer;
    static bool started = false;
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

bool wait_for_writer(ScreenWriter& w) {
    while (w.busy) {
        char c = 0;
        const ssize_t r = ::read(w.done_in, &c, 1);
        if (r == 1) {
            w.busy = false;
            break;
        }
        if (r < 0 && errno == EINTR) {
            if (pending_signal != 0) return false;
            continue;
        }
        // The pipe itself failed: the write cannot be vouched for.
        w.busy = false;
        w.failed.store(true, std::memory_order_relaxed);
    }
    return true;
}

void hand_to_writer(ScreenWriter& w, const char* bytes, int size) {
    std::memcpy(w.bytes.data(), bytes, static_cast<std::size_t>(size));
    w.size.store(size, std::memory_order_release);
    w.busy = true;
    send_byte(w.job_out);
}

} // namespace slatefix
