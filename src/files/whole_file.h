// Files written whole or not at all, and files read with a bound. Plain C++
// over POSIX: every writer of the program (project, PDF, SVG, PNG, CSV, JSON,
// text, workbook, ...) goes through writeWholeFile, every reader of a file a
// user names through readWholeFile.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vek::files {

// Writes `bytes` as the whole file at `path`, or nothing; empty when written,
// otherwise why not ("No space left on device").
//
// A regular file (or a new one) is replaced atomically: the bytes go to a
// temporary file beside it; every write, the sync to disk and the close are
// checked, and only then does the temporary file take the name, with the old
// file's permissions. On any failure the old file stays byte for byte. A
// symbolic link keeps pointing where it did: the file it names is replaced.
// A file whose mode forbids writing is not replaced (see writeProtection).
// The temporary file goes with the program when SIGINT or SIGTERM ends it,
// and one left by a program that died otherwise goes at the next write of
// the same target.
//
// A target that exists and is not a regular file (a device such as /dev/null,
// a FIFO, a terminal, /dev/stdout) is written to as a stream and never
// replaced; a directory is refused.
std::string writeWholeFile(const std::string& path, std::string_view bytes);

// Names that stand for a descriptor of the running program, whatever it is
// open on (/dev/stdout, /dev/fd/3, /proc/self/fd/3): always written as a stream.
bool isDescriptorName(const std::string& path);

// Why the file at `path` may not be replaced: its mode does not let this user
// write it ("it is write-protected (mode 444)"). Empty when it may, or when
// there is no such file. writeWholeFile refuses such a file with this text.
std::string writeProtection(const std::string& path);

// Whether two names are one file (the same device and inode, through links);
// false when either does not exist.
bool sameFile(const std::string& a, const std::string& b);

// Why a file could plainly not be written at `path`, as far as can be told
// without writing: its folder missing or not writable, a directory in its
// place, or a file writeWholeFile would not replace (writeProtection). Empty
// when it looks writable; a stream target (a device, a descriptor) always does.
std::string unwritable(const std::string& path);

// Whether two names are one entry of one folder (the folders compared through
// links, the last part as written), or one file; true for a name that does not
// exist yet when the other is the same name.
bool sameEntry(const std::string& a, const std::string& b);

// The file's real name, through every symbolic link; as given where it
// cannot be resolved (a file not there, a descriptor name).
std::string realName(const std::string& path);

// For a writer that needs a file name of its own (a library that writes to a
// path): `write` fills the file at the temporary path it is given and returns
// empty or why not. That file then takes the place of `path` as above, or, for
// a stream target, is copied to it; on any failure nothing of it remains,
// also when `write` throws (the exception goes on to the caller).
using PathWriter = std::function<std::string(const std::string& temporaryPath)>;
std::string writeWholeFileVia(const std::string& path, const PathWriter& write);

// What a file that is not a regular one is, in a user's words: "a directory",
// "a FIFO", "a character device"...
std::string kindOf(unsigned mode);

// The most a file the program reads may hold.
inline constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

struct FileRead {
    std::optional<std::string> bytes;
    // Why not, as a phrase that follows the file's name: "cannot be read (No
    // such file or directory)", "not a regular file (a directory)", "too large
    // to be a project (more than 64 MiB)".
    std::string error;
};

// Reads a whole regular file of at most `limit` bytes, never more. A
// directory, a device, a FIFO, a socket or a file of the running system
// (/proc, /sys) is refused at once, without reading or waiting on it. `what`
// names what the file should be, for the message of a file too large.
FileRead readWholeFile(const std::string& path, std::string_view what = "read", std::size_t limit = kMaxReadBytes);

}  // namespace vek::files
