#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the bill finders, the bill selection and the bill wizards build
// without a screen: the simple search's condition and the fixed conditions
// that keep settled, remitted or posted bills out of a selection.
namespace talvo {

// The simple search over `columns` (SQL names, "Efectos.Nombre"): the
// trimmed text with every blank made "%", wrapped in "%", matched with LIKE
// as one literal (typed "[" and "_" match themselves), OR'ed together; a
// text that reads as an amount ("12,5" or "12.5") also finds the bills whose
// pending amount is that amount. Empty for a blank text.
QString BillSearchCondition(const QString &text, const QStringList &columns);

// A condition of the field-filter syntax on one column of Efectos.
struct BillFilter {
    QString field;
    QString expression;
};

// Which bills a selection may offer.
enum class BillOffer {
    Selection, // the journal entry's selection: pending, unremitted, either side
    Collections, // the collection remittances: receivables with something to collect
    Payments, // the payment remittances: payables, credit bills too
};

// The fixed conditions of an offer; `side` (0 receivables, 1 payables, -1
// both) only counts for the selection.
QList<BillFilter> BillOfferFilters(BillOffer offer, int side = -1);

// What a collection remittance of kind `tipo` asks of the bills it takes
// beyond the collections' own conditions. The core direct debits (kinds 0,
// 2, 4, 6) take mandates "Directo", the business ones (1, 5) "B2B": the
// mandate is shown to the user as a filter; with a mandate, the bank's SEPA
// suffix (that suffix or none) is a fixed condition the user never reads.
struct RemittanceBillConditions {
    QList<BillFilter> shown;
    QList<BillFilter> fixed;
};
RemittanceBillConditions CollectionRemittanceConditions(int tipo, const QString &bankSuffix);

} // namespace talvo
