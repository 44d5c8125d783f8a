#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

#include "framework/data/fwFilterParser.h"
#include "platform/core/Currency.h"

// What the sales analyses share: the conditions they write from the option
// texts, the key the history windows are opened with, and one money sum per
// summary level for the figures their percentages are computed from.
//
// Every analysis reads the company's sales delivery notes whatever their
// state, amounts in the company's currency (line amount x the note's rate).
namespace talvo {

class TfwInputFields;
class TfwQueryCol;
class TfwQueryCols;
class TfwQueryMaker;
class TfwQueryFilters;

namespace customers {

// The tables every analysis names.
inline const QString kSalesNotes = QStringLiteral("AlbaranesVentasCab");
inline const QString kSalesNoteLines = QStringLiteral("AlbaranesVentasLin");

// " AND (" + condition + ")" of `text` parsed as a filter on `column` (a
// qualified name written as it is); nothing for a blank text. A text the
// parser refuses stops with its error text (EStop).
QString SalesFilterCondition(TfwFieldFilterParser &parser, const QString &text, const QString &column,
    FilterFieldType type, const QString &enumList = QString());

// An option's value as text, trimmed; empty when the option is missing.
QString SalesOptionText(const TfwInputFields &options, const QString &name);
bool SalesOptionOn(const TfwInputFields &options, const QString &name);

// The expression of the report's filter on (table, field), empty when it has
// none (the user's typed text).
QString SalesReportFilterText(const TfwQueryFilters &filters, const QString &table, const QString &field);

// Users without the restricted-area right never see restricted products.
// Products without the flag, and lines whose product row is missing, stay.
void AddRestrictedProductsFilter(TfwQueryMaker *maker);

// The key a sales history window ("TkvVE002H", "TkvPR002V") is opened with:
// its public texts by name and the field filters it adds before it shows.
struct TSalesHistoryKey {
    QString Cliente;
    QString Periodo;
    QString Producto;
    QString Documento;
    QString Proyecto;
    // (table, field, expression).
    QList<QStringList> FieldFilters;

    QVariant ToVariant() const;
    // A map as ToVariant writes it, or a bare code: the customer's for the
    // customer history, the product's for the product history.
    static TSalesHistoryKey FromVariant(const QVariant &key, bool productFirst);
};

// The code a clicked key stands for: its `index`-th value when it is a list.
QString SalesKeyText(const QVariant &key, int index = 0);

// The statistics table of sales per key and period: one aggregate select of
// the delivery-note lines per period, labelled 'ACT' (current) and 'ANT'
// (comparison), joined by UNION and folded by key, each figure summed for
// 'ACT' under its own name and for 'ANT' under its name and "_B".
struct TSalesStatistic {
    QString name; // CAL_...
    QString innerExpression; // SQL of the period select, without its name
};
struct TSalesStatisticsSpec {
    // The period select's leading columns, in order (qualified), and its
    // GROUP BY list.
    QStringList keyColumns;
    QString innerGroupBy;
    // The folding select's keys ("VenCliente", "Empresa, Producto").
    QString outerKeys;
    QList<TSalesStatistic> statistics;
    // Written after the 'ACT' and 'ANT' sums of the folding select (the
    // selector's last-sale date).
    QString extraInner;
    QString extraOuter;
    // Two blanks after PERIODO in the statistics by customer and product.
    QString caseWord = QStringLiteral("CASE PERIODO WHEN");
    bool withComparison = true; // the "_B" sums exist
};
// `conditionsA` and `conditionsB` are the " AND (...)" parts after the
// company of each period; the 'ANT' select only when `comparing`.
QString SalesStatisticsText(const TSalesStatisticsSpec &spec, int company, const QString &conditionsA, bool comparing,
    const QString &conditionsB);

// The statistics table's figures a view may show as they are: columns of
// "#ESTAD_A" by name and display label, numbers summed at the totals.
struct TSalesStatisticColumn {
    QString name; // CAL_...
    QString label;
};
void OfferStatisticColumns(TfwQueryCols &columns, const QList<TSalesStatisticColumn> &offered);
// The statement's column of the figure `name` of "#ESTAD_A": the one a view
// already selects under that name, else a new one.
TfwQueryCol *StatisticQueryColumn(TfwQueryMaker &maker, const QString &name);

// One sum for the detail line (0) and one per summary level (1 to 5), as the
// line engine numbers them.
class TSalesLevelSums {
public:
    void Add(const Currency &value)
    {
        for (Currency &t : m_sums)
            t += value;
    }
    Currency At(int level) const { return level >= 0 && level < 6 ? m_sums[size_t(level)] : Currency(); }
    void Reset(int level)
    {
        if (level >= 0 && level < 6)
            m_sums[size_t(level)] = Currency();
    }
    void Clear() { m_sums.fill(Currency()); }

private:
    std::array<Currency, 6> m_sums {};
};

} // namespace customers
} // namespace talvo
