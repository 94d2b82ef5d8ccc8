#include "driver/losses.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "base/escape.h"
#include "driver/notices.h"
#include "driver/runtime.h"
#include "driver/start.h"

namespace slatefix {

namespace {

constexpr std::size_t index_of(LineLosses::Kind kind) { return static_cast<std::size_t>(std::countr_zero(unsigned{kind})); }

} // namespace

void tally_losses(LossTally& tally, const LineLosses& losses, std::int64_t line_number) {
    for (std::size_t k = 0; k < LossTally::Fields; ++k) {
        if ((losses.kinds & (1u << k)) == 0) continue;
        const bool first = tally.count[k] == 0;
        tally.count[k] += losses.fields[k]; // fields, not lines: three empty amounts in a line are three
        if (!first) continue;
        tally.line[k] = line_number;
        tally.field[k] = losses.field[k];
        const std::string_view text = losses.text[k];
        tally.text_size[k] = std::min(text.size(), LossTally::QuotedBytes);
        std::memcpy(tally.text[k].data(), text.data(), tally.text_size[k]);
        tally.text_cut[k] = text.size() > LossTally::QuotedBytes;
    }
    constexpr std::size_t Outside = LossTally::Fields;
    if ((losses.kinds & LineLosses::outside_fields) != 0 && tally.count[Outside]++ == 0) {
        tally.line[Outside] = line_number;
        tally.first_column = losses.outside_first;
        tally.last_column = losses.outside_last;
    }
}

void note_losses(Runtime& rt) {
    const LossTally& t = rt.losses;
    const FileChannel* in = channel_of(rt.files, InputFile);
    if (in == nullptr) return;
    const std::string name = in->display_name + ": ";
    // The first place of kind k. bytes_above_127: shown as \xNN, for text that is no UTF-8,
    // which would garble the message too (notice escapes the control bytes itself).
    auto place = [&](std::size_t k, bool bytes_above_127 = false) {
        std::string s = "line " + std::to_string(t.line[k]) + ", field " + std::to_string(t.field[k]) + " '";
        for (std::size_t b = 0; b < t.text_size[k]; ++b) {
            const auto c = static_cast<unsigned char>(t.text[k][b]);
            if (c < 0x80 || !bytes_above_127) {
                s += static_cast<char>(c);
                continue;
            }
            char e[4];
            escape_byte(c, e);
            s.append(e, 4);
        }
        if (t.text_cut[k]) s += "...";
        return s + "'";
    };
    auto first = [](std::int64_t n) { return n == 1 ? std::string(": ") : std::string(", the first at "); };
    const std::string_view see = " (slatefix-check shows every one)";
    // The place of each kind in the tally: its bit's number.
    constexpr std::size_t NoNumber = index_of(LineLosses::no_number);
    constexpr std::size_t InPart = index_of(LineLosses::number_in_part);
    constexpr std::size_t NotUtf8 = index_of(LineLosses::not_utf8);
    constexpr std::size_t Rounded = index_of(LineLosses::digits_lost);
    constexpr std::size_t NoDigit = index_of(LineLosses::no_digit);
    constexpr std::size_t Commas = index_of(LineLosses::commas_dropped);
    constexpr std::size_t Letters = index_of(LineLosses::date_letters);
    if (const std::int64_t n = t.count[NoNumber]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " number field held no number and was written " : " number fields held no number and were written ") +
             (rt.command.csv ? "empty" : "as \"\"") + first(n) + place(NoNumber) + std::string(see));
    if (const std::int64_t n = t.count[InPart]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " number was" : " numbers were") +
             " read only in part, the text after the number dropped" + first(n) + place(InPart) + std::string(see));
    if (const std::int64_t n = t.count[Rounded]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " number has" : " numbers have") +
             " more significant digits than " + (rt.command.csv ? "an 8-byte number holds (15 to 17)" : "the rows keep (16)") +
             (n == 1 ? " and was" : " and were") + " written rounded" + first(n) + place(Rounded) + std::string(see));
    if (const std::int64_t n = t.count[NoDigit]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " number field held" : " number fields held") +
             " no digit (a sign, point, comma or \"$\" alone), written as 0" + first(n) + place(NoDigit) + std::string(see));
    if (const std::int64_t n = t.count[Commas]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " number holds" : " numbers hold") +
             " commas that are no thousands separators (\"12,34\", \"1.234,56\"), dropped all the same" + first(n) +
             place(Commas) + std::string(see));
    if (const std::int64_t n = t.count[Letters]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " date field has" : " date fields have") +
             " a part of letters without a digit (a month name?), read as 0" + first(n) + place(Letters) + std::string(see));
    if (const std::int64_t n = t.count[LossTally::Fields]; n > 0) {
        const std::string columns = t.first_column == t.last_column
                                        ? "column " + std::to_string(t.first_column)
                                        : "columns " + std::to_string(t.first_column) + "-" + std::to_string(t.last_column);
        notice(rt, name + std::to_string(n) + (n == 1 ? " line holds" : " lines hold") +
             " text in columns that no field takes, which is not in the rows" + first(n) + "line " +
             std::to_string(t.line[LossTally::Fields]) + ", " + columns + std::string(see));
    }
    if (const std::int64_t n = t.count[NotUtf8]; n > 0)
        notice(rt, name + std::to_string(n) + (n == 1 ? " line holds" : " lines hold") +
             " text that is no UTF-8 (a one-byte code page such as Latin-1?), written as it is: readers that take "
             "the file for UTF-8 refuse or misread it" + first(n) + place(NotUtf8, true) + std::string(see));
}

} // namespace slatefix
