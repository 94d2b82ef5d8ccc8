// Every row the preview shows is the row slatefix writes: both programs run on the same
// fixtures (the end-to-end cases, the bundled example and a few more), in the classic rows and
// with --csv, and the rows of the preview, read back from their shown form, make up slatefix's
// output file byte for byte; a line the preview shows without a row gives none in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/visible.h"

namespace fs = std::filesystem;
using namespace check_test;
using testing_support::TempDir;

namespace {

struct Preview {
    std::map<long, std::string> rows; // report line -> row bytes
    std::vector<long> order;          // the lines with a row, in the order shown
    std::vector<long> skipped;        // the lines shown as giving no row (--csv), the run going on
    long first_without_row = 0;       // the first line shown without a row (the run ends there)
};

// Reads the rows back from a preview: a line's number stands before " | " on its own line, its
// row after " row | ".
Preview read_preview(const std::string& out) {
    Preview p;
    long line = 0;
    for (const std::string& l : lines_of(out)) {
        const auto bar = l.find(" | ");
        if (bar == std::string::npos || bar > 12) continue;
        const std::string label = l.substr(0, bar);
        const std::string rest = l.substr(bar + 3);
        const auto digits = label.find_first_not_of(' ');
        if (digits != std::string::npos && label.find_first_not_of("0123456789", digits) == std::string::npos) {
            line = std::stol(label.substr(digits));
        } else if (label == " row" || label == "row") {
            if (rest.rfind("(no row", 0) == 0) {
                p.skipped.push_back(line);
                continue;
            }
            if (!rest.empty() && rest.front() == '(') {
                if (p.first_without_row == 0) p.first_without_row = line;
                continue;
            }
            p.rows[line] = slatefix::check::unshown(rest);
            p.order.push_back(line);
        }
    }
    return p;
}

struct Fixture {
    std::string name;
    std::map<std::string, std::string> files;
    std::vector<std::string> args; // slatefix's: options, control, input, output (or the control alone)
    std::string output;            // the output file's name
    std::size_t rows = 0;          // at least this many rows compared
};

// preview, when given: the preview of every line, whose rows were compared.
void check_same_rows(const Fixture& f, Preview* preview = nullptr) {
    TempDir dir;
    for (const auto& [name, bytes] : f.files) dir.write(name, bytes);
    testing_support::RunOptions o;
    o.args = f.args;
    o.cwd = dir.path;
    const auto run = testing_support::run_program(testing_support::slatefix_path(), o);
    ASSERT_TRUE(dir.exists(f.output)) << f.name << ": slatefix wrote no " << f.output << "\n" << run.out;
    const std::string written = dir.read(f.output);

    // The options as slatefix has them, then the control file and the report.
    std::vector<std::string> names = {"--lines=999999"};
    std::size_t at = 0;
    for (; at < f.args.size() && f.args[at].rfind("--", 0) == 0; ++at) names.push_back(f.args[at]);
    for (std::size_t n = 0; at < f.args.size() && n < 2; ++at, ++n) names.push_back(f.args[at]);
    const auto all = run_check(dir, names);
    const Preview p = read_preview(all.out);
    // Row by row in report order, up to the line where the run ends: the whole output file.
    std::string rows;
    long expected_line = 0;
    for (const long line : p.order) {
        if (p.first_without_row != 0 && line > p.first_without_row) break;
        EXPECT_GT(line, expected_line) << f.name;
        expected_line = line;
        rows += p.rows.at(line);
    }
    // A run that ends other than normally before its first row leaves the file as it was.
    const auto before = f.files.find(f.output);
    const bool untouched = rows.empty() && run.status != 0 && before != f.files.end();
    EXPECT_EQ(untouched ? before->second : rows, written) << f.name << "\n" << all.out;
    EXPECT_GE(p.order.size(), f.rows) << f.name << "\n" << all.out;

    // The default preview shows the same rows for the lines it shows.
    names.erase(names.begin());
    const Preview first = read_preview(run_check(dir, names).out);
    for (const auto& [line, row] : first.rows) {
        ASSERT_TRUE(p.rows.count(line)) << f.name << " line " << line;
        EXPECT_EQ(row, p.rows.at(line)) << f.name << " line " << line;
    }
    if (preview != nullptr) *preview = p;
}

std::map<std::string, std::string> files_in(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) out[e.path().filename().string()] = testing_support::read_file(e.path().string());
    return out;
}

