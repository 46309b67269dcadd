#include "toolkit/widgets/maskedbox.h"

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
    QLineEdit::keyPressEvent(e);
}

} // namespace qf::gui
