#pragma once

#include <QRect>
#include <QString>

// Start-up settings, the program and the system it runs on; reached through fwUtils.h.
namespace talvo {

// The program-wide number and date settings (dates as 16-12-2026, two-digit
// years from 20 years back) and the program's temporary folder.
void InitFrameworkSettings();
// Decimals a currency or decimal field's annex takes when it is made, and
// so the decimals its amount always shows: 2 until a company is opened,
// then the decimals of the company's currency (out of 0..4: 2).
int DefaultCurrencyDecimals();
void SetDefaultCurrencyDecimals(int decimals);

// "major.minor.release Build: build" of the program's version.
QString ProgramVersionText();
QString NewGuidText(bool strip);
bool IsRemoteSession();
// A window's bounds as "left top width height" and back (a window applies it).
QString FormBoundsText(const QRect &bounds);
QRect FormBoundsFromText(const QString &text);
// Applies such a text to a window (any type with setGeometry, as QWidget).
template<class Form> void SetFormBoundsText(const QString &text, Form *form)
{
    form->setGeometry(FormBoundsFromText(text));
}

} // namespace talvo
