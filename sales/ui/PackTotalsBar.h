#pragma once

#include <QStringList>

class QStatusBar;

// The totals bar of the packing lists: one panel of 120 per unit of
// measure, then the grand total in a right-aligned panel of 150 that takes
// the rest of the bar.
namespace talvo::sales {

class TTotalEnbalaje;

void ShowPackTotals(QStatusBar *bar, const TTotalEnbalaje &totals, int trailingBlanks);
// A pack count as the company shows quantities.
QString FormatPacks(double packs);

} // namespace talvo::sales
