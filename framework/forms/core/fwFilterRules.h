#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// Rules of filter nodes and the filter-symbol menu that need no screen.
namespace talvo {

class TfwQueryFilters;
class TfwFieldFilters;

// Presets handed over by the opening module: every filter's expression is
// emptied, then each preset sets the expression of the filter with its table
// and field (case ignored), adding that filter at the end when missing.
void ApplyPresetFilters(TfwQueryFilters &filters, const TfwFieldFilters &presets);

// One entry of the filter-symbol menu: its caption (Qt menu text, "&&"
// shows one ampersand) and the text it inserts; an empty caption is a
// separator. "Calendario... " and "Fecha" insert what they compute.
struct TfwFilterSymbol {
    QString caption;
    QString text;
};
const std::vector<TfwFilterSymbol> &FilterSymbolItems();
inline constexpr int FilterSymbolCalendarItem = 10;
inline constexpr int FilterSymbolDateItem = 11;

// The caption of the menu's "Fecha" entry for a node offering the periods:
// today's date, or the dates of the period the editor's text names.
QString FilterDateCaption(const QString &editText, const QDate &today);

// The rows of "Criterios en Filtros", four cells each, the header first.
const std::vector<QStringList> &FilterHelpRows();

} // namespace talvo
