#include "check/messages.h"

#include <string>

#include "base/ending.h"
#include "base/stderr.h"

namespace slatefix::check {

void say(std::string_view message) {
    std::string line = "slatefix-check: ";
    line += message;
    line += '\n';
    write_stderr(line);
}

void refuse_usage(std::string_view message) {
    say(message);
    say("try 'slatefix-check --help' for more information");
    usage_end();
}

} // namespace slatefix::check
