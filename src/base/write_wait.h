// One write for every stream the programs write: a descriptor left in non-blocking mode (a
// pipe whose reader is slow, a terminal another program set so) whose room is used up for a
// moment is waited for, as a blocking one is, instead of failing the write.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace slatefix {

// ::write(fd, bytes, size), except that EAGAIN or EWOULDBLOCK waits until fd takes bytes
// again and writes on. A signal during that wait returns -1 with errno EINTR, as it does from
// a blocking write, so that the caller looks at a noted break as it always does.
ssize_t write_waiting(int fd, const void* bytes, std::size_t size);

} // namespace slatefix
