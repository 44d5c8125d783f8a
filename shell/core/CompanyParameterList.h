#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <climits>

#include "platform/core/Currency.h"

// The text of the company parameters: its "name=value" lines and how each
// kind of value is written and read in them.
namespace talvo {

// The lines of a parameters text. Names compare without regard to case and
// the first line of a name counts; lines of unknown names and lines without
// "=" are kept in their place.
class TCompanyParameterList final {
public:
    TCompanyParameterList() = default;
    explicit TCompanyParameterList(const QString &text) { SetText(text); }

    // CR, LF and CR LF each end a line.
    void SetText(const QString &text);
    // Every line, the last included, ends with CR LF.
    QString Text() const;
    bool IsEmpty() const { return m_lines.isEmpty(); }
    qsizetype Count() const { return m_lines.size(); }
    const QStringList &Lines() const { return m_lines; }

    qsizetype IndexOfName(const QString &name) const;
    bool Contains(const QString &name) const { return IndexOfName(name) >= 0; }
    // The text after the first "=" of the name's first line; empty when missing.
    QString Value(const QString &name) const;
    // Replaces the name's first line or appends one; an empty value removes the line.
    void SetValue(const QString &name, const QString &value);

private:
    QStringList m_lines;
};

// Readers of stored values. Decimals use the program's decimal comma
// whatever the machine's locale says: the text is shared by every workstation.
// A whole number; anything else (blank, decimals, letters, out of range) gives the default.
int ParameterInteger(const QString &value, int defaultValue, int minimum = INT_MIN, int maximum = INT_MAX);
// "True"/"False" in any case or a number (non-zero is true); anything else gives the default.
bool ParameterBoolean(const QString &value, bool defaultValue);
// Digits and the first decimal comma count, every other character is dropped;
// a "-" at the start or the end makes it negative; unreadable gives 0.
Currency ParameterAmount(const QString &value);
double ParameterDecimal(const QString &value);
// A plain decimal number ("5,2"); anything else gives the default.
Currency ParameterPercentage(const QString &value, Currency defaultValue);
// A date as a user types it; unreadable text and the zero date give a null date.
QDate ParameterDate(const QString &value);
// The value, or the default when it is blank.
QString ParameterTextOr(const QString &value, const QString &defaultValue);

// Writers of the same forms.
QString BooleanParameterText(bool value);
QString AmountParameterText(Currency value);
QString DecimalParameterText(double value);
// "dd-mm-yyyy"; a null date is the zero date "30-12-1899".
QString DateParameterText(const QDate &value);

// The zero date, which the stored texts and the company row write for no date.
inline const QDate ParameterZeroDate {1899, 12, 30};

} // namespace talvo
