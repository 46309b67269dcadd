// The Members screen's "Why?" button: the shown member's standing explained
// in a window of its own beside the screen; and its "Forecast" button, the
// preview of the members at risk.

#include "screens/people/formmemberwhy.h"

#include "reports/forecastreport.h"
#include "screens/people/formmembermain.h"
#include "status/explanation.h"
#include "store/datamodule.h"
#include "toolkit/reportpreview.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qf::gui {

StandingWhyWindow::StandingWhyWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("StandingWhy");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("StandingWhyText");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(760, 560);
}

void StandingWhyWindow::showText(const QString& title, const QString& text) {
    setWindowTitle(title);
    m_text->setPlainText(text);
    show();
    raise();
    activateWindow();
}

QString StandingWhyWindow::text() const {
    return m_text->toPlainText();
}

void TFormMemberMain::ButtonWhyClick() {
    TDataModuleQF& d = dm();
    Table& members = d.TableMembers;
    if (!members.isOpen() || (members.recNo() < 0 && !members.isEditing()) ||
        members.isNull("MemberID"))
        return;
    // The explanation reads the stored rows: a member being edited is
    // written first, as on leaving the row.
    if (members.isEditing() && !members.post())
        return;
    QString error;
    const std::optional<status::Explanation> e =
        status::explainMember(d, members.value("MemberID").toInt(), &error);
    if (!e) {
        messages()->error(error);
        return;
    }
    if (!m_whyWindow)
        m_whyWindow = new StandingWhyWindow(this);
    m_whyWindow->showText(QStringLiteral("Why? %1").arg(e->name),
                          status::explanationText(*e, d.state.options));
}

std::optional<status::Forecast> TFormMemberMain::forecastOfStoredRows() {
    TDataModuleQF& d = dm();
    // The forecast reads the stored rows: a member being edited is written
    // first.
    if (d.TableMembers.isOpen() && d.TableMembers.isEditing() && !d.TableMembers.post())
        return std::nullopt;
    QString error;
    std::optional<status::Forecast> f = status::forecastMembers(d, 90, &error);
    if (!f)
        messages()->error(error);
    return f;
}

void TFormMemberMain::ButtonForecastClick() {
    TDataModuleQF& d = dm();
    const std::optional<status::Forecast> f = forecastOfStoredRows();
    if (!f)
        return;
    reports::ForecastReport built = reports::buildForecastReport(d, *f);
    if (!built.ok) {
        messages()->error(built.error);
        return;
    }
    built.request.destination = reports::Destination::Preview;
    reportPreviewer()->preview(reports::forecastLayout(built.request), built.data, built.request,
                               this, messages());
}

} // namespace qf::gui
