#pragma once
// Transfer and exception hours: hours a member brought from another chapter
// or was granted, one row per kind of activity, with a Comments box on the
// row. The screen remembers the Type and Activity of the row last visited,
// to find it again when the focus moves between the grid and the Comments
// box.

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
    // Finds the member's row of the remembered Type and Activity again; a
    // row being edited stays where it is.
    bool findRemembered();

protected:
    void showActions() override;

private:
    void remember();

    QPlainTextEdit* m_comments = nullptr;
    FieldBinding* m_binding = nullptr;
    QString m_type, m_event;
};

} // namespace qf::gui
