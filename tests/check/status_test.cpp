// Exit statuses and the command line: 0 nothing found, 1 warnings only, 2 errors, a file that
// cannot be read, or a command line not understood, in either dialect; --help and --version.
#include <gtest/gtest.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/options.h"

using namespace check_test;

namespace {

// Second line of standard error when the command line itself is not understood. The table below
// appends it to usage errors only; a file that cannot be opened or read is reported without it.
const std::string TryHelp = "slatefix-check: try 'slatefix-check --help' for more information\n";

// One row of the table in ByWhatIsFound. Standard error is compared whole, so an empty err means
// the run must say nothing there, even when its status is 1 or 2.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err; // standard error, exactly
    std::string out_line = {}; // a line standard output must hold, when given
};

} // namespace

// Every row runs in one folder filled before the loop, so a new row may use any of these files,
// but changing one changes what the other rows find.
TEST(CheckStatus, ByWhatIsFound) {
    testing_support::TempDir dir;
    // The count 2 covers both lines of P.PRN, and the template's number field is columns 7-11. The
    // "* end" line is needed because a control file's last line is not read.
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    // The number field stops at column 9, but the figures of P.PRN end in column 11: of 1250 in
    // columns 8-11 only "12" falls inside. A number cut this way is a warning, hence status 1.
    dir.write("WARN.CTL", dos({"2", "aaaaa nnn", "* end"}));
    // The "%" in the template's last column is what makes this an error, in the classic rows and
    // with --csv alike.
    dir.write("ERROR.CTL", dos({"2", "aaaaa nnnn%", "* end"}));
    // The file names start in column 21 of the header lines: "INPUT FILE" is padded with ten
    // blanks, "OUTPUT FILE" with nine. Moving a name changes what the row tests.
    dir.write("HEAD.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         P.CSV", "2", "aaaaa nnnnn", "* e"}));
    // GONE.PRN is deliberately not created, so the name is found in the header and only the open
    // fails.
    dir.write("LOST.CTL", dos({"INPUT FILE          GONE.PRN", "OUTPUT FILE         P.CSV", "aaaaa", "* e"}));
    // No INPUT FILE line at all, against one whose name is left out in NONAME.CTL: the two have
    // different messages, so both files are needed.
    dir.write("NOHEAD.CTL", dos({"aaaaa", "* e"}));
    dir.write("NONAME.CTL", dos({"INPUT FILE", "OUTPUT FILE         O.CSV", "aaaaa", "* e"}));
    // Status 2 is expected with nothing on standard error, unlike a control file that cannot be
    // opened, which is named there.
    dir.write("EMPTY.CTL", "");
    dir.write("P.PRN", dos({"one      12", "two    1250"}));
    // Traps of one dialect only: a 30 February ends a --csv run, a "%" a classic one.
    dir.write("DATE.CTL", dos({"1", "aaaaa MMMDD", "* end"}));
    // The date fills columns 7-11: MMM takes "02/" and DD takes "30". The classic run counts on
    // past the month's end and gives status 1, the --csv run gives 2.
    dir.write("DATE.PRN", dos({"one   02/30"}));
    dir.write("PCT.CTL", dos({"1", "aaaaa nnnnn", "* end"}));
    // The "%" falls in column 11, the last one of the number field, so it is read as part of the
    // field and not left outside it.
    dir.write("PCT.PRN", dos({"one   12.5%"}));
    // LF alone: one long line in the classic rows, its lines with --csv.
    dir.write("LF.CTL", "INPUT FILE          P.PRN\nOUTPUT FILE         P.CSV\n2\naaaaa nnnnn\n* e\n");
    // NONE.CTL, NONE.PRN, A, B and C are names without a file. The short option names show the
    // rule for ambiguity: "--c" fits --csv as well as --color, while "--co" fits only two
    // spellings of one option and is taken. The /proc/self/mem rows rely on Linux: it opens like a
    // file, but its first read fails because nothing is mapped at address 0, so they reach the
    // read error and not the open error.
    const StatusCase cases[] = {
        {"nothing found", {"CLEAN.CTL", "P.PRN"}, 0, ""},
        {"warnings only", {"WARN.CTL", "P.PRN"}, 1, ""},
        {"an error", {"ERROR.CTL", "P.PRN"}, 2, ""},
        {"the report from the header lines", {"HEAD.CTL"}, 0, ""},
        {"names looked up in upper case", {"clean.ctl", "p.prn"}, 0, ""},
        {"a control file that cannot be read", {"NONE.CTL", "P.PRN"}, 2,
         "slatefix-check: cannot open 'NONE.CTL': File not found\n"},
        {"a report that cannot be read", {"CLEAN.CTL", "NONE.PRN"}, 2,
         "slatefix-check: cannot open 'NONE.PRN': File not found\n"},
        {"a report named in a header line that cannot be read", {"LOST.CTL"}, 2,
         "slatefix-check: cannot open 'GONE.PRN': File not found\n"},
        {"an INPUT FILE line without a name", {"NONAME.CTL"}, 2,
         "slatefix-check: 'NONAME.CTL': its INPUT FILE line names no report (slatefix stops with Bad file name or "
         "number): name it after the INPUT FILE words, from column 21, or after the control file (slatefix-check "
         "CONTROLFILE INFILE)\n"},
        {"no report named", {"NOHEAD.CTL"}, 2,
         "slatefix-check: 'NOHEAD.CTL' has no INPUT FILE line to name the report: name it after the control file "
         "(slatefix-check CONTROLFILE INFILE)\n"},
        {"an empty control file", {"EMPTY.CTL", "P.PRN"}, 2, ""},
        {"no names", {}, 2, "slatefix-check: name the control file to check\n" + TryHelp},
        {"too many names", {"A", "B", "C"}, 2,
         "slatefix-check: too many names: 'C' (at most the control file and the report)\n" + TryHelp},
        {"an unknown option", {"--frobnicate", "CLEAN.CTL"}, 2,
         "slatefix-check: unknown option '--frobnicate'\n" + TryHelp},
        {"an ambiguous option names what it could be", {"--c", "CLEAN.CTL"}, 2,
         "slatefix-check: option '--c' is ambiguous: it could be --color, --colour or --csv\n" + TryHelp},
        {"an ambiguous option with a value", {"--c=always", "CLEAN.CTL"}, 2,
         "slatefix-check: option '--c' is ambiguous: it could be --color, --colour or --csv\n" + TryHelp},
        {"a short name of two spellings of one option", {"--co=never", "CLEAN.CTL", "P.PRN"}, 0, ""},
        {"a short name of one option", {"--cs", "CLEAN.CTL", "P.PRN"}, 0, ""},
        {"an empty option name", {"--=x", "CLEAN.CTL"}, 2, "slatefix-check: unknown option '--=x'\n" + TryHelp},
        {"a value for an option that takes none", {"--all=1", "CLEAN.CTL"}, 2,
         "slatefix-check: option '--all' takes no value\n" + TryHelp},
        {"an unknown short option after a long one", {"--csv", "-xh", "CLEAN.CTL"}, 2,
         "slatefix-check: unknown option '-x'\n" + TryHelp},
        {"control bytes in a value are shown escaped", {"--lines=\x1b[31m", "CLEAN.CTL"}, 2,
         "slatefix-check: --lines takes a whole number from 0 to 999999, not '\\x1b[31m'\n" + TryHelp},
        {"an unknown kind", {"--ignore=number-cut,nonsense", "CLEAN.CTL"}, 2,
         "slatefix-check: --ignore: no kind of warning is named 'nonsense'\n" + TryHelp},
        {"a wrong colour", {"--color=sometimes", "CLEAN.CTL"}, 2,
         "slatefix-check: --color takes auto, always or never, not 'sometimes'\n" + TryHelp},
        {"a wrong count of lines", {"--lines=x", "CLEAN.CTL"}, 2,
         "slatefix-check: --lines takes a whole number from 0 to 999999, not 'x'\n" + TryHelp},
        {"all and suggest", {"--all", "--suggest", "P.PRN"}, 2,
         "slatefix-check: --all and --suggest do not go together\n" + TryHelp},
        {"dates without csv", {"--dates=serial", "CLEAN.CTL"}, 2, "slatefix-check: --dates goes with --csv\n" + TryHelp},
        {"a wrong form of dates", {"--csv", "--dates=julian", "CLEAN.CTL"}, 2,
         "slatefix-check: --dates takes serial or iso, not 'julian'\n" + TryHelp},
        {"csv: nothing found", {"--csv", "CLEAN.CTL", "P.PRN"}, 0, ""},
        {"csv with serial dates: nothing found", {"--csv", "--dates=serial", "CLEAN.CTL", "P.PRN"}, 0, ""},
        {"csv: warnings only", {"--csv", "WARN.CTL", "P.PRN"}, 1, ""},
        {"csv: an error", {"--csv", "ERROR.CTL", "P.PRN"}, 2, ""},
        {"a day past its month's end: it counts on", {"DATE.CTL", "DATE.PRN"}, 1, ""},
        {"csv: a day past its month's end ends the run", {"--csv", "DATE.CTL", "DATE.PRN"}, 2, ""},
        {"a '%' after a fraction ends the run", {"PCT.CTL", "PCT.PRN"}, 2, ""},
        {"csv: a '%' is read", {"--csv", "PCT.CTL", "PCT.PRN"}, 0, ""},
        {"LF alone: the control file is one long line", {"LF.CTL"}, 2, ""},
        {"csv: LF alone ends a line", {"--csv", "LF.CTL"}, 0, ""},
        {"csv: a suggestion", {"--csv", "--suggest", "P.PRN"}, 0, ""},
        {"csv: a report that cannot be read", {"--csv", "CLEAN.CTL", "NONE.PRN"}, 2,
         "slatefix-check: cannot open 'NONE.PRN': File not found\n"},
        {"options after the names", {"CLEAN.CTL", "P.PRN", "--all"}, 0, ""},
        // A read that fails: the file and line named as slatefix names them, and what was
        // drawn before it kept.
        {"a report whose read fails", {"CLEAN.CTL", "/proc/self/mem"}, 2,
         "slatefix-check: /proc/self/mem line 1: Device I/O error\n", "CLEAN.CTL over /proc/self/mem"},
        {"csv: a report whose read fails", {"--csv", "--all", "CLEAN.CTL", "/proc/self/mem"}, 2,
         "slatefix-check: /proc/self/mem line 1: Device I/O error\n"},
        {"a control file whose read fails", {"/proc/self/mem", "P.PRN"}, 2,
         "slatefix-check: /proc/self/mem line 1: Device I/O error\n"},
        {"a suggestion whose read fails", {"--suggest", "/proc/self/mem"}, 2,
         "slatefix-check: /proc/self/mem line 1: Device I/O error\n"},
    };
    // The checks are EXPECT and carry the row's name, so one failing row does not hide the ones
    // after it.
    for (const StatusCase& c : cases) {
        const auto r = run_check(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, c.err) << c.name;
        // Used by the row whose report fails at its first read: the heading "CLEAN.CTL over
        // /proc/self/mem" must still be on standard output although the run ends with status 2.
        if (!c.out_line.empty()) {
            EXPECT_TRUE(has_line(r.out, c.out_line)) << c.name << "\n" << r.out;
        }
    }
}

