#pragma once
// Entry boxes with the entry patterns of ZIP codes and phone numbers. The
// stored text keeps the pattern's literal characters, with blanks where
// optional digits were left out: "97201-    ", "(   )555-1234". Delete or
// Backspace empties the whole field (field clearing). Wherever a click
// lands in an empty box, typing fills it from the first place; what does not
// fit the pattern (a letter, a digit too many, a pasted text of another
// shape) is reported, never dropped without a word.

#include <QLineEdit>

#include <functional>

namespace qf::gui {

class MaskedBox : public QLineEdit {
    Q_OBJECT
public:
    // Zip: five required digits, a hyphen, four optional digits.
    // Phone: an optional area code in parentheses, three required digits, a
    // hyphen and four required digits.
    enum class Pattern { Zip, Phone };

    explicit MaskedBox(Pattern p, QWidget* parent = nullptr);
    Pattern pattern() const { return m_pattern; }

    // The text as stored: literals kept, missing digits as blanks; null when
    // no digit has been typed.
    QVariant storedValue() const;
    // Shows a stored value. Values written in another shape (digits only,
    // no area code) are placed digit by digit where they belong.
    void setStoredValue(const QVariant& v);

    // The stored form of a text written in any shape (exposed for tests).
    static QString normalize(Pattern p, const QString& text);

    // Where typed or pasted text that does not fit the pattern is reported.
    void setRefusedHandler(std::function<void(const QString& message)> h) {
        m_refused = std::move(h);
    }
    // The message for text that does not fit the pattern.
    static QString refusedMessage(Pattern p, const QString& text);

signals:
    // The user changed the value (typing, or clearing with Delete/Backspace).
    void valueEdited(const QVariant& stored);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    bool isBlank() const;
    void startWhenBlank();
    void paste();
    void refuse(const QString& text);

    Pattern m_pattern;
    std::function<void(const QString&)> m_refused;
};

} // namespace qf::gui
