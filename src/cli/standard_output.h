// The last word of a command line: what it printed reached its place whole.
#pragma once

#include <string_view>

namespace vek::cli {

// Flushes and closes the standard output and checks both: a full disk, a
// closed pipe or /dev/full behind it turns `status` into 2, said on the
// standard error. The status to exit with.
int closeStandardOutput(int status, std::string_view program);

}  // namespace vek::cli
