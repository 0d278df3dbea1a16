// The program's side of the workbook module: loaded by the first workbook written.
#include "modules/module.h"
#include "outputs/schedule_workbook.h"

namespace vek {

std::string writeScheduleWorkbook(const Schedule& schedule, const std::string& path)
{
    try {
        return modules::table<WorkbookModule>("vek-workbook", "workbooks (libxlsxwriter)").write(schedule, path);
    } catch (const modules::Missing& e) {
        return e.what();
    }
}

}  // namespace vek
