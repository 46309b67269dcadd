#include "shell/versiongate.h"

#include "store/chapterdb.h"
#include "store/datamodule.h"
#include "store/engine.h"
#include "store/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qf::gui {

namespace {
CarryOverRoutine& carryOver() {
    static CarryOverRoutine r;
    return r;
}
} // namespace

void setCarryOverRoutine(CarryOverRoutine routine) {
    carryOver() = std::move(routine);
}

VersionGate classifyVersion(double v) {
    // Both sides come from the same decimal text ("2.3", "2.30"), so they
    // compare exactly.
    if (v == 2.3)
        return VersionGate::Current;
    if (v == 2.2)
        return VersionGate::SteppedUp;
    if (v >= 1.6 && v < 2.2)
        return VersionGate::NeedsCarryOver;
    return VersionGate::Refused;
}

QString carryOverNeededMessage(const QString& path, const QString& version) {
    return QStringLiteral(
               "The database %1 has version %2. A database of version 1.6 up to 2.2 must be "
               "carried over into the structure of version %3 before this program can use it, "
               "and this program cannot carry it over yet.\n\nThe database was left unchanged.")
        .arg(path, version, QString::fromLatin1(SchemaVersion));
}

bool stepUpFrom22(TDataModuleQF& dm) {
    Messages* m = dm.messages();
    if (dm.isReadOnly()) {
        m->error(QStringLiteral("The database %1 has version 2.2 and must be brought to version "
                                "%2, but it cannot be written to. It was left unchanged.")
                     .arg(dm.databasePath(), QString::fromLatin1(SchemaVersion)));
        return false;
    }
    if (!dm.beginTransaction())
        return false;
    // A column left by an earlier attempt is kept rather than added twice.
    // The column is of the engine's type for a yes/no (a server's is a
    // number, as the update below writes it).
    const Engine& engine = engineOf(dm.database());
    const bool file = engine.kind() == EngineKind::Sqlite;
    const QString members = QStringLiteral("Members");
    // A server's catalogue is read by the name as it stores it.
    const bool hasColumn =
        dm.database().record(file ? members : engine.name(members)).indexOf("MemberPaid") >= 0;
    const FieldDef* paid = schemaTable(QStringLiteral("Members"))->field("MemberPaid");
    // Run as it is, not prepared: a server prepares no change of a table.
    const auto addColumn = [&] {
        QSqlQuery ddl(dm.database());
        if (ddl.exec(QStringLiteral("alter table Members add MemberPaid %1")
                         .arg(file ? QStringLiteral("BOOLEAN") : engine.columnType(*paid))))
            return true;
        m->error(engineText(ddl.lastError()));
        return false;
    };
    const bool ok = (hasColumn || addColumn()) &&
                    dm.QueryCommand.exec("update Members set MemberPaid = 0") &&
                    dm.QueryCommand.exec("update LocalInformation set Version = ?",
                                         {QString::fromLatin1(SchemaVersion)});
    if (!ok) {
        dm.rollback();
        return false;
    }
    return dm.commit();
}

VersionGate runVersionGate(TDataModuleQF& dm) {
    if (!dm.isConnected())
        return VersionGate::NoDatabase;
    Table& local = dm.TableLocal;
    if (!local.isOpen() && !local.open())
        return VersionGate::NoDatabase; // the engine's message was shown
    local.first();
    const QString text = local.isEmpty() ? QString() : local.text("Version").trimmed();
    const VersionGate kind = classifyVersion(versionNumber(text));
    switch (kind) {
    case VersionGate::Current:
        local.close();
        return kind;
    case VersionGate::SteppedUp: {
        local.close();
        if (!stepUpFrom22(dm))
            return VersionGate::StepFailed;
        // Reconnect, so that everything reads the new structure and version.
        QString error;
        if (!dm.openDatabase(&error))
            dm.messages()->error(error);
        return kind;
    }
    case VersionGate::NeedsCarryOver: {
        local.close();
        if (!carryOver()) {
            dm.messages()->error(carryOverNeededMessage(dm.databasePath(), text));
            return kind;
        }
        dm.state.UpgradeRunning = true;
        const bool done = carryOver()(dm);
        dm.state.UpgradeRunning = false;
        return done ? VersionGate::CarriedOver : kind;
    }
    default:
        // The version error leaves the database as it is, and the program
        // goes on.
        dm.messages()->error(QString::fromLatin1(VersionRefusedMessage));
        return VersionGate::Refused;
    }
}

} // namespace qf::gui
