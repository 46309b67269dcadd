// The list of subcommands, in the order --help shows them.

namespace qf::cli {

void registerDatabaseCommands(); // init, query
void registerRowCommands();      // add, import, export, edit, delete
void registerStatusCommands();   // evaluate, demo
void registerReportCommands();   // report
// attendance
void registerAttendanceCommands();

// transfer-out, transfer-in
void registerTransferCommands();
// sync, compact, reset-certification, delete-all, settings
void registerMaintenanceCommands();

void registerAll() {
    registerDatabaseCommands();
    registerRowCommands();
    registerStatusCommands();
    registerReportCommands();
    registerAttendanceCommands();
    registerTransferCommands();
    registerMaintenanceCommands();
}

} // namespace qf::cli
