/*
 * Splits the settings text at each "\" into at most twelve fields and reads each one into a
 * default-built CompanionSettings only when it passes a check. Writing goes the other way, putting
 * a "\" after every field. Number fields must pass hasNumber before the lenient leadingInt or
 * leadingNumber reads them, so a field with no digit keeps its initial value instead of becoming
 * 0. The ColourValue helpers pack and unpack the 0x00BBGGRR layout that readColour clamps to.
 */
#include "CompanionSettings.h"

#include "Numbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Whether the lenient reader finds a number at the start of the field, so
// that 0 is a value written there and not the reading of garbage.
bool hasNumber(const QString& field) {
    // Skips leading blanks, then one sign, then one '.'. So " -.5" counts as a number, while "-",
    // "." or "abc" do not.
    qsizetype i = 0;
    while (i < field.size() && (field[i] == QLatin1Char(' ') || field[i] == QLatin1Char('\t') ||
                                field[i] == QLatin1Char('\r') || field[i] == QLatin1Char('\n')))
        ++i;
    if (i < field.size() && (field[i] == QLatin1Char('-') || field[i] == QLatin1Char('+'))) ++i;
    if (i < field.size() && field[i] == QLatin1Char('.')) ++i;
    return i < field.size() && field[i] >= QLatin1Char('0') && field[i] <= QLatin1Char('9');
}

// Names come from lesson lists and the book chooser: no control characters,
// and nothing the GBK decoder could not read.
bool isReadableText(const QString& field) {
    if (field.isEmpty()) return false;
    for (QChar c : field)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return false;
    return true;
}

// A negative number reads as 0; for example, "-3" gives max(0, -3) = 0.
void readInt(const QString& field, int& value) {
    if (hasNumber(field)) value = std::max(0, leadingInt(field));
}

void readFlag(const QString& field, bool& value) {
    // Only a leading 1 is true; "0", "2" or "10" all read as false.
    if (hasNumber(field)) value = leadingInt(field) == 1;
}

void readNumberText(const QString& field, QString& value) {
    if (hasNumber(field)) value = field;
}

void readText(const QString& field, QString& value) {
    if (isReadableText(field)) value = field;
}

void readColour(const QString& field, quint32& value) {
    if (!hasNumber(field)) return;
    const double v = leadingNumber(field);
    // A fraction is floored and the result capped at kMaxColour, while zero or below reads as 0.
    // For example, "16777216.7" floors to 16777216 and is capped to 16777215.
    value = v > 0 ? quint32(std::min<double>(std::floor(v), CompanionSettings::kMaxColour)) : 0;
}

QString withoutBackslash(QString text) {
    return text.remove(QLatin1Char('\\'));
}

} // namespace

CompanionSettings CompanionSettings::parse(const QString& text, int* fieldsFound) {
    QStringList fields;
    qsizetype from = 0;
    // Only text ending in a "\" makes a field. Text after the last "\" and anything past the
    // twelfth separator is ignored.
    while (fields.size() < kFieldCount) {
        const qsizetype slash = text.indexOf(QLatin1Char('\\'), from);
        if (slash < 0) break;
        fields << text.mid(from, slash - from);
        from = slash + 1;
    }
    // Counts only the complete fields found, before the padding below.
    if (fieldsFound) *fieldsFound = int(fields.size());
    // Empty padding fails every check, so fields missing from a short file keep their initial
    // values.
    while (fields.size() < kFieldCount)
        fields << QString();

    CompanionSettings s;
    readInt(fields[0], s.currentLesson);
    readFlag(fields[1], s.showEnglish);
    readFlag(fields[2], s.showChinese);
    readNumberText(fields[3], s.readTimesStudy);
    readNumberText(fields[4], s.pauseSecsStudy);
    readNumberText(fields[5], s.readTimesBrowse);
    readNumberText(fields[6], s.pauseSecsBrowse);
    readText(fields[7], s.endLesson);
    readInt(fields[8], s.hn);
    readText(fields[9], s.book);
    readColour(fields[10], s.background);
    readColour(fields[11], s.textColour);
    return s;
}

QString CompanionSettings::toText() const {
    const QStringList fields = {
        QString::number(std::max(0, currentLesson)),
        showEnglish ? QStringLiteral("1") : QStringLiteral("0"),
        showChinese ? QStringLiteral("1") : QStringLiteral("0"),
        withoutBackslash(readTimesStudy),
        withoutBackslash(pauseSecsStudy),
        withoutBackslash(readTimesBrowse),
        withoutBackslash(pauseSecsBrowse),
        withoutBackslash(endLesson),
        QString::number(std::max(0, hn)),
        withoutBackslash(book),
        QString::number(std::min(background, kMaxColour)),
        QString::number(std::min(textColour, kMaxColour)),
    };
    QString text;
    for (const QString& f : fields)
        text += f + QLatin1Char('\\');
    return text;
}

namespace ColourValue {
quint32 fromRgb(int red, int green, int blue) {
    // Red sits in the low byte. For example, fromRgb(128, 128, 192) = 128 + 128·256 + 192·65536 =
    // 12615808, which is kLavender.
    return quint32(red & 0xFF) | quint32(green & 0xFF) << 8 | quint32(blue & 0xFF) << 16;
}
int red(quint32 value) {
    return int(value & 0xFF);
}
int green(quint32 value) {
    return int(value >> 8 & 0xFF);
}
int blue(quint32 value) {
    return int(value >> 16 & 0xFF);
}
} // namespace ColourValue
