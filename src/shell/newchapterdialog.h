#pragma once
// File, New Chapter (and the first start's "new chapter"): the chapter's
// name, abbreviation, address and state, and where to keep its file.
// Nothing is made until OK; then the empty chapter file is created and the
// settings file names it with the chapter's identity.

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace qf {
class TDataModuleQF;
}

namespace qf::gui {

class NewChapterDialog : public QDialog {
    Q_OBJECT
public:
    // suggestedFile: where the file goes unless the user picks another.
    NewChapterDialog(TDataModuleQF& dm, const QString& suggestedFile, QWidget* parent = nullptr);

    // The chapter file made by OK (empty until then).
    QString createdFile() const { return m_created; }

    // Replaceable for tests: asks where to save the file (empty: cancelled).
    std::function<QString(QWidget*, const QString& start)> chooseFile;

    void accept() override;

private:
    bool create();

    TDataModuleQF& m_dm;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_abbrev = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_city = nullptr;
    QComboBox* m_state = nullptr;
    QLineEdit* m_zip = nullptr;
    QLineEdit* m_file = nullptr;
    QString m_created;
};

// A place for a new chapter file that does not exist yet: base itself when
// free, else base with " 2", " 3", ... before its suffix.
QString freeFileName(const QString& base);

} // namespace qf::gui
