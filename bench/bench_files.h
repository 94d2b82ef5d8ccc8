// Shared by the benchmarks: a temporary folder and report lines like those of gen_report.py,
// made in memory from a fixed seed so that every run converts the same text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "slatefix-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

inline constexpr const char* Layout1Template = "aaaaaaaaaa nnnnnnnnn MMMDDDYY";
inline constexpr const char* Layout2Template =
    "aaaaaaaaaaaaaaaaaaaaaaaa YYYYMMDDHHUU nnnnnnnnnnnn nnnnnnnn nnnnnnnnnn nnnnnn";

// A small deterministic generator (the standard distributions differ between libraries).
struct Rng {
    std::uint64_t state;
    std::uint32_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

inline std::string right(const std::string& s, std::size_t width) {
    return s.size() >= width ? s.substr(0, width) : std::string(width - s.size(), ' ') + s;
}
inline std::string left(const std::string& s, std::size_t width) {
    return s.size() >= width ? s.substr(0, width) : s + std::string(width - s.size(), ' ');
}

// An amount as a report prints it: thousands separators, sometimes "$", sometimes negative.
inline std::string amount(Rng& rng, std::size_t width, int max_units) {
    for (;;) {
        const long cents = static_cast<long>(rng.next() % static_cast<std::uint32_t>(max_units)) * 100 + rng.below(100);
        const std::string digits = std::to_string(cents / 100);
        const bool grouped = rng.below(5) != 0;
        std::string whole;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (grouped && i > 0 && (digits.size() - i) % 3 == 0) whole += ',';
            whole += digits[i];
        }
        char frac[4];
        std::snprintf(frac, sizeof frac, ".%02ld", cents % 100);
        std::string s = whole + frac;
        if (rng.below(2) == 0) s = "$" + s;
        if (rng.below(8) == 0) s = "-" + s;
        if (s.size() <= width) return right(s, width);
    }
}

inline std::string two(int v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02d", v % 100);
    return b;
}

// One report line of the layout (1 or 2), without its line end; about 2 % are empty.
inline std::string report_line(Rng& rng, int layout) {
    static const char* const names[] = {"Smith", "Jones", "Brown", "Green", "White", "Black",
                                        "Adams", "Baker", "Clark", "Nguyen", "Patel", "Rossi"};
    static const char* const firms[] = {"Acme, Inc.", "Globex, Ltd.", "Initech, LLC",
                                        "Hooli, Corp.", "Vandelay, Co.", "Monarch, AG"};
    if (rng.below(50) == 0) return {};
    const int year = 1990 + rng.below(41), month = 1 + rng.below(12), day = 1 + rng.below(28);
    if (layout == 1) {
        std::string name = std::string(names[rng.below(12)]) + ", " + static_cast<char>('A' + rng.below(26)) + ".";
        return left(name, 10) + " " + amount(rng, 9, 60000) + " " + two(month) + "/" + two(day) + "/" + two(year);
    }
    std::string firm = std::string(names[rng.below(12)]) + " & " + firms[rng.below(6)];
    return left(firm, 24) + " " + std::to_string(year) + two(month) + two(day) + two(rng.below(24)) +
           two(rng.below(60)) + " " + amount(rng, 12, 900000) + " " +
           right(std::to_string(rng.below(100000) - 500), 8) + " " + amount(rng, 10, 90000) + " " +
           right(std::to_string(rng.below(1000)) + "." + std::to_string(rng.below(10)), 6);
}

inline std::vector<std::string> report_lines(int layout, std::size_t count, std::uint64_t seed = 1992) {
    Rng rng{seed};
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) lines.push_back(report_line(rng, layout));
    return lines;
}

} // namespace bench_support
