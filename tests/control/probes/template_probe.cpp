// Reads argv[1] as a template line under a real runtime, so the messages and the stop report
// reach standard output exactly as the program writes them.
#include "control/template.h"
#include "textio/finish.h"
#include "textio/runtime.h"

using namespace slatefix;

int main(int argc, char** argv) {
    static Runtime rt;
    static LineTemplate tmpl;
    init_runtime(rt, argc, argv);
    try {
        parse_template(rt, argc > 1 ? argv[1] : "", tmpl);
        end_program();
    } catch (const ProgramEnd& e) {
        return finish(rt, e);
    }
}
