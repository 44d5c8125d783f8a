#pragma once

#include <QString>

#include "platform/core/Currency.h"

// The fixed-width field forms of the informative declaration files (models
// 347 and 349): records of 500 characters, one a line.
namespace talvo::modelfile {

constexpr int kRecordLength = 500;

// Cut to the width or padded with blanks on the right.
QString Text(const QString &value, int width);
// NormalizeTaxText, then as Text.
QString Name(const QString &value, int width);
// Zeros on the left; longer numbers are not cut.
QString Number(qint64 value, int width);
// A text read as a whole number; one that is no number counts as 0.
QString NumberOfText(const QString &text, int width);
// The absolute value in cents, rounded, as Number.
QString Amount(const Currency &value, int width);
// "N" below zero, else a blank.
QString Sign(const Currency &value);
QString Blanks(int width);

// What the windows say once a declaration file is written.
QString FileGeneratedText();

// Grows a "|"-joined list: a value already in it (compared exactly) is not
// added again; otherwise "|" and the value are appended, so the first value
// also starts with a bar.
void AddToList(QString &list, const QString &value);

} // namespace talvo::modelfile
