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
    [](std::string_view format, const vek::Solution& s) { return writers()->drawing(format, s); },
    [](std::string_view format, const vek::Project& p, const vek::Schedule& s) {
        return writers()->scheduleDocument(format, p, s);
    },
    [] { writers().reset(); },
};

}  // namespace

VEK_MODULE_ENTRY("vek-documents", kDocuments)
