// Ends a small run in the way argv[1] names, after writing rows to the output file argv[2]:
//   ending_probe KIND OUTPUT [ROWS] [INPUT]
// KIND: end, stop, error53, error200, break, signal (SIGTERM arrives while a read of INPUT
// waits). Each row is 28 characters and CR LF.
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "base/ending.h"
#include "base/signals.h"
#include "driver/finish.h"
#include "driver/items.h"
#include "driver/runtime.h"
#include "files/files.h"

namespace {

void send_term(int) { kill(getpid(), SIGTERM); }

} // namespace

int main(int argc, char** argv) {
    using namespace slatefix;
    static Runtime rt;
    if (argc < 3) return 100;
    const std::string_view kind = argv[1];
    try {
        init_runtime(rt, argc, argv);
        install_signal_handlers();
        open_output(rt.files, argv[2], 3);
        const int rows = argc > 3 ? std::atoi(argv[3]) : 1;
        for (int i = 0; i < rows; ++i) {
            std::string row = "row " + std::to_string(100000 + i);
            write_item(rt, 3, row, Separator::next_zone);
            write_item(rt, 3, "abcdefghijklmn", Separator::none);
            end_row(rt, 3);
        }
        if (kind == "end") end_program();
        if (kind == "stop") stop_program();
        if (kind == "error53") raise_error(Error::file_not_found);
        if (kind == "error200") raise_error(static_cast<Error>(200));
        if (kind == "break") break_end(SIGINT);
        if (kind == "signal" && argc > 4) {
            open_input(rt.files, argv[4], 1);
            struct sigaction sa {};
            sa.sa_handler = send_term;
            sigemptyset(&sa.sa_mask);
            sigaction(SIGALRM, &sa, nullptr);
            alarm(1);
            std::string line;
            read_line(rt.files, 1, line);
        }
        return 101;
    } catch (const ProgramEnd& e) {
        return finish(rt, e);
    }
}
