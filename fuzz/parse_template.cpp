// parse_template over arbitrary lines: either a field table that fits the line (fields in
// order, apart, each a run of its kind's letters that covers every non-blank column, date parts
// inside their field) or a stop, which needs an invalid character or more fields than fit.
#include <cctype>
#include <memory>
#include <string>

#include "control/template.h"
#include "fuzz_support.h"

namespace {

// The letter counts in either case. The cast to unsigned char is needed because toupper is
// undefined for a negative char, which arbitrary input can hold.
bool date_letter(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u == 'Y' || u == 'M' || u == 'D' || u == 'H' || u == 'U' || u == 'S';
}

bool field_letter(char c) {
    return c == 'a' || c == 'A' || c == 'n' || c == 'N' || date_letter(c);
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Walks the fields from left to right, with next as the boundary between columns accounted for and
// the rest. Columns count from 1, so column c is line[c - 1].
void check_table(std::string_view line, const slatefix::LineTemplate& t) {
    const int length = static_cast<int>(line.size());
    FUZZ_CHECK(t.field_count >= 0 && t.field_count <= slatefix::MaxFields);
    int next = 1; // first column not yet covered
    for (int f = 0; f < t.field_count; ++f) {
        const slatefix::FieldSpec& field = t.fields[static_cast<std::size_t>(f)];
        const int first = field.start_column;
        const int last = first + field.width - 1;
        // Starting at or after next keeps fields in order and apart. The bounds must hold before
        // the indexing and substr below: start 3 and width 4 give last 6, so the line needs at
        // least 6 columns.
        FUZZ_CHECK(field.width >= 1 && first >= next && last <= length);
        for (int col = next; col < first; ++col) FUZZ_CHECK(line[static_cast<std::size_t>(col - 1)] == ' ');
        const std::string_view run = line.substr(static_cast<std::size_t>(first - 1),
                                                 static_cast<std::size_t>(field.width));
        const char c = run[0];
        switch (field.kind) {
        case slatefix::FieldKind::text:
        case slatefix::FieldKind::number:
            // The kind's own value is compared with the capital letter, while the run must keep
            // one case: "aaAA" has to be two fields.
            FUZZ_CHECK(upper(c) == static_cast<char>(field.kind));
            for (char r : run) FUZZ_CHECK(r == c);
            // The run is as long as it can be.
            FUZZ_CHECK(last == length || line[static_cast<std::size_t>(last)] != c);
            break;
        case slatefix::FieldKind::date: {
            FUZZ_CHECK(date_letter(c));
            for (char r : run) FUZZ_CHECK(date_letter(r));
            // As an index from 0, last is the column just after the field. Date letters of either
            // case and any part extend the same run.
            FUZZ_CHECK(last == length || !date_letter(line[static_cast<std::size_t>(last)]));
            static constexpr char parts[] = "YMDHUS";
            for (int k = 0; k < 6; ++k) {
                const slatefix::PartSpan& span = field.part_spans[static_cast<std::size_t>(k)];
                std::size_t p = 0;
                while (p < run.size() && upper(run[p]) != parts[k]) ++p;
                if (p == run.size()) {
                    FUZZ_CHECK(span.start == 0 && span.width == 0);
                    continue;
                }
                FUZZ_CHECK(span.start == first + static_cast<int>(p));
                // Only the first unbroken stretch of a part counts: for "YYMMYY" at column 5, Y
                // must have start 5 and width 2, M start 7 and width 2.
                std::size_t w = 0;
                while (p + w < run.size() && upper(run[p + w]) == parts[k]) ++w;
                FUZZ_CHECK(span.width == static_cast<int>(w));
                FUZZ_CHECK(span.start + span.width - 1 <= last);
            }
            break;
        }
        }
        next = last + 1;
    }
    for (int col = next; col <= length; ++col) FUZZ_CHECK(line[static_cast<std::size_t>(col - 1)] == ' ');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::null_fd();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // With -1 libFuzzer keeps the input out of its corpus.
    if (size > 32767) return -1; // no longer than a string
    const std::string_view line = fuzz::as_text(data, size);
    auto table = std::make_unique<slatefix::LineTemplate>();
    if (const auto refusal = slatefix::parse_template(line, *table); !refusal) {
        check_table(line, *table);
    } else {
        // An empty line can't meet this, so it must never be refused.
        FUZZ_CHECK(refusal->column >= 1 && refusal->column <= static_cast<int>(line.size()));
        FUZZ_CHECK(line[static_cast<std::size_t>(refusal->column - 1)] == refusal->letter);
        bool invalid = false;
        int letters = 0;
        for (char c : line) {
            if (c != ' ' && !field_letter(c)) invalid = true;
            if (c != ' ') ++letters;
        }
        // Each field takes at least one non-blank column, so too many fields implies more than
        // MaxFields letters.
        FUZZ_CHECK(invalid || letters > slatefix::MaxFields);
    }
    return 0;
}