std::vector<std::string> words_of(const fs::path& p) {
    std::vector<std::string> out;
    if (!fs::exists(p)) return out;
    for (const std::string& l : lines_of(testing_support::read_file(p.string())))
        if (!l.empty()) out.push_back(l);
    return out;
}

} // namespace

TEST(CheckSameRows, EndToEndCases) {
    int checked = 0, csv = 0;
    for (const auto& entry : fs::directory_iterator(CASES_DIR)) {
        const fs::path dir = entry.path();
        if (!fs::exists(dir / "expect") || !fs::exists(dir / "files") || fs::exists(dir / "stdin")) continue;
        std::vector<std::string> expected;
        for (const auto& e : fs::directory_iterator(dir / "expect")) expected.push_back(e.path().filename().string());
        if (expected.size() != 1) continue;
        Fixture f{dir.filename().string(), files_in(dir / "files"), words_of(dir / "args"), expected[0], 0};
        if (f.args.empty()) continue;
        check_same_rows(f);
        ++checked;
        if (f.args.front() == "--csv") ++csv;
    }
    EXPECT_GE(checked, 25);
    EXPECT_GE(csv, 10);
}

namespace {

// Text, number, date and text in the columns of ShapesTemplate: the number right-aligned.
const char* const ShapesTemplate = "aaaaaaaaaa nnnnnnnnnnnn YYYYMMDDHHUUSS aaa";
std::string shaped_line(std::string a, std::string n, std::string d, const std::string& t) {
    a.resize(10, ' ');
    if (n.size() < 12) n.insert(0, 12 - n.size(), ' ');
    d.resize(14, ' ');
    std::string l = a + " " + n + " " + d + " " + t;
    return l.substr(0, l.find_last_not_of(' ') + 1);
}

} // namespace

TEST(CheckSameRows, TheBundledExample) {
    const fs::path examples = fs::path(SOURCE_DIR) / "examples";
    check_same_rows(Fixture{"examples", files_in(examples), {"SALES.CTL"}, "SALES.CSV", 18});
}

TEST(CheckSameRows, NumbersDatesAndBytesOfEveryShape) {
    const std::string tmpl = ShapesTemplate;
    const std::vector<std::string> lines = {
        shaped_line("Smith, J.", "2,508.75", "19920615183000", "x"),
        shaped_line("tab\there", "-12.5", "19920615", "\"q\""),
        shaped_line("", "1 250", "00000000000000", ""),
        shaped_line("", "$ 40", "", ""),
        shaped_line("big", "1E20", "21001301250000", "z"),
        shaped_line("small", "0.07", "      0030", ""),
        shaped_line("hex", "&H1F%", "19000229", ""),
        shaped_line("exp", "1D-2", "", ""),
        shaped_line("", "$-5.5,,", "", "end"),
        "",
        "    ",
        shaped_line(std::string("nul") + '\0' + "byte", ".5", "", ""), // the NUL is dropped in reading
        "lf\nin a line     7",
        shaped_line("quote\"d", "-0", "", ""),
        shaped_line("last", "12 %", "2024", ""),
        shaped_line("", "", "", "tail"),
        shaped_line("long", "123456789012", "19991231235959", "abc"),
    };
    std::string report;
    for (const auto& l : lines) report += l + "\r\n";
    check_same_rows(Fixture{"shapes", {{"S.CTL", dos({std::to_string(lines.size()), tmpl, "* end"})}, {"S.PRN", report}},
                            {"S.CTL", "S.PRN", "S.CSV"}, "S.CSV", lines.size()});
    // The same lines in blocks of one line each, every block its own template.
    std::string blocks;
    for (std::size_t i = 0; i < lines.size(); ++i) blocks += dos({"1", i % 2 ? "aaaaa nnnnnnnnnnnnnnnnnn" : tmpl});
    blocks += dos({"* end"});
    check_same_rows(Fixture{"blocks", {{"B.CTL", blocks}, {"S.PRN", report}}, {"B.CTL", "S.PRN", "B.CSV"}, "B.CSV",
                            lines.size()});
}

