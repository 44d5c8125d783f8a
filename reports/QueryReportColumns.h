#pragma once

#include <QString>

#include "framework/data/fwFilterParser.h"

// Columns a listing declares that the server computes.
namespace talvo::reports {

class TfwQueryLineReport;
class TfwQueryReportCol;

// A column the server computes, declared as a select column and as a
// calculated column of the listing (money columns right-aligned with two
// decimals).
TfwQueryReportCol *AddServerColumn(TfwQueryLineReport &report, const QString &name, const QString &expression,
    const QString &caption, FilterFieldType type);

// The calculated column in the listing's default view, with its title.
TfwQueryReportCol *AddDesignColumn(TfwQueryLineReport &report, const QString &name, const QString &caption);

} // namespace talvo::reports
