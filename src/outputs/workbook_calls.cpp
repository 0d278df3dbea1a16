// The program's side of the workbook module: loaded by the first workbook written.
#include "modules/module.h"
#include "outputs/schedule_workbook.h"

namespace vek {

// A missing module comes back as returned text, just like a failed write, so callers only test for
// an empty string. Other exceptions pass through.
std::string writeScheduleWorkbook(const Schedule& schedule, const std::string& path, const Project* project)
{
    try {
        return modules::table<WorkbookModule>("vek-workbook", "workbooks (libxlsxwriter)")
            .write(schedule, path, project);
    } catch (const modules::Missing& e) {
        return e.what();
    }
}

// When the module is missing, the call never happens and `warnings` keeps what it held.
std::string writeMembersWorkbook(const Project& project, const std::string& path, std::vector<std::string>* warnings)
{
    try {
        return modules::table<WorkbookModule>("vek-workbook", "workbooks (libxlsxwriter)")
            .writeMembers(project, path, warnings);
    } catch (const modules::Missing& e) {
        return e.what();
    }
}

}  // namespace vek
