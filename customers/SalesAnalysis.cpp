/*
 * Builds the SQL text, filters and keys behind the sales statistics; no query is run here. Typed
 * filters become " AND (...)" conditions, the form SalesStatisticsText expects for each period.
 * That function nests one grouped select per period, labelled ACT or ANT, in an outer select that
 * spreads the labels into columns. Separate helpers offer figures from #ESTAD_A to a query maker,
 * and TSalesHistoryKey carries a row's codes and field filters through a single QVariant.
 */
#include "customers/SalesAnalysis.h"

#include <QVariantMap>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"

namespace talvo::customers {

QString SalesFilterCondition(TfwFieldFilterParser &parser, const QString &text, const QString &column,
    FilterFieldType type, const QString &enumList)
{
    if (text.trimmed().isEmpty())
        return QString();
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(text.trimmed(), column, type, enumList))
        RaiseStop(parser.ErrorText());
    if (parser.SQLText().trimmed().isEmpty())
        return QString();
    // The leading " AND " lets the result follow another test directly, and the brackets keep an
    // OR inside it from widening the whole WHERE.
    return QStringLiteral(" AND (") + parser.SQLText() + u')';
}

QString SalesOptionText(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    // An option that does not exist reads the same as a blank one; SalesOptionOn likewise takes it
    // as off.
    return f ? f->GetAsString().trimmed() : QString();
}

bool SalesOptionOn(const TfwInputFields &options, const QString &name)
{
    const TfwInputField *f = options.FindField(name);
    return f && f->GetValue().toBool();
}

QString SalesReportFilterText(const TfwQueryFilters &filters, const QString &table, const QString &field)
{
    // The first match with a non-blank expression wins: a blank one is passed over and the search
    // goes on.
    for (const auto &f : filters)
        if (!f->Raw && f->TableName.compare(table, Qt::CaseInsensitive) == 0
            && f->FieldName.compare(field, Qt::CaseInsensitive) == 0 && !f->Expression.trimmed().isEmpty())
            return f->Expression.trimmed();
    return QString();
}

void AddRestrictedProductsFilter(TfwQueryMaker *maker)
{
    // "<> 1" alone would also drop the rows where the flag is NULL.
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    // Raw also hides this filter from SalesReportFilterText, which skips such entries.
    f->Raw = true;
    f->Expression = QStringLiteral("(Productos.AccesoRestringido IS NULL OR Productos.AccesoRestringido <> 1)");
}

QVariant TSalesHistoryKey::ToVariant() const
{
    QVariantList filters;
    for (const QStringList &f : FieldFilters)
        filters << QVariant(f);
    return QVariantMap {{QStringLiteral("Cliente"), Cliente}, {QStringLiteral("Periodo"), Periodo},
        {QStringLiteral("Producto"), Producto}, {QStringLiteral("Documento"), Documento},
        {QStringLiteral("Proyecto"), Proyecto}, {QStringLiteral("FieldFilters"), filters}};
}

// Reads back what ToVariant packed, or a plain key. Plain "120" fills Producto when productFirst
// is set and Cliente otherwise, leaving the rest empty.
TSalesHistoryKey TSalesHistoryKey::FromVariant(const QVariant &key, bool productFirst)
{
    TSalesHistoryKey k;
    if (key.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = key.toMap();
        k.Cliente = m.value(QStringLiteral("Cliente")).toString();
        k.Periodo = m.value(QStringLiteral("Periodo")).toString();
        k.Producto = m.value(QStringLiteral("Producto")).toString();
        k.Documento = m.value(QStringLiteral("Documento")).toString();
        k.Proyecto = m.value(QStringLiteral("Proyecto")).toString();
        for (const QVariant &f : m.value(QStringLiteral("FieldFilters")).toList()) {
            const QStringList parts = f.toStringList();
            // A filter is kept only with exactly three parts; others are dropped silently.
            if (parts.size() == 3)
                k.FieldFilters << parts;
        }
        return k;
    }
    const QString code = SalesKeyText(key);
    (productFirst ? k.Producto : k.Cliente) = code;
    return k;
}

