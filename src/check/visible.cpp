/*
 * Turns bytes into one-line printable text and back: shown and quoted both build on append_shown,
 * and unshown undoes its escapes.
 */
#include "check/visible.h"

#include "base/escape.h"

namespace slatefix::check {

namespace {

// Gives -1 for a non-digit, so unshown can test both digits before it combines them.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// The cases must stay in step with append_shown, or widths counted here differ from what it
// writes.
int shown_width(unsigned char c) {
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r') return 2;
    return c >= 32 && c <= 126 ? 1 : 4;
}

void append_shown(std::string& out, std::string_view bytes) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c >= 32 && c <= 126) {
                out += ch;
            } else {
                // Exactly four characters with no terminating NUL, hence the explicit length in
                // the append.
                char e[4];
                escape_byte(c, e);
                out.append(e, 4);
            }
        }
    }
}

std::string shown(std::string_view bytes) {
    std::string out;
    append_shown(out, bytes);
    return out;
}

std::string quoted(std::string_view bytes, std::size_t max) {
    std::string out = "'";
    // Cut before escaping, so no escape is split; max counts input bytes, and 40 control bytes can
    // fill 160 columns.
    append_shown(out, bytes.substr(0, max));
    if (bytes.size() > max) out += "...";
    out += "'";
    return out;
}

std::string unshown(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and stays.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char e = text[++i];
        if (e == 't') out += '\t';
        else if (e == 'n') out += '\n';
        else if (e == 'r') out += '\r';
        else if (e == 'x' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            // "\x1a" gives 1 * 16 + 10 = 26.
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            // Also turns a doubled backslash into one; "\xg" becomes "xg".
            out += e;
        }
    }
    return out;
}

} // namespace slatefix::check
