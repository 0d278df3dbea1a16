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

DrawingWriter moduleDrawingWriter()
{
    return [](const Solution& s, const std::string& format, const std::string& path, std::ostream& out) {
        try {
            return documents().drawing(s, format, path, out);
        } catch (const modules::Missing& e) {
            return std::string(e.what());
        }
    };
}

DocumentWriter moduleDocumentWriter()
{
    return [](const std::string& format, const Project& p, const Schedule& s, const std::string& path) {
        try {
            return documents().scheduleDocument(format, p, s, path);
        } catch (const modules::Missing& e) {
            return std::string(e.what());
        }
    };
}

void releaseDocuments()
{
    if (loaded) documents().release();
}

}  // namespace vek::cli
