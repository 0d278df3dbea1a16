/*
 * Chooses who makes an output and keeps a refusal apart from a failed write. A row's own writer
 * comes first, and the documents seam is asked only when the row has none. Schedules go on to a
 * file at a path, while cutlist outputs are handed back in memory.
 */
#include "outputs/write_output.h"

#include "files/whole_file.h"

namespace vek {

namespace {

// A format made in memory: by its row's writer, or drawn by the face's renderer.
Output made(const ScheduleFormat& format, const ScheduleSource& source, const DocumentWriter& documents)
{
    if (format.writer.bytes) return format.writer.bytes(source);
    // A Qt format without a renderer is refused here, because calling an empty std::function would
    // throw std::bad_function_call.
    if (std::string missing = missingWriter(format, documents); !missing.empty()) return {{}, std::move(missing), {}};
    return documents.schedule(format.name, source.project, source.schedule);
}

}  // namespace

std::string missingWriter(const ScheduleFormat& format, const DocumentWriter& documents)
{
    return format.needsQt && !documents.schedule ? "this build cannot write documents" : "";
}

std::string missingWriter(const CutlistFormat& format, const DocumentWriter& documents)
{
    return format.needsQt && !documents.drawing ? "this build cannot write drawings" : "";
}

std::optional<Output> madeInMemory(const ScheduleFormat& format, const ScheduleSource& source)
{
    if (!format.writer.bytes) return std::nullopt;
    return format.writer.bytes(source);
}

Written writeSchedule(const ScheduleFormat& format, const ScheduleSource& source, const DocumentWriter& documents,
                      const std::string& path, const Output* madeFirst)
{
    Written written;
    // A row that writes its own file bypasses Output altogether: `madeFirst` is not looked at, and
    // any error text lands in `failed`, not `refused`.
    if (format.writer.file) {
        written.failed = format.writer.file(source, path);
        return written;
    }
    Output now;
    if (!madeFirst) now = made(format, source, documents);
    // `now` stays empty when the caller brought an Output, so nothing is made twice.
    const Output& output = madeFirst ? *madeFirst : now;
    if (!output.refused.empty()) {
        written.refused = output.refused;
        return written;
    }
    written.failed = files::writeWholeFile(path, output.bytes);
    if (written.failed.empty()) written.notes = output.notes;
    return written;
}

Output cutlistOutput(const CutlistFormat& format, const CutlistSource& source, const DocumentWriter& documents)
{
    if (format.bytes) return format.bytes(source);
    if (std::string missing = missingWriter(format, documents); !missing.empty()) return {{}, std::move(missing), {}};
    return documents.drawing(format.name, source.solution);
}

}  // namespace vek
