#include "modules/module.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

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

}  // namespace

const void* entry(std::string_view name, std::string_view purpose)
{
    static std::mutex mutex;
    static std::map<std::string, const void*, std::less<>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = loaded.find(name); it != loaded.end()) return it->second;

    const std::string file = std::string(name) + ".so";
    std::string why = "not found";
    for (const std::string& folder : folders()) {
        const std::string path = folder + "/" + file;
        if (::access(path.c_str(), F_OK) != 0) continue;
        // Kept for the life of the program: its code may be running on another thread.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            why = ::dlerror();
            break;
        }
        const auto function = reinterpret_cast<const void* (*)()>(::dlsym(handle, "vek_module_entry"));
        if (!function) {
            why = path + " is not a module of this Vek";
            break;
        }
        const void* table = function();
        loaded.emplace(std::string(name), table);
        return table;
    }
    throw Missing("Vek's module for " + std::string(purpose) + " (" + file + ") cannot be loaded: " + why +
                  ". Everything else works without it; installing Vek again brings it back.");
}

}  // namespace vek::modules
