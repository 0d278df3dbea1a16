// The module's side: one headless Qt for the life of the call.
#include "cli/documents_module.h"

#include <memory>

#include "cli/headless_writers.h"
#include "modules/module.h"

namespace {

std::unique_ptr<vek::HeadlessWriters>& writers()
{
    static std::unique_ptr<vek::HeadlessWriters> w;
    if (!w) w = std::make_unique<vek::HeadlessWriters>();
    return w;
}

const vek::DocumentsModule kDocuments{
    [](const vek::Solution& s, const std::string& format, const std::string& path, std::ostream& out) {
        return writers()->drawing(s, format, path, out);
    },
    [](const std::string& format, const vek::Project& p, const vek::Schedule& s, const std::string& path) {
        return writers()->scheduleDocument(format, p, s, path);
    },
    [] { writers().reset(); },
};

}  // namespace

VEK_MODULE_ENTRY("vek-documents", kDocuments)
