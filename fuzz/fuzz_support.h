// Small helpers shared by the fuzz targets: a failed check that libFuzzer (and the corpus
// replay) sees as a crash, a private temporary folder, whole-file reads and writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// A check that holds in release builds too.
#define FUZZ_CHECK(cond)                                                                 \
    do {                                                                                 \
        if (!(cond)) ::fuzz::check_failed(#cond, __FILE__, __LINE__);                   \
    } while (false)

[[noreturn]] inline void check_failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s at %s:%d\n", what, file, line);
    std::abort();
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// /dev/null, opened once for the process.
inline int null_fd() {
    static const int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0) check_failed("open /dev/null", __FILE__, __LINE__);
    return fd;
}

// A folder of this process's own under TMPDIR (or /tmp), removed at exit with what the
// targets leave in it.
struct TempFolder {
    std::string path;
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/slatefix-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) check_failed("mkdtemp", __FILE__, __LINE__);
        path = pattern;
    }
    ~TempFolder() {
        for (const char* name : {"ctl", "in", "out"}) ::unlink(file(name).c_str());
        ::rmdir(path.c_str());
    }
    std::string file(const char* name) const { return path + "/" + name; }
};

inline const TempFolder& temp_folder() {
    static const TempFolder folder;
    return folder;
}

inline void write_file(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) check_failed("open for writing", __FILE__, __LINE__);
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) check_failed("write", __FILE__, __LINE__);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ::close(fd);
}

// The input of the whole-program targets, split at its first "#####": the control file before
// it and the report after it (none: an empty report), written into the temporary folder as
// "ctl" and "in".
inline void write_control_and_report(std::string_view input) {
    constexpr std::string_view Separator = "#####";
    const std::size_t cut = input.find(Separator);
    const TempFolder& folder = temp_folder();
    write_file(folder.file("ctl"), input.substr(0, cut));
    write_file(folder.file("in"), cut == std::string_view::npos ? std::string_view{} : input.substr(cut + Separator.size()));
}

inline std::string read_file(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

} // namespace fuzz
