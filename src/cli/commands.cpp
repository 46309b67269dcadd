// The list of subcommands, in the order --help shows them.

namespace qf::cli {

void registerDatabaseCommands(); // init, query
void registerRowCommands();      // add, import, export, edit, delete
void registerStatusCommands();   // evaluate, demo
void registerReportCommands();   // report

// transfer-out, transfer-in
void registerTransferCommands();

void registerAll() {
    registerDatabaseCommands();
    registerRowCommands();
    registerStatusCommands();
    registerReportCommands();
    registerTransferCommands();
}

} // namespace qf::cli
