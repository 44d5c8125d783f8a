/*
 * Builds, as plain values, the search text and filter lists that decide which bills a finder
 * shows. The search half returns one SQL condition, while the other two functions return field and
 * expression pairs in which "NULO" asks for an empty column. Nothing is kept between calls.
 */
#include "treasury/BillFindRules.h"

#include "framework/forms/core/fwFindRules.h"
#include "platform/core/Currency.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

QString BillSearchCondition(const QString &text, const QStringList &columns)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The text is prepared for LIKE before blanks become "%", so those wildcards join a finished
    // pattern: "ana 12" ends as "%ana%12%".
    QString pattern = LikeTextOf(trimmed, LikePercent::Wildcard);
    pattern.replace(u' ', u'%');
    const QString literal = sql::quotedString(u'%' + pattern + u'%');
    QStringList conditions;
    for (const QString &column : columns)
        conditions << column + QStringLiteral(" LIKE ") + literal;
    // The amount goes in as the number read, never as the typed text.
    Currency amount;
    if (Currency::tryParse(trimmed, &amount))
        conditions << QStringLiteral("Efectos.ImportePdte = ") + amount.toString();
    // The parentheses hold the ORs together when the caller joins this to other conditions with
    // AND.
    return u'(' + conditions.join(QStringLiteral(" OR ")) + u')';
}

QList<BillFilter> BillOfferFilters(BillOffer offer, int side)
{
    QList<BillFilter> filters;
    switch (offer) {
    case BillOffer::Selection:
        // Any other side, such as -1, adds no Cartera filter, so both sides are offered.
        if (side == 0 || side == 1)
            filters << BillFilter {QStringLiteral("Cartera"), QString::number(side)};
        break;
    case BillOffer::Collections:
        filters << BillFilter {QStringLiteral("Cartera"), QStringLiteral("0")};
        break;
    case BillOffer::Payments:
        filters << BillFilter {QStringLiteral("Cartera"), QStringLiteral("1")};
        break;
    }
    // Neither remitted nor posted, in no remittance and not settled.
    filters << BillFilter {QStringLiteral("Estado"), QStringLiteral("<2")}
            << BillFilter {QStringLiteral("Remesa"), QStringLiteral("NULO")}
            << BillFilter {QStringLiteral("Cancelado"), QStringLiteral("0")};
    if (offer == BillOffer::Collections)
        filters << BillFilter {QStringLiteral("ImportePdte"), QStringLiteral("> 0")};
    return filters;
}

RemittanceBillConditions CollectionRemittanceConditions(int tipo, const QString &bankSuffix)
{
    RemittanceBillConditions conditions;
    QString mandate;
    if (tipo == 0 || tipo == 2 || tipo == 4 || tipo == 6)
        mandate = QStringLiteral("Directo");
    else if (tipo == 1 || tipo == 5)
        mandate = QStringLiteral("B2B");
    // A kind outside both groups, such as 3, returns two empty lists and its suffix is ignored.
    if (mandate.isEmpty())
        return conditions;
    conditions.shown << BillFilter {QStringLiteral("SEPA_TipoMandato"), mandate};
    const QString suffix = bankSuffix.trimmed();
    // Suffix "001" gives "001|NULO"; a blank one gives just "NULO".
    conditions.fixed << BillFilter {
        QStringLiteral("SEPA_Sufijo"), suffix.isEmpty() ? QStringLiteral("NULO") : suffix + QStringLiteral("|NULO")};
    return conditions;
}

} // namespace talvo
