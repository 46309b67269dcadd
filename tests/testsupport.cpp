#include "testsupport.h"

#include "rules/recordrules.h"
#include "store/chapterdb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtTest>

namespace qf::test {

Chapter::Chapter(Rules r) : rules(r) {
    path = dir.filePath("chapter.db");
    QString error;
    if (!createChapterDatabase(path, &error))
        qFatal("cannot create test database: %s", qPrintable(error));
    reopen();
}

void Chapter::reopen(Messages* through) {
    dm.reset();
    dm = std::make_unique<TDataModuleQF>(through ? through : &messages);
    if (rules == Rules::Installed)
        installRecordRules(*dm);
    dm->state.fixedToday = QDate(2026, 12, 12);
    dm->setDatabasePath(path);
    QString error;
    if (!dm->openDatabase(&error))
        qFatal("cannot open test database: %s", qPrintable(error));
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QString poppler(const QString& tool, const QStringList& args, QString* error) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        *error = tool + " not found (poppler-utils)";
        return {};
    }
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = tool + " failed: " + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

RunResult runProgram(const QStringList& args, const QString& workDir, const QByteArray& stdinData) {
    RunResult r;
    const QString bin = qEnvironmentVariable("QF_BINARY");
    if (bin.isEmpty()) {
        r.err = "QF_BINARY is not set";
        return r;
    }
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(bin, args);
    if (!stdinData.isEmpty())
        p.write(stdinData);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList rowsOf(const QSqlDatabase& db, const QString& sql, const QVariantList& binds) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const auto& b : binds)
        q.addBindValue(b);
    QStringList out;
    if (!q.exec()) {
        out << "ERROR: " + q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cols.join('|');
    }
    return out;
}

} // namespace qf::test
