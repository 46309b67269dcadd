// The list of subcommands, in the order --help shows them.

namespace qf::cli {

void registerDatabaseCommands();    // init, query
void registerRowCommands();         // add, import, export, edit, delete
void registerStatusCommands();      // evaluate, demo
void registerExplainCommands();     // explain
void registerForecastCommands();    // forecast
void registerReportCommands();      // report
void registerStateReportCommands(); // state-report
void registerAttendanceCommands();  // attendance
void registerTransferCommands();    // transfer-out, transfer-in
void registerMaintenanceCommands(); // sync, compact, reset-certification, delete-all, settings
void registerUpgradeCommands();     // upgrade

void registerAll() {
    registerDatabaseCommands();
    registerRowCommands();
    registerStatusCommands();
    registerExplainCommands();
    registerForecastCommands();
    registerReportCommands();
    registerStateReportCommands();
    registerAttendanceCommands();
    registerTransferCommands();
    registerMaintenanceCommands();
    registerUpgradeCommands();
}

} // namespace qf::cli
