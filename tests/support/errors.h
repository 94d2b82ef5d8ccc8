// The error number a call ends the run with, or 0 when it returns.
#pragma once

#include "base/ending.h"

namespace testing_support {

int error_of(auto&& f) {
    try {
        f();
    } catch (const slatefix::ProgramEnd& e) {
        return e.error_number;
    }
    return 0;
}

} // namespace testing_support