// The folder stays empty: neither option may need a control file.
TEST(CheckStatus, HelpAndVersion) {
    testing_support::TempDir dir;
    auto r = run_check(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    // Compared with the program's own constant, so rewording the help needs no change here.
    EXPECT_EQ(r.out, slatefix::check::CheckHelpText);
    r = run_check(dir, {"-h"});
    EXPECT_EQ(r.out, slatefix::check::CheckHelpText);
    r = run_check(dir, {"--version"});
    EXPECT_EQ(r.status, 0);
    // SLATEFIX_VERSION_TEXT has to be a string literal, as the compiler joins it to the literals
    // on either side.
    EXPECT_EQ(r.out, "slatefix-check " SLATEFIX_VERSION_TEXT "\n");
}

// The check reads and never writes: the folder holds the same files afterwards.
TEST(CheckStatus, NothingIsWritten) {
    testing_support::TempDir dir;
    // The header names an output file on purpose: a check that followed it as a conversion does
    // would leave P.CSV behind.
    dir.write("C.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         P.CSV", "aaaaa", "* e"}));
    dir.write("P.PRN", dos({"one"}));
    for (const auto& args : std::vector<std::vector<std::string>>{{"C.CTL"}, {"--all", "C.CTL"}, {"--suggest", "P.PRN"}})
        EXPECT_EQ(run_check(dir, args).status, 0) << args[0];
    EXPECT_FALSE(dir.exists("P.CSV"));
    // Comparing the content, not just that the file exists, also catches a report that was emptied
    // or rewritten.
    EXPECT_EQ(dir.read("P.PRN"), dos({"one"}));
}

