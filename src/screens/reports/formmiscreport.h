#pragma once
// The miscellaneous reports screen: the chapter-wide lists and summaries
// (report type, date range, file type), previewed or written into the
// temporary folder and handed to the mail program, and the yearly state
// report ("State Report.tab", mailed as an attachment).

#include "toolkit/childform.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace qf::gui {

class DateBox;

class TFormMiscReport : public TChildForm {
    Q_OBJECT
public:
    explicit TFormMiscReport(TDataModuleQF& dm, QWidget* parent = nullptr);

    void ButtonPreviewClick();
    void ButtonEmailClick();
    void ButtonAnnualClick();

    // The chapter abbreviation every title begins with (read when shown).
    const QString& abbreviation() const { return m_abbreviation; }
    // On only while a state report is being collected.
    bool stateReportMode() const { return m_stateReportMode; }
    // The path of the last file written (an export or the state report).
    const QString& lastFile() const { return m_lastFile; }

    // The controls, for tests and pictures.
    QButtonGroup* reportGroup() const { return m_reportType; }
    QButtonGroup* fileTypeGroup() const { return m_fileType; }
    DateBox* startDate() const { return m_start; }
    DateBox* endDate() const { return m_end; }
    QPushButton* previewButton() const { return m_preview; }
    QPushButton* annualButton() const { return m_annual; }
    QPushButton* emailButton() const { return m_email; }

    void prepareForPicture() override;

protected:
    void showActions() override;

private:
    void build();
    // Runs the chosen report to the preview or into the file; false when
    // nothing was produced (the user has been told why).
    bool runReport(bool toFile);

    QButtonGroup *m_reportType = nullptr, *m_fileType = nullptr;
    DateBox *m_start = nullptr, *m_end = nullptr;
    QPushButton *m_preview = nullptr, *m_annual = nullptr, *m_email = nullptr;
    QString m_abbreviation;
    QString m_lastFile;
    bool m_stateReportMode = false;
};

} // namespace qf::gui
