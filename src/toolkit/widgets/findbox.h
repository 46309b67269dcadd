#pragma once
// The find box: a list of person names (ReverseName) that also accepts
// typing, completing the beginning of a name from the list. When the focus leaves it with text in
// it, the table is moved to the first row whose ReverseName equals the text, ignoring letter case
// (whole value only). Found: the box is emptied and the screen's target gets
// the focus. Not found: "<text> was not found!", the box is emptied and keeps
// the focus.

#include <QComboBox>
#include <functional>

namespace qf {
class Dataset;
class Messages;
} // namespace qf

namespace qf::gui {

class FindBox : public QComboBox {
    Q_OBJECT
public:
    explicit FindBox(QWidget* parent = nullptr);

    // The table searched and its number field; currentPerson, when given, is
    // set to the number of the row found.
    void setSearch(Dataset* table, const QString& numberField, int* currentPerson);
    void setMessages(Messages* m) { m_messages = m; }
    // Where the focus goes on success. With emptyAfterTarget the box is
    // emptied after the target has the focus, otherwise before.
    void setTarget(std::function<void()> target, bool emptyAfterTarget = false) {
        m_target = std::move(target);
        m_emptyAfter = emptyAfterTarget;
    }
    void setNames(const QStringList& names);

    // Runs the search on the present text, as leaving the box does. Returns
    // true when a row was found.
    bool findNow();

signals:
    void personFound();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    Dataset* m_table = nullptr;
    QString m_numberField;
    int* m_currentPerson = nullptr;
    Messages* m_messages = nullptr;
    std::function<void()> m_target;
    bool m_emptyAfter = false;
    bool m_busy = false;
};

} // namespace qf::gui