// Standard output that takes no byte (a full device): standard error names it, status 2, in
// every mode and for the help and the version too.
TEST(CheckStatus, StandardOutputThatFailsIsNamed) {
    testing_support::TempDir dir;
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    dir.write("P.PRN", dos({"one      12", "two    1250"}));
    // The help and the version read no file, so they cover output written before any checking
    // starts.
    const std::vector<std::vector<std::string>> cases = {
        {"CLEAN.CTL", "P.PRN"}, {"--all", "CLEAN.CTL", "P.PRN"}, {"--csv", "CLEAN.CTL", "P.PRN"},
        {"--suggest", "P.PRN"}, {"--help"},                      {"--version"},
    };
    for (const auto& args : cases) {
        testing_support::RunOptions o;
        o.args = args;
        o.cwd = dir.path;
        // /dev/full opens normally and fails each write with "no space left", so the error appears
        // only when the text is written or flushed. A program that ignored the result of its last
        // flush would end with status 0 here.
        o.stdout_file = "/dev/full";
        const auto r = testing_support::run_program(check_path(), o);
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
        EXPECT_EQ(r.err, "slatefix-check: standard output: Disk full\n") << args[0];
    }
}

// A reader of standard output that goes away (`| head`): the write fails, said on standard
// error with status 2, as slatefix does; no silent death by SIGPIPE.
TEST(CheckStatus, StandardOutputWhoseReaderIsGoneIsNamed) {
    testing_support::TempDir dir;
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    dir.write("P.PRN", dos({"one      12", "two    1250"}));
    // The first list spells out its type because the element type of the braced range is deduced
    // from it; a bare inner list gives the compiler nothing to deduce.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--all", "CLEAN.CTL", "P.PRN"}, {"--suggest", "P.PRN"}}) {
        testing_support::RunOptions o;
        o.args = args;
        o.cwd = dir.path;
        o.stdout_closed = true;
        const auto r = testing_support::run_program(check_path(), o);
        // Checked apart from the status because SIGPIPE's default action ends the process by a
        // signal, before it could write its message or choose an exit status.
        EXPECT_FALSE(r.signaled) << args[0];
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
        EXPECT_EQ(r.err, "slatefix-check: standard output: Device I/O error (its reader is gone: the rest of the check "
                         "is not shown)\n")
            << args[0];
    }
}

