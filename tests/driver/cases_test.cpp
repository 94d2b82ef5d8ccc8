// End-to-end cases, one folder each under tests/cases/:
//   files/     copied into a fresh folder, which is the program's working folder
//   args       the command-line words, one a line (absent: no words)
//   stdin      bytes for standard input (absent: none)
//   status     the expected exit status
//   stdout     the expected standard output, with " at address XXXX:XXXX" for locations
//   stderr     the expected standard error (absent: not compared)
//   expect/    files that must exist afterwards with exactly these bytes
//   absent     names that must not exist afterwards, one a line
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

#include "support/run_program.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

std::vector<std::string> lines_of(const fs::path& p) {
    std::vector<std::string> out;
    if (!fs::exists(p)) return out;
    std::istringstream in(read_file(p.string()));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    if (!fs::exists(CASES_DIR)) return names;
    for (const auto& entry : fs::directory_iterator(CASES_DIR))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Case : public ::testing::TestWithParam<std::string> {};

TEST_P(Case, Runs) {
    const fs::path dir = fs::path(CASES_DIR) / GetParam();
    TempDir tmp;
    if (fs::exists(dir / "files"))
        fs::copy(dir / "files", tmp.path, fs::copy_options::recursive);

    RunOptions o;
    o.args = lines_of(dir / "args");
    o.cwd = tmp.path;
    if (fs::exists(dir / "stdin")) o.stdin_data = read_file((dir / "stdin").string());
    const RunResult r = run_program(slatefix_path(), o);

    EXPECT_EQ(mask_addresses(r.out), read_file((dir / "stdout").string())) << "stdout";
    if (fs::exists(dir / "stderr")) {
        EXPECT_EQ(r.err, read_file((dir / "stderr").string())) << "stderr";
    }
    EXPECT_EQ(r.status, std::stoi(read_file((dir / "status").string()))) << r.err;
    if (fs::exists(dir / "expect")) {
        for (const auto& entry : fs::directory_iterator(dir / "expect")) {
            const std::string name = entry.path().filename().string();
            ASSERT_TRUE(tmp.exists(name)) << name << " was not written";
            EXPECT_EQ(tmp.read(name), read_file(entry.path().string())) << name;
        }
    }
    for (const auto& name : lines_of(dir / "absent")) EXPECT_FALSE(tmp.exists(name)) << name;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Case);
INSTANTIATE_TEST_SUITE_P(EndToEnd, Case, ::testing::ValuesIn(case_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

} // namespace
