// The list of subcommands, in the order --help shows them.

namespace qf::cli {

void registerDatabaseCommands(); // init, query
void registerRowCommands();      // add, import, export, edit, delete
void registerStatusCommands();   // evaluate, demo
void registerReportCommands();   // report
void registerUpgradeCommands();  // upgrade

void registerAll() {
    registerDatabaseCommands();
    registerRowCommands();
    registerStatusCommands();
    registerReportCommands();
    registerUpgradeCommands();
}

} // namespace qf::cli
