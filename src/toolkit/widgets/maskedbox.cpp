#include "toolkit/widgets/maskedbox.h"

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
    // Phone: keep a text that already has the stored shape; otherwise the
    // last seven digits are the number and any three before them the area
    // code.
    if (text.size() == 13 && text[0] == '(' && text[4] == ')' && text[8] == '-')
        return text;
    const QString number = d.right(7).rightJustified(7, ' ');
    const QString area =
        d.size() > 7 ? d.left(d.size() - 7).right(3).rightJustified(3, ' ') : QStringLiteral("   ");
    return '(' + area + ')' + number.left(3) + '-' + number.mid(3);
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
    const QString d = digitsOf(pasted);
    bool fits = true;
    for (QChar c : pasted)
        if (!c.isDigit() && !QStringLiteral("()- .").contains(c))
            fits = false;
    const qsizetype n = d.size();
    fits = fits && (m_pattern == Pattern::Zip ? (n == 5 || n == 9) : (n == 7 || n == 10));
    if (!fits) {
        refuse(pasted);
        return;
    }
    setStoredValue(normalize(m_pattern, d));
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
