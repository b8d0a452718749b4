#pragma once

#include <stdexcept>

namespace roadplan {

// A bad command line, setting or scene file: reported in one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace roadplan
