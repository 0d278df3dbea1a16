// The last word of a command line: what it printed reached its place whole.
#pragma once

#include <string>
#include <string_view>

namespace vek::cli {

// Flushes and closes the standard output and checks both: a full disk, a
// closed pipe or /dev/full behind it turns `status` into 2, said on the
// standard error. The status to exit with.
int closeStandardOutput(int status, std::string_view program);

// Writes `text` to the standard output's descriptor at once, past the stream's
// buffer, for a call that must know now whether it arrived; empty, or why not
// ("No space left on device"). Used before anything else is printed.
std::string writeStandardOutputNow(std::string_view text);

}  // namespace vek::cli
