#pragma once
// The window that the Members screen's "Why?" button opens: the member's
// standing explained as text (read-only), kept beside the screen.

#include <QDialog>

class QPlainTextEdit;

namespace qf::gui {

class StandingWhyWindow : public QDialog {
    Q_OBJECT
public:
    explicit StandingWhyWindow(QWidget* parent = nullptr);
    void showText(const QString& title, const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_text = nullptr;
};

} // namespace qf::gui
