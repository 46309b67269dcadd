// The list of subcommands, in the order --help shows them.

namespace qf::cli {

void registerDatabaseCommands(); // init, query
void registerRowCommands();      // add, import, export, edit, delete
void registerStatusCommands();   // evaluate, demo
void registerReportCommands();   // report
// attendance
void registerAttendanceCommands();

void registerAll() {
    registerDatabaseCommands();
    registerRowCommands();
    registerStatusCommands();
    registerReportCommands();
    registerAttendanceCommands();
}

} // namespace qf::cli
