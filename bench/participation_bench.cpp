// Times the participation screens on a sample chapter: for each screen,
// opening it on the member with the most volunteer hours rows (made, shown
// at the main window's content size, its show actions run and its first
// paint done) and then moving to the next member with the member navigator
// (the grids read again, the footer totals run again, repainted). Each
// figure is the median of several runs.
//
//   participation_bench --db SAMPLE.db [--runs R]

#include "rules/recordrules.h"
#include "screencatalogue.h"
#include "screens/participation/participationform.h"
#include "store/datamodule.h"
#include "store/query.h"
#include "toolkit/datagrid.h"
#include "toolkit/screenregistry.h"
#include "toolkit/widgets/navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <memory>

using namespace qf;
using namespace qf::gui;

namespace {

// The processor time of this program, in milliseconds: on a machine whose
// cores are shared it shows the work apart from the waiting.
double cpuMs() {
    return std::clock() * 1000.0 / CLOCKS_PER_SEC;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Lets the screen lay itself out and paint, as it would before the user
// sees it.
void settle(QWidget* w) {
    QApplication::processEvents();
    w->repaint();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"db", "The sample chapter (copied; the copy is used).", "file"});
    parser.addOption({"runs", "Runs per screen (the median is printed).", "count", "7"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString path = dir.filePath("chapter.db");
    if (!QFile::copy(parser.value("db"), path)) {
        QTextStream(stderr) << "Cannot copy " << parser.value("db") << '\n';
        return 1;
    }
    TDataModuleQF dm;
    installRecordRules(dm);
    dm.setDatabasePath(path);
    QString error;
    if (!dm.openDatabase(&error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    registerAllScreens();
    const int member =
        scalar(dm.database(), "select MemberID from VolunteerEventsParticipation group by MemberID "
                              "order by count(*) desc limit 1")
            .toInt();
    const int members = scalar(dm.database(), "select count(*) from Members").toInt();
    out << members << " members; member " << member << " (most volunteer rows), median of " << runs
        << " runs\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("screen", -28)
               .arg("rows", 6)
               .arg("open ms", 9)
               .arg("(cpu)", 7)
               .arg("next member ms", 15)
               .arg("(cpu)", 7);

    const QStringList screens = {"TFormClasswork",         "TFormTrainingParticipation",
                                 "TFormTripParticipation", "TFormEventParticipation",
                                 "TFormMeetingAttendance", "TFormNonMembers",
                                 "TFormTransfer"};
    for (const QString& cls : screens) {
        QList<double> open, next, openCpu, nextCpu;
        int rows = 0;
        for (int r = 0; r < runs; ++r) {
            dm.state.CurrentPersonID = member;
            QElapsedTimer clock;
            clock.start();
            double cpu = cpuMs();
            std::unique_ptr<TParticipationForm> form(
                static_cast<TParticipationForm*>(screenFactory(cls)(dm, nullptr)));
            form->resize(905, 685);
            form->show();
            settle(form.get());
            open << clock.nsecsElapsed() / 1e6;
            openCpu << cpuMs() - cpu;
            rows = 0;
            for (int g = 0; g < form->gridCount(); ++g)
                rows += form->grid(g)->model()->rowCount();

            clock.restart();
            cpu = cpuMs();
            form->memberNavigator()->click(NavButton::Next);
            settle(form.get());
            next << clock.nsecsElapsed() / 1e6;
            nextCpu << cpuMs() - cpu;
            if (!form->closeForm()) {
                QTextStream(stderr) << cls << ": a row could not be written\n";
                return 1;
            }
        }
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(cls, -28)
                   .arg(rows, 6)
                   .arg(median(open), 9, 'f', 1)
                   .arg(median(openCpu), 7, 'f', 1)
                   .arg(median(next), 15, 'f', 1)
                   .arg(median(nextCpu), 7, 'f', 1);
    }
    return 0;
}
