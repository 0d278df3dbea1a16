#include "modules/module.h"
#include "files/whole_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The ELF header of the object this loader is linked into, as the linker
// places it: the machine and class a module must have.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace vek::modules {

namespace {

std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return ".";
    path.resize(static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::vector<std::string> folders()
{
    if (const char* dir = std::getenv("VEK_MODULE_DIR"); dir && *dir) return {dir};
    const std::string here = programFolder();
    return {here + "/modules", here + "/../modules", here + "/../" VEK_MODULE_INSTALL_DIR};
}

std::string why(int error) { return std::generic_category().message(error); }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads exactly `size` bytes at `offset`; false when the file holds fewer.
bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the part [offset, offset + size) lies inside a file of `fileSize` bytes.
bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// Why the file at `path` cannot be a module of this program before anything
// of it is mapped: the dynamic loader maps the parts the headers name, and a
// part past the end of a file cut short ends the program with SIGBUS when it
// is touched. Empty when it may be loaded.
std::string unfitFile(const std::string& path)
{
    // Looked at before it is opened: opening a FIFO waits for a writer, and
    // opening a device may do something. A symbolic link is followed (an
    // installation may link its modules); what it names must be a regular file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return path + " cannot be read (" + why(errno) + ")";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file (" + files::kindOf(st.st_mode) + ")";
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return path + " cannot be read (" + why(errno) + ")";
    if (::fstat(fd.get(), &st) != 0) return path + " cannot be read (" + why(errno) + ")";
    if (!S_ISREG(st.st_mode)) return path + " is not a regular file (" + files::kindOf(st.st_mode) + ")";
    const auto size = static_cast<std::uint64_t>(st.st_size);

    const ElfW(Ehdr)& own = __ehdr_start;
    ElfW(Ehdr) h{};
    if (!readAt(fd.get(), &h, sizeof h, 0) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0)
        return path + " is not a shared library";
    if (h.e_ident[EI_CLASS] != own.e_ident[EI_CLASS] || h.e_ident[EI_DATA] != own.e_ident[EI_DATA] ||
        h.e_machine != own.e_machine)
        return path + " is a library for another kind of computer";
    if (h.e_type != ET_DYN) return path + " is not a shared library";

    const std::string cut = path + " is cut short (" + std::to_string(size) + " bytes)";
    if (h.e_phentsize != sizeof(ElfW(Phdr)) || h.e_phnum == 0) return path + " is not a shared library";
    if (!within(h.e_phoff, std::uint64_t{h.e_phnum} * sizeof(ElfW(Phdr)), size)) return cut;
    std::vector<ElfW(Phdr)> segments(h.e_phnum);
    if (!readAt(fd.get(), segments.data(), segments.size() * sizeof(ElfW(Phdr)), h.e_phoff)) return cut;
    for (const ElfW(Phdr) & p : segments)
        if (p.p_type != PT_NULL && !within(p.p_offset, p.p_filesz, size)) return cut;

    // The section headers come last in the file: a file cut anywhere loses them.
    if (h.e_shoff != 0) {
        if (h.e_shentsize != sizeof(ElfW(Shdr))) return path + " is not a shared library";
        ElfW(Shdr) first{};
        if (!within(h.e_shoff, sizeof first, size) || !readAt(fd.get(), &first, sizeof first, h.e_shoff)) return cut;
        // More sections than the header's field holds: their number is in the first one.
        const std::uint64_t count = h.e_shnum != 0 ? h.e_shnum : first.sh_size;
        if (count > size / sizeof(ElfW(Shdr)) || !within(h.e_shoff, count * sizeof(ElfW(Shdr)), size)) return cut;
        std::vector<ElfW(Shdr)> sections(count);
        if (!readAt(fd.get(), sections.data(), sections.size() * sizeof(ElfW(Shdr)), h.e_shoff)) return cut;
        for (const ElfW(Shdr) & s : sections)
            if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL && !within(s.sh_offset, s.sh_size, size)) return cut;
    }
    return {};
}

// Why the loaded library's identity is not that of the module `name` with a
// table of `tableType`; empty when it is.
std::string unfitIdentity(const std::string& path, const Identity* id, std::string_view name, const char* tableType)
{
    if (!id || std::memcmp(id->magic, VEK_MODULE_MAGIC, sizeof id->magic) != 0)
        return path + " is not a module of this Vek";
    if (id->interfaceVersion != kInterface)
        return path + " is a module of another version of Vek (module interface " +
               std::to_string(id->interfaceVersion) + ", this program's " + std::to_string(kInterface) + ")";
    if (!id->name || id->name != name)
        return path + " is the module " + (id->name ? id->name : "?") + ", not " + std::string(name);
    if (!id->tableType || std::strcmp(id->tableType, tableType) != 0 || !id->table)
        return path + " is a module of another build of Vek (its table differs)";
    return {};
}

// Whether the program may still map as much as a library takes. The dynamic
// loader's message of a segment it could not map does not say why: a want
// of memory is told from a file system that forbids running its files by this.
bool addressSpaceLeft()
{
    constexpr std::size_t kProbe = std::size_t{64} << 20;
    void* probe = ::mmap(nullptr, kProbe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    ::munmap(probe, kProbe);
    return true;
}

}  // namespace

const void* entry(std::string_view name, std::string_view purpose, const char* tableType)
{
    static std::mutex mutex;
    static std::map<std::string, const void*, std::less<>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = loaded.find(name); it != loaded.end()) return it->second;

    const std::string file = std::string(name) + ".so";
    std::string why = "not found";
    for (const std::string& folder : folders()) {
        const std::string path = folder + "/" + file;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        // The first one found is the module: a broken one is said, not passed over.
        if (why = unfitFile(path); !why.empty()) break;
        // Loaded by the same name, so that the debugger and the sanitizers name
        // the file; the check above and this are a moment apart, in a folder
        // only the installation writes.
        // Kept for the life of the program: its code may be running on another thread.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* said = ::dlerror();
            // The module or a library of its own could not be mapped for want of memory: that
            // is no fault of the installation, and is said as the memory it is.
            if (said && std::strstr(said, "failed to map segment") && !addressSpaceLeft()) throw std::bad_alloc();
            why = said ? said : path + " cannot be loaded";
            break;
        }
        const auto identity = reinterpret_cast<const Identity* (*)()>(::dlsym(handle, kIdentitySymbol));
        if (why = unfitIdentity(path, identity ? identity() : nullptr, name, tableType); !why.empty()) break;
        const void* table = identity()->table;
        loaded.emplace(std::string(name), table);
        return table;
    }
    throw Missing("Vek's module for " + std::string(purpose) + " (" + file + ") cannot be loaded: " + why +
                  ". Everything else works without it; installing Vek again brings it back.");
}

}  // namespace vek::modules
