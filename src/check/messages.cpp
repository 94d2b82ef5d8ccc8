#include "check/messages.h"

#include <string>

#include "base/ending.h"
#include "base/escape.h"
#include "base/stderr.h"

namespace slatefix::check {

void say(std::string_view message) {
    std::string line = "slatefix-check: ";
    line += escaped(message); // a name or option as typed may hold control bytes
    line += '\n';
    write_stderr(line);
}

void refuse_usage(std::string_view message) {
    say(message);
    say("try 'slatefix-check --help' for more information");
    usage_end();
}

} // namespace slatefix::check