// A closed standard output is /dev/null, as for slatefix: the text is dropped, no failure.
TEST(CheckStatus, ClosedStandardOutputIsNoFailure) {
    testing_support::TempDir dir;
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    dir.write("P.PRN", dos({"one      12", "two    1250"}));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"--version"}, {"CLEAN.CTL", "P.PRN"}}) {
        testing_support::RunOptions o;
        o.args = args;
        o.cwd = dir.path;
        // Descriptor 1 is closed before the program starts. Left that way, the next file opened
        // would get number 1, the lowest one free, and the text meant for standard output could go
        // to that file.
        o.closed_fds = {1};
        const auto r = testing_support::run_program(check_path(), o);
        EXPECT_EQ(r.status, 0) << args[0] << "\n" << r.err;
        EXPECT_EQ(r.err, "") << args[0];
    }
}

// No file named as typed and several in other letter case: none is taken, and they are named.
TEST(CheckStatus, SeveralFilesInOtherCaseAreNamed) {
    testing_support::TempDir dir;
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    // The two names differ only in case, so this needs a file system that tells case apart;
    // elsewhere the second write would replace the first file.
    dir.write("x.Prn", "a\r\n");
    dir.write("x.pRN", "b\r\n");
    const auto r = run_check(dir, {"CLEAN.CTL", "x.prn"});
    EXPECT_EQ(r.status, 2);
    // The message lists the matches in a fixed order, x.Prn first, which is their byte order: "P"
    // sorts before "p".
    EXPECT_EQ(r.err, "slatefix-check: cannot open 'x.prn': File not found; files in other letter case match it "
                     "(x.Prn and x.pRN): name one as it is written\n");
}

