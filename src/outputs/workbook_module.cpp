// The workbook module's side: libxlsxwriter is loaded with it.
#include "modules/module.h"
#include "outputs/schedule_workbook.h"

namespace {

const vek::WorkbookModule kWorkbook{&vek::writeScheduleWorkbook, &vek::writeMembersWorkbook};

}  // namespace

VEK_MODULE_ENTRY("vek-workbook", kWorkbook)
