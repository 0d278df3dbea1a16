// The program's side of the bar tags' module.
#include "modules/module.h"
#include "render/bar_tags.h"

namespace vek::render {

QByteArray barTagsPdf(const Project& project, const Schedule& schedule, QString* why, QStringList* withoutSymbol)
{
    try {
        return modules::table<TagsModule>("vek-tags", "bar tags (libzint)").tags(project, schedule, why, withoutSymbol);
    } catch (const modules::Missing& e) {
        if (why) *why = QString::fromStdString(e.what());
        return {};
    }
}

}  // namespace vek::render