// Blank arguments after the last name are no names, as for slatefix: the INPUT FILE header
// line names the report. A blank control file name, which slatefix would ask for, is refused.
TEST(CheckStatus, BlankArgumentsAreNamesLeftOut) {
    testing_support::TempDir dir;
    dir.write("H.CTL", dos({"INPUT FILE          P.PRN", "OUTPUT FILE         O.CSV", "2", "aaaaa nnnnn", "* end"}));
    dir.write("P.PRN", dos({"one      12", "two    1250"}));
    // The reference run: with a blank argument added, status, output and errors must all be the
    // same as here.
    const auto plain = run_check(dir, {"--all", "H.CTL"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--all", "H.CTL", "  "}, {"--all", "H.CTL", ""}}) {
        const auto r = run_check(dir, args);
        EXPECT_EQ(r.status, plain.status) << r.err;
        EXPECT_EQ(r.out, plain.out);
        EXPECT_EQ(r.err, plain.err);
    }
    // The message says argument 2 because options are counted too: --all is argument 1.
    const auto r = run_check(dir, {"--all", " ", "P.PRN"});
    EXPECT_EQ(r.status, 2);
    // Only the first line is compared, which leaves the lines after it free to change. Without a
    // newline, find gives npos and substr takes the whole text.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "slatefix-check: argument 2 is blank: name the control file to check");
    // With --suggest the first name is the report and not the control file, so the same blank gets
    // a message of its own.
    for (const char* blank : {"", "  "}) {
        const auto s = run_check(dir, {"--suggest", blank});
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.err.substr(0, s.err.find('\n')), "slatefix-check: argument 2 is blank: name the report to look at");
    }
}