// The --csv rules, line by line: quotes doubled, number marks, numbers that are none, ISO and
// serial dates, UTF-8 and other bytes in the columns, line ends of LF alone and CR alone,
// blank lines and lines of a template without fields, which give no row.
TEST(CheckSameRows, CsvRowsOfEveryShape) {
    const std::string tmpl = ShapesTemplate;
    const std::vector<std::string> lines = {
        shaped_line("Smith, J.", "2,508.75", "19920615183000", "x"),
        shaped_line("\"Eagle\"", "150.00-", "19920615", "\"q\""),
        shaped_line("", "5CR", "00000000000000", ""),
        shaped_line("", "(37.90)", "", ""),
        shaped_line("pct", "12.5%", "20050101  30", "z"),
        shaped_line("exp", "1D-2", "00000000", ""),
        shaped_line("amp", "&H1F", "", ""),
        shaped_line("n/a", "n/a", "", ""),
        "",
        "    ",
        // Six characters in seven bytes: one byte more before the columns that follow.
        "M\xc3\xbcller    " + shaped_line("", "1 250", "19991231235959", "\xe2\x82\xac").substr(10),
        shaped_line("Ren\xe9", "$ 40", "", ""),
        "lf\nin a line     7",
        "cr\ralone",
        shaped_line("", "", "", "tail"),
        shaped_line("big", "1E20", "21000228", "abc"),
    };
    std::string report;
    for (const auto& l : lines) report += l + "\r\n";
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--csv"}, {"--csv", "--dates=serial"}}) {
        std::vector<std::string> args = options;
        for (const char* a : {"S.CTL", "S.PRN", "S.CSV"}) args.push_back(a);
        Preview p;
        check_same_rows(Fixture{"csv shapes " + options.back(),
                                {{"S.CTL", dos({"99", tmpl, "* end"})}, {"S.PRN", report}}, args, "S.CSV", 14},
                        &p);
        EXPECT_EQ(p.skipped, (std::vector<long>{9, 10})) << "the blank lines";
        EXPECT_EQ(p.order.size(), 16u) << "every other line";
        EXPECT_EQ(p.first_without_row, 0);
    }
    // Page headers and footers passed over by templates without fields: no rows for them.
    const std::string blocks = dos({"2", "", "3", "aaa n", "1", "", "* end"});
    Preview p;
    check_same_rows(Fixture{"csv skipped",
                            {{"K.CTL", blocks},
                             {"K.PRN", dos({"ACME   PAGE 1", "---", "one 1", "", "two 2", "TOTAL 3"})}},
                            {"--csv", "K.CTL", "K.PRN", "K.CSV"},
                            "K.CSV",
                            2},
                    &p);
    EXPECT_EQ(p.skipped, (std::vector<long>{1, 2, 4, 6}));
}

TEST(CheckSameRows, ARunThatEndsInAnError) {
    check_same_rows(Fixture{"error",
                            {{"E.CTL", dos({"4", "aaaa nnnnnn", "* end"})},
                             {"E.PRN", dos({"one       1", "two   12.5%", "three     3", "four      4"})}},
                            {"E.CTL", "E.PRN", "E.CSV"},
                            "E.CSV", 1}); // the preview shows no rows after the line that ends the run
    // With --csv the "%" is read, and a date that does not exist ends the run.
    check_same_rows(Fixture{"csv error",
                            {{"E.CTL", dos({"4", "aaaa nnnnnn MMMDDDYYYY", "* end"})},
                             {"E.PRN", dos({"one       1 01/31/1992", "two   12.5% 02/29/1992",
                                            "three     3 02/30/1992", "four      4 03/01/1992"})}},
                            {"--csv", "E.CTL", "E.PRN", "E.CSV"},
                            "E.CSV", 1});
}
