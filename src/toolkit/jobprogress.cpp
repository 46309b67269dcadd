#include "toolkit/jobprogress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>

namespace qf::gui {

JobProgress::JobProgress(const QString& label, const QString& objectName, QWidget* parent,
                         int showAfterMs)
    : m_dialog(std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 0, parent)) {
    m_dialog->setObjectName(objectName);
    m_dialog->setWindowModality(Qt::WindowModal);
    // The window stays until the job ends, whatever the bar says; Cancel is
    // remembered here, as the dialog forgets it when it resets.
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    m_dialog->setMinimumDuration(showAfterMs);
    QObject::connect(m_dialog.get(), &QProgressDialog::canceled, [this] { m_cancelled = true; });
    if (showAfterMs <= 0)
        m_dialog->show();
    m_control.advanced = [this](qint64 done, qint64 total) {
        // A few updates a second: each lets the window's events (a click on
        // Cancel) through.
        if (m_lastShown.isValid() && m_lastShown.elapsed() < 50 && done < total)
            return;
        m_lastShown.start();
        const qint64 most = std::max<qint64>(total, 1);
        const double share = double(std::clamp<qint64>(done, 0, most)) / double(most);
        m_dialog->setMaximum(1000);
        m_dialog->setValue(int(share * 1000));
        QApplication::processEvents();
    };
    m_control.cancelRequested = [this] { return m_cancelled; };
}

JobProgress::~JobProgress() {
    m_dialog->hide();
}

void JobProgress::setLabelText(const QString& text) {
    m_dialog->setLabelText(text);
}

} // namespace qf::gui