// Standard output or error appended to the file to check: refused, as slatefix refuses it,
// before anything is read or written into it.
TEST(CheckStatus, AFileThatStandardOutputOrErrorGoesToIsRefused) {
    // Each redirection gets a new folder, since with "2>>" the refusal itself is appended to P.PRN
    // and would spoil the next round.
    for (const std::string redirect : {">> P.PRN", "2>> P.PRN", ">> CLEAN.CTL"}) {
        SCOPED_TRACE(redirect);
        testing_support::TempDir dir;
        dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
        dir.write("P.PRN", dos({"one      12", "two    1250"}));
        // The name is what follows the first blank: "2>> P.PRN" gives "P.PRN".
        const std::string file = redirect.substr(redirect.find(' ') + 1);
        const std::string before = dir.read(file);
        testing_support::RunOptions o;
        // A shell is used because the redirection must be in place when the program starts. It has
        // to be ">>": a plain ">" would empty the file before the check ran. The program's path is
        // used after the cd, so it must not depend on the current folder.
        o.args = {"-c", "cd '" + dir.path + "' && '" + check_path() + "' CLEAN.CTL P.PRN " + redirect};
        const auto r = testing_support::run_program("/bin/sh", o);
        EXPECT_EQ(r.status, 2);
        const std::string message = "slatefix-check: cannot check '" + file + "': it is " +
                                    (redirect[0] == '2' ? "standard error's" : "standard output's") +
                                    " file, where slatefix-check writes, and would be read with what it writes into "
                                    "it (slatefix ends with File already open for it too): send the output elsewhere\n";
        // With "2>>" the message ends up in the checked file, so that file must hold its old
        // content followed by the message. In the other cases the message arrives on standard
        // error as usual.
        EXPECT_EQ(redirect[0] == '2' ? dir.read(file) : r.err, redirect[0] == '2' ? before + message : message);
        if (redirect[0] != '2') {
            EXPECT_EQ(dir.read(file), before);
        }
    }
}

// A socket as the report: the open's error is slatefix's, Device unavailable.
TEST(CheckStatus, ASocketIsADeviceUnavailable) {
    testing_support::TempDir dir;
    dir.write("CLEAN.CTL", dos({"2", "aaaaa nnnnn", "* end"}));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = dir.file("SOCK");
    // sun_path is a fixed array and the copy below takes the terminating zero too, so the path
    // must be strictly shorter. A long temporary folder name stops the test here instead of
    // overrunning the array.
    ASSERT_LT(path.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // bind is what creates the SOCK entry in the folder. The entry outlives the close of the
    // socket, so the check still finds it and its open fails.
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(sock);
    const auto r = run_check(dir, {"CLEAN.CTL", "SOCK"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "slatefix-check: cannot open 'SOCK': Device unavailable\n");
}

// Standard output inherited in non-blocking mode, its reader slow to start: a full pipe is
// waited for, and the text is that of a blocking run.
TEST(CheckStatus, ANonBlockingStandardOutputIsWaitedFor) {
    testing_support::TempDir dir;
    // The template matches the lines made below: "Name" and six digits fill columns 1-10, and the
    // number is right-aligned in columns 12-20.
    dir.write("LONG.CTL", dos({"3000", "aaaaaaaaaa nnnnnnnnn", "* end"}));
    std::string report;
    for (int i = 0; i < 3000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Name%06d %9d\r\n", i, i * 7 % 100000);
        report += line;
    }
    dir.write("LONG.PRN", report);
    // --lines=3000 asks for every report line to be drawn, which makes the output large enough for
    // the test.
    const std::vector<std::string> args = {"--lines=3000", "LONG.CTL", "LONG.PRN"};
    const auto plain = run_check(dir, args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // A Linux pipe usually holds 65536 bytes. With more than 200000 the writer must meet a full
    // pipe while the reader waits; a smaller output could fit and the test would prove nothing.
    ASSERT_GT(plain.out.size(), 200000u);
    testing_support::RunOptions o;
    o.args = args;
    o.cwd = dir.path;
    o.nonblocking_out = true;
    // The reader starts half a second late, so the pipe fills and a non-blocking write returns
    // "try again". Taking that for a failure would give an error, and ignoring it would lose text.
    o.read_after_ms = 500;
    const auto r = testing_support::run_program(check_path(), o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not both texts in
    // full.
    EXPECT_TRUE(r.out == plain.out) << r.out.size() << " bytes against " << plain.out.size();
}
