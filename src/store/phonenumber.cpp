/*
 * Turns free text into the thirteen-character stored phone form by collecting its digits and
 * rebuilding the shape from them. A lenient reading keeps text that already has that shape and
 * pads anything else. A strict reading accepts only ten digits, seven digits, or eleven digits led
 * by a 1.
 */
#include "store/phonenumber.h"

namespace qf {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// "(ddd)ddd-dddd" with any place of a digit left blank.
bool hasStoredShape(const QString& t) {
    if (t.size() != 13 || t[0] != u'(' || t[4] != u')' || t[8] != u'-')
        return false;
    for (int i : {1, 2, 3, 5, 6, 7, 9, 10, 11, 12})
        if (!isDigit(t[i]) && t[i] != u' ')
            return false;
    return true;
}

QString shaped(const QString& area, const QString& number) {
    return u'(' + area.rightJustified(3, u' ') + u')' + number.left(3) + u'-' + number.mid(3);
}

} // namespace

QString storedPhoneNumber(const QString& text, PhoneReading reading) {
    QString digits;
    bool onlyPunctuation = true;
    for (const QChar c : text) {
        if (isDigit(c))
            digits += c;
        else if (!QStringLiteral(" ()-./+").contains(c))
            onlyPunctuation = false;
    }
    if (digits.isEmpty())
        return {};
    if (reading == PhoneReading::Lenient) {
        if (hasStoredShape(text))
            return text;
        // Lenient example: "217.555.0101" gives the number "5550101" and the area "217", so
        // "(217)555-0101". With fewer than seven digits, "12" becomes "(   )   -  12".
        const QString number = digits.right(7).rightJustified(7, u' ');
        const QString area =
            digits.size() > 7 ? digits.left(digits.size() - 7).right(3) : QString();
        return shaped(area, number);
    }
    if (!onlyPunctuation)
        return {};
    // Strict example: "1-217-555-0101" has eleven digits starting with 1, and dropping that 1
    // leaves the ten-digit case.
    if (digits.size() == 11 && digits.startsWith(u'1'))
        digits.remove(0, 1);
    if (digits.size() == 10)
        return shaped(digits.left(3), digits.mid(3));
    if (digits.size() == 7)
        return shaped(QString(), digits);
    return {};
}

} // namespace qf