namespace {

// The conditions are glued straight after the company number, so they must be empty or start with
// a blank and AND. The spec needs at least one statistic, because the line before the figures ends
// in a comma.
QString periodSelect(const TSalesStatisticsSpec &spec, const char *label, int company, const QString &conditions)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral(" SELECT ") + spec.keyColumns.join(QStringLiteral(", ")) + u',' + crlf;
    text += QStringLiteral(" PERIODO = '") + QLatin1String(label) + QStringLiteral("',") + crlf;
    if (!spec.extraInner.isEmpty())
        text += u' ' + spec.extraInner + u',' + crlf;
    for (int i = 0; i < spec.statistics.size(); ++i) {
        const TSalesStatistic &s = spec.statistics.at(i);
        text += u' ' + s.innerExpression + QStringLiteral(" as ") + s.name
            + (i + 1 < spec.statistics.size() ? QStringLiteral(", ") : QString()) + crlf;
    }
    text += QStringLiteral(" FROM AlbaranesVentasCab JOIN AlbaranesVentasLin ON (AlbaranesVentasCab.Empresa = "
                           "AlbaranesVentasLin.Empresa) AND (AlbaranesVentasCab.Numero = AlbaranesVentasLin.Numero)")
        + crlf;
    text += QStringLiteral(" WHERE AlbaranesVentasCab.Empresa = ") + QString::number(company) + conditions + crlf;
    text += QStringLiteral(" GROUP BY ") + spec.innerGroupBy + crlf;
    return text;
}

} // namespace

QString SalesStatisticsText(const TSalesStatisticsSpec &spec, int company, const QString &conditionsA, bool comparing,
    const QString &conditionsB)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList sums;
    for (const TSalesStatistic &s : spec.statistics) {
        // caseWord must hold everything before the compared value: "CASE PERIODO WHEN" and a
        // figure X give SUM(CASE PERIODO WHEN 'ACT' THEN X ELSE 0 END) AS X.
        sums << QStringLiteral(" SUM(") + spec.caseWord + QStringLiteral(" 'ACT' THEN ") + s.name
                + QStringLiteral(" ELSE 0 END) AS ") + s.name;
        // withComparison decides whether the _B columns exist, comparing whether ANT rows are
        // read. With the first alone, X_B is present and sums to 0, so the result keeps its
        // columns.
        if (spec.withComparison)
            sums << QStringLiteral(" SUM(") + spec.caseWord + QStringLiteral(" 'ANT' THEN ") + s.name
                    + QStringLiteral(" ELSE 0 END) AS ") + s.name + QStringLiteral("_B");
    }
    if (!spec.extraOuter.isEmpty())
        sums << u' ' + spec.extraOuter;
    QString text = QStringLiteral("      SELECT ") + spec.outerKeys + u',' + crlf;
    text += sums.join(u',' + crlf) + crlf;
    text += QStringLiteral("      FROM (") + crlf;
    text += periodSelect(spec, "ACT", company, conditionsA);
    // UNION removes equal rows, but the differing PERIODO label keeps a row of one period from
    // merging with the same figures of the other.
    if (comparing) {
        text += QStringLiteral("      UNION") + crlf;
        text += periodSelect(spec, "ANT", company, conditionsB);
    }
    text += QStringLiteral("            ) AS ESTADISTICA") + crlf;
    text += QStringLiteral("      GROUP BY ") + spec.outerKeys + crlf;
    return text;
}

// For the list ("7", "A"), index 1 gives "A" and index 2 an empty text. A single value counts as
// index 0 only.
QString SalesKeyText(const QVariant &key, int index)
{
    if (key.typeId() == QMetaType::QVariantList || key.typeId() == QMetaType::QStringList)
        return key.toList().value(index).toString().trimmed();
    if (index != 0 || !key.isValid() || key.isNull())
        return QString();
    return key.toString().trimmed();
}

void OfferStatisticColumns(TfwQueryCols &columns, const QList<TSalesStatisticColumn> &offered)
{
    const QString table = QStringLiteral("#ESTAD_A");
    // A figure X gets the expression #ESTAD_A.X; its table is then set on the returned column,
    // since AddExpression receives it only within the expression.
    for (const TSalesStatisticColumn &c : offered)
        columns.AddExpression(c.name, table + u'.' + c.name, c.label, FilterFieldType::BCD)->TableName = table;
}

TfwQueryCol *StatisticQueryColumn(TfwQueryMaker &maker, const QString &name)
{
    // A view's column of the figure is its expression under the same name;
    // a second one would repeat the name in the result.
    if (TfwQueryCol *selected = maker.Cols().Find(QString(), name))
        return selected;
    return maker.Cols().Add(QStringLiteral("#ESTAD_A"), name);
}

} // namespace talvo::customers
