#pragma once
// Transfer and exception hours: hours a member brought from another chapter
// or was granted, one row per kind of activity, with a Comments box on the
// row. The screen remembers the row last visited (and its Type and
// Activity), to find that row again when the focus moves between the grid
// and the Comments box.

#include "screens/participation/participationform.h"

class QPlainTextEdit;

namespace qf::gui {

class TFormTransfer : public TParticipationForm {
    Q_OBJECT
public:
    explicit TFormTransfer(TDataModuleQF& dm, QWidget* parent = nullptr);

    QPlainTextEdit* comments() const { return m_comments; }
    QString rememberedType() const { return m_type; }
    QString rememberedEvent() const { return m_event; }
    // Finds the row last visited again by its identity (two rows may have
    // the same Type and Activity); a row being edited stays where it is.
    bool findRemembered();

protected:
    void showActions() override;

private:
    void remember();

    QPlainTextEdit* m_comments = nullptr;
    FieldBinding* m_binding = nullptr;
    QString m_type, m_event;
    qint64 m_rowid = -1; // the stored row last visited; -1: a new row
};

} // namespace qf::gui
