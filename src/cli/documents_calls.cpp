// The program's side of the documents module.
#include <atomic>

#include "cli/documents_module.h"
#include "modules/module.h"

namespace vek::cli {

namespace {

std::atomic<bool> loaded{false};

const DocumentsModule& documents()
{
    const DocumentsModule& table = modules::table<DocumentsModule>("vek-documents", "drawings and documents (Qt)");
    loaded = true;
    return table;
}

}  // namespace

DocumentWriter moduleDocuments()
{
    return {[](std::string_view format, const Project& p, const Schedule& s) {
                try {
                    return documents().scheduleDocument(format, p, s);
                } catch (const modules::Missing& e) {
                    return Output{{}, e.what(), {}};
                }
            },
            [](std::string_view format, const Solution& s) {
                try {
                    return documents().drawing(format, s);
                } catch (const modules::Missing& e) {
                    return Output{{}, e.what(), {}};
                }
            }};
}

void releaseDocuments()
{
    if (loaded) documents().release();
}

}  // namespace vek::cli
