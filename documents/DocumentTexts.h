#pragma once

#include <QString>
#include <QStringList>

// The texts every document shows alike.
namespace talvo::documents {

// Series 1..26 are shown "A".."Z"; any other value as its number.
QString SeriesText(int series);
// The items of a series field: 0 blank, 1..26 "A".."Z".
QStringList SeriesItems();

} // namespace talvo::documents
