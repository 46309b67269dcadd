#include "store/windows1252.h"

namespace qf {

namespace {

// 0x80 to 0x9F; 0 where Windows-1252 assigns nothing (the byte keeps its
// Latin-1 meaning, a C1 control).
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        const char16_t mapped = c >= 0x80 && c <= 0x9F ? windows1252High[c - 0x80] : 0;
        *out++ = QChar(mapped ? mapped : char16_t(c));
    }
    return s;
}

} // namespace qf
