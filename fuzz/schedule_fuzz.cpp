// Arbitrary bytes as a project file, through the reader, the writer and the
// schedule. A file is refused whole or read whole: what is read writes back to a
// file that reads as the same project, and a schedule that is not refused holds
// only positive lengths, finite masses and segments that add up to each length.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "schedule/project.h"
#include "schedule/schedule.h"

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const vek::ProjectRead read = vek::readProject(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.project) {
        check(!read.error.empty());
        return 0;
    }
    const vek::ProjectRead again = vek::readProject(vek::writeProject(*read.project));
    check(again.project && *again.project == *read.project);

    const vek::ScheduleResult result = vek::makeSchedule(*read.project);
    if (!result.schedule) return 0;
    const vek::Schedule& s = *result.schedule;
    check(std::isfinite(s.mass));
    for (const vek::ScheduleRow& r : s.rows) {
        check(r.length > 0 && std::isfinite(r.mass) && r.mass >= 0);
        check(std::accumulate(r.segments.begin(), r.segments.end(), 0LL) == r.length);
    }
    return 0;
}
