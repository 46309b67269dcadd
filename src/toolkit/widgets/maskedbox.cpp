#include "toolkit/widgets/maskedbox.h"

#include "store/phonenumber.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace qf::gui {

namespace {
// Qt's mask letters: 9 = a digit is required, 0 = a digit may be left out.
QString maskOf(MaskedBox::Pattern p) {
    return p == MaskedBox::Pattern::Zip ? QStringLiteral("99999-0000;_")
                                        : QStringLiteral("(000)999-9999;_");
}

QString digitsOf(const QString& s) {
    QString d;
    for (QChar c : s)
        if (c.isDigit())
            d += c;
    return d;
}
} // namespace

MaskedBox::MaskedBox(Pattern p, QWidget* parent) : QLineEdit(parent), m_pattern(p) {
    setInputMask(maskOf(p));
    connect(this, &QLineEdit::textEdited, this, [this] { emit valueEdited(storedValue()); });
}

QString MaskedBox::normalize(Pattern p, const QString& text) {
    const QString d = digitsOf(text);
    if (d.isEmpty())
        return {};
    if (p == Pattern::Zip) {
        // Five digits, then up to four more.
        return d.left(5).leftJustified(5, ' ') + '-' + d.mid(5, 4).leftJustified(4, ' ');
    }
    return storedPhoneNumber(text, PhoneReading::Lenient);
}

QVariant MaskedBox::storedValue() const {
    const QString shown = displayText();
    if (digitsOf(shown).isEmpty())
        return {};
    QString out = shown;
    out.replace('_', ' ');
    return out;
}

void MaskedBox::setStoredValue(const QVariant& v) {
    const QString t = v.isNull() ? QString() : normalize(m_pattern, v.toString());
    if (t.isEmpty()) {
        clear();
        return;
    }
    // Blanks in the stored text are unfilled places of the pattern.
    setText(t);
}

QString MaskedBox::refusedMessage(Pattern p, const QString& text) {
    return p == Pattern::Zip
               ? QStringLiteral("\"%1\" does not fit the ZIP code 99999-9999 and was not taken.")
                     .arg(text)
               : QStringLiteral("\"%1\" does not fit the phone number (999)999-9999 and was not "
                                "taken.")
                     .arg(text);
}

bool MaskedBox::isBlank() const {
    return digitsOf(displayText()).isEmpty();
}

// An empty box fills from its first place, wherever the click landed.
void MaskedBox::startWhenBlank() {
    if (isBlank() && !hasSelectedText())
        setCursorPosition(0);
}

void MaskedBox::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    startWhenBlank();
}

void MaskedBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    startWhenBlank();
}

void MaskedBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    startWhenBlank();
}

void MaskedBox::refuse(const QString& text) {
    if (m_refused)
        m_refused(refusedMessage(m_pattern, text));
}

// A pasted number of any shape ("503-555-1234", "(503) 555 1234") is taken
// by its digits when they make a whole value of the pattern.
void MaskedBox::paste() {
    const QString pasted = QGuiApplication::clipboard()->text().trimmed();
    if (pasted.isEmpty())
        return;
    // A phone number is read as the import reads one; a ZIP code by its
    // five or nine digits.
    QString stored;
    if (m_pattern == Pattern::Phone) {
        stored = storedPhoneNumber(pasted);
    } else {
        const QString d = digitsOf(pasted);
        bool fits = d.size() == 5 || d.size() == 9;
        for (QChar c : pasted)
            if (!c.isDigit() && !QStringLiteral("()- .").contains(c))
                fits = false;
        if (fits)
            stored = normalize(m_pattern, d);
    }
    if (stored.isEmpty()) {
        refuse(pasted);
        return;
    }
    setStoredValue(stored);
    emit valueEdited(storedValue());
}

void MaskedBox::keyPressEvent(QKeyEvent* e) {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        if (isReadOnly())
            return;
        // Field clearing: the whole value goes, not one digit, and the row
        // enters editing even when the box was empty already.
        clear();
        setCursorPosition(0);
        emit valueEdited(QVariant());
        return;
    }
    if (e == QKeySequence::Paste) {
        if (!isReadOnly())
            paste();
        return;
    }
    startWhenBlank();
    const QString before = text();
    const int at = cursorPosition();
    QLineEdit::keyPressEvent(e);
    // A printable key that changed nothing was refused by the pattern: a
    // letter, or a digit with no place left. The pattern's own punctuation
    // is part of the box already.
    const QString typed = e->text();
    if (!isReadOnly() && !typed.isEmpty() && typed.at(0).isPrint() &&
        !QStringLiteral("()- ").contains(typed.at(0)) && text() == before && cursorPosition() == at)
        refuse(typed);
}

} // namespace qf::gui
