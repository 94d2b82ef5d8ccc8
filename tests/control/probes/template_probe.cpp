// Reads argv[1] as a template line under a real runtime, so the messages for a refused line
// and the stop report reach standard output exactly as the program writes them.
#include "control/template.h"
#include "driver/finish.h"
#include "driver/run.h"
#include "driver/runtime.h"

using namespace slatefix;

int main(int argc, char** argv) {
    static Runtime rt;
    static LineTemplate tmpl;
    init_runtime(rt, argc, argv);
    try {
        const std::string_view line = argc > 1 ? argv[1] : "";
        if (const auto refusal = parse_template(line, tmpl)) refuse_template(rt, line, *refusal);
        end_program();
    } catch (const ProgramEnd& e) {
        return finish(rt, e);
    }
}
