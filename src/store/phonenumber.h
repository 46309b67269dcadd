#pragma once
// The stored form of a phone number: what the phone boxes keep and what an
// import file's phone column is turned into. The area code in parentheses,
// three digits, a hyphen and four digits, "(217)555-0101"; blanks where the
// area code was left out, "(   )555-0101".

#include <QString>

namespace qf {

enum class PhoneReading {
    // Only a phone number: seven or ten digits (eleven with a leading 1),
    // written with blanks, parentheses, hyphens, points, slashes or a plus.
    Strict,
    // Any text with digits, as a phone box shows a value written elsewhere:
    // a text in the stored shape (its places holding digits or blanks, as a
    // box left half typed keeps it) as it is, otherwise the last seven
    // digits are the number and up to three before them the area code.
    Lenient,
};

// The stored form of text. Empty when the text holds no digit, or, read
// strictly, is no phone number.
QString storedPhoneNumber(const QString& text, PhoneReading reading = PhoneReading::Strict);

} // namespace qf
