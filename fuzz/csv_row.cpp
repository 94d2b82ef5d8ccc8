// convert_line in the csv dialect over an arbitrary template line and report line, split at
// the first "#####", in both date forms. Either the run ends with error 13 in a date field or
// error 6 in a number field, or the row is standard CSV: none for a blank line or a template
// without fields, else the template's fields in well-formed quoting ending in CR LF, numbers
// in the shortest text that reads back as themselves, dates of their form (a row of one empty
// field: ""); the echo is the row without its line end.
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/ending.h"
#include "base/strings.h"
#include "convert/line.h"
#include "fuzz_support.h"

namespace {

constexpr std::string_view Separator = "#####";

// The fields of one CSV row (without its line end), each with whether it was quoted; false
// when the quoting is not well formed.
bool split_row(std::string_view row, std::vector<std::pair<std::string, bool>>& fields) {
    std::size_t i = 0;
    for (;;) {
        std::string field;
        bool quoted = false;
        if (i < row.size() && row[i] == '"') {
            quoted = true;
            ++i;
            for (;;) {
                if (i == row.size()) return false;
                if (row[i] == '"') {
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += row[i++];
            }
        } else {
            while (i < row.size() && row[i] != ',') {
                if (row[i] == '"') return false;
                field += row[i++];
            }
        }
        fields.emplace_back(field, quoted);
        if (i == row.size()) return true;
        if (row[i] != ',') return false;
        ++i;
    }
}

// The shortest digits that read back as the value: in plain notation from 1e-5 up to below
// 1e16, as std::to_chars gives them beyond, but for its plain form there: the shortest
// digits and zeros in place of the exact ones.
bool is_shortest_number(const std::string& text) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size()) return false;
    char again[400];
    const double a = std::fabs(v);
    const auto w = a >= 1e-5 && a < 1e16 ? std::to_chars(again, again + sizeof again, v, std::chars_format::fixed)
                                         : std::to_chars(again, again + sizeof again, v);
    const std::string_view library(again, static_cast<std::size_t>(w.ptr - again));
    if (a < 1e16 || library.find('e') != library.npos) return library == text;
    if (text.size() != library.size() || text.find_first_not_of("-0123456789") != text.npos) return false;
    char digits[64];
    const auto s = std::to_chars(digits, digits + sizeof digits, a, std::chars_format::scientific);
    std::string shortest;
    for (const char* p = digits; p != s.ptr && *p != 'e'; ++p)
        if (*p != '.') shortest += *p;
    const std::size_t first = v < 0 ? 1 : 0;
    const std::size_t last = text.find_last_not_of('0');
    return text.compare(first, last + 1 - first, shortest) == 0;
}

bool is_iso_shape(const std::string& text) {
    if (text.size() > 19) return false;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '-' && c != ':' && c != ' ') return false;
    return true;
}

void check(std::string_view tmpl_line, std::string_view line, slatefix::DateForm dates) {
    using namespace slatefix;
    auto tmpl = std::make_unique<LineTemplate>();
    if (parse_template(tmpl_line, *tmpl)) return;
    auto row = std::make_unique<RowBuffer>();
    auto echo = std::make_unique<EchoRow>();
    FieldPlace place;
    try {
        convert_line(line, *tmpl, true, *row, *echo, place, Dialect{true, dates});
    } catch (const ProgramEnd& end) {
        FUZZ_CHECK(end.kind == EndKind::error && place.field >= 1 && place.field <= tmpl->field_count);
        const FieldKind kind = tmpl->fields[static_cast<std::size_t>(place.field - 1)].kind;
        FUZZ_CHECK((end.error_number == number_of(Error::type_mismatch) && kind == FieldKind::date &&
                    end.reason.starts_with("not a valid date")) ||
                   (end.error_number == number_of(Error::overflow) && kind == FieldKind::number));
        return;
    }
    FUZZ_CHECK(place.field == 0);
    const bool blank = line.find_first_not_of(' ') == std::string_view::npos;
    if (blank || tmpl->field_count == 0) {
        FUZZ_CHECK(row->size == 0 && !echo->shown);
        return;
    }
    const std::string_view bytes = row->view();
    FUZZ_CHECK(bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n");
    const std::string_view body = bytes.substr(0, bytes.size() - 2);
    std::string shown;
    for (int i = 0; i < echo->count; ++i) shown += echo->item(i);
    FUZZ_CHECK(echo->shown && shown == body);

    std::vector<std::pair<std::string, bool>> fields;
    FUZZ_CHECK(split_row(body, fields));
    FUZZ_CHECK(static_cast<int>(fields.size()) == tmpl->field_count);
    for (int i = 0; i < tmpl->field_count; ++i) {
        const auto& [text, quoted] = fields[static_cast<std::size_t>(i)];
        // The empty value of a row's only field is written "", so that the row is no empty line.
        if (tmpl->field_count == 1 && quoted && text.empty()) continue;
        switch (tmpl->fields[static_cast<std::size_t>(i)].kind) {
        case FieldKind::text:
            FUZZ_CHECK(quoted && text.size() <= line.size());
            FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
            break;
        case FieldKind::number: FUZZ_CHECK(!quoted && (text.empty() || is_shortest_number(text))); break;
        case FieldKind::date:
            FUZZ_CHECK(!quoted);
            FUZZ_CHECK(text.empty() || (dates == DateForm::iso ? is_iso_shape(text) : is_shortest_number(text)));
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::null_fd();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2 * 32767 + Separator.size()) return -1;
    const std::string_view input = fuzz::as_text(data, size);
    const std::size_t cut = input.find(Separator);
    if (cut == std::string_view::npos) return -1;
    const std::string_view tmpl = input.substr(0, cut);
    std::string_view line = input.substr(cut + Separator.size());
    if (tmpl.size() > slatefix::MaxStringLength || line.size() > slatefix::MaxStringLength) return -1;
    // A line as read_line gives it: no line end, no NUL.
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return -1;
    check(tmpl, line, slatefix::DateForm::iso);
    check(tmpl, line, slatefix::DateForm::serial);
    return 0;
}
