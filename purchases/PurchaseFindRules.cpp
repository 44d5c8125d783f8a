/*
 * Builds the SQL fragments for finding purchase documents and suppliers: table name, FROM text and
 * search condition. Nothing is executed here. The document conditions qualify their columns with
 * the name from PurchaseFinderTable, so a condition fits the FROM text of the same kind. Both
 * search functions return an empty string for a blank text, and a caller must then leave the
 * condition out.
 */
#include "purchases/PurchaseFindRules.h"

#include <QList>

#include "framework/forms/core/fwFindRules.h"

namespace talvo::purchases {

QString PurchaseFinderTable(TPurchaseFinderKind kind)
{
    switch (kind) {
    case TPurchaseFinderKind::Quote:
    case TPurchaseFinderKind::Order:
        return QStringLiteral("DocumentosComprasCab");
    case TPurchaseFinderKind::DeliveryNote:
        return QStringLiteral("AlbaranesComprasCab");
    case TPurchaseFinderKind::Invoice:
        // Invoices leave the switch and use the return after it, which also gives a result for a
        // value outside the enum.
        break;
    }
    return QStringLiteral("FacturasCompras");
}

int PurchaseFinderDocumentKind(TPurchaseFinderKind kind)
{
    return kind == TPurchaseFinderKind::Quote ? 1 : kind == TPurchaseFinderKind::Order ? 2 : 0;
}

QString PurchaseFinderFrom(TPurchaseFinderKind kind, int company)
{
    // The company is a number, never user text.
    const QString empresa = QString::number(company);
    switch (kind) {
    case TPurchaseFinderKind::Quote:
    case TPurchaseFinderKind::Order:
        // Totals are summed per document before the join, so a header with several VAT rows still
        // gives one result row. TipoDoc takes part in the grouping and the join because quotes and
        // orders share these tables and may carry the same number. Both kinds get this same text,
        // so it takes PurchaseFinderDocumentKind to tell them apart.
        return QStringLiteral("DocumentosComprasCab LEFT JOIN (   SELECT Empresa, Numero, TipoDoc, "
                              "SumaImportes=Sum(Importe),           Lineas=SUM(NumMovi) FROM "
                              "VistaDocumentosComprasTotales WITH (NOEXPAND) WHERE Empresa = ")
            + empresa
            + QStringLiteral(" GROUP BY Empresa, Numero, TipoDoc) AS TOTALES ON (DocumentosComprasCab.Empresa = "
                             "TOTALES.Empresa AND DocumentosComprasCab.Numero = TOTALES.Numero AND "
                             "DocumentosComprasCab.TipoDoc = TOTALES.TipoDoc)");
    case TPurchaseFinderKind::DeliveryNote:
        return QStringLiteral("AlbaranesComprasCab LEFT JOIN (   SELECT Empresa, Numero, SumaImportes=Sum(Importe),  "
                              "        Lineas=SUM(NumMovi) FROM VistaAlbaranesComprasTotales WITH (NOEXPAND) WHERE "
                              "Empresa = ")
            + empresa
            + QStringLiteral(" GROUP BY Empresa, Numero) AS TOTALES ON (AlbaranesComprasCab.Empresa = "
                             "TOTALES.Empresa) AND  (AlbaranesComprasCab.Numero = TOTALES.Numero)");
    case TPurchaseFinderKind::Invoice:
        break;
    }
    return PurchaseFinderTable(kind);
}

QString PurchaseSimpleSearchCondition(TPurchaseFinderKind kind, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString table = PurchaseFinderTable(kind) + u'.';
    if (kind == TPurchaseFinderKind::Invoice) {
        // Typing 1234 looks for the invoices of supplier 1234, not for an invoice numbered 1234.
        if (DigitsOnly(trimmed))
            return EqualsDigitsCondition(table + QStringLiteral("Proveedor"), trimmed);
        return SimpleSearchCondition(
            {{table + QStringLiteral("Numero"), false}, {table + QStringLiteral("Nombre"), false}}, trimmed);
    }
    // The flag is false for columns compared with LIKE and true for the one compared for equality.
    // For an order, "45" searches Numero, ComNombre and ComProveedor, while "45a" searches the
    // first two.
    QList<TfwSearchColumn> columns {
        {table + QStringLiteral("Numero"), false}, {table + QStringLiteral("ComNombre"), false}};
    if (kind == TPurchaseFinderKind::DeliveryNote)
        columns.append({table + QStringLiteral("ProvAlbaran"), false});
    // Only a text of digits alone is also a supplier code.
    if (DigitsOnly(trimmed))
        columns.append({table + QStringLiteral("ComProveedor"), true});
    return SimpleSearchCondition(columns, trimmed);
}

QString SupplierSearchCondition(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The code is a number: its text is what the pattern matches.
    QList<TfwSearchColumn> columns {{QStringLiteral("CAST(Proveedores.Codigo AS VARCHAR(12))"), false}};
    for (const char *f : {"Nombre", "NombreFiscal", "Poblacion", "Responsable", "Alias"})
        columns << TfwSearchColumn {QStringLiteral("Proveedores.") + QLatin1String(f), false};
    // The length is taken after trimming: 6 characters search six columns, 7 characters search
    // ten.
    if (trimmed.size() > 6)
        for (const char *f : {"NIF", "Telefono1", "Telefono2", "Telefono3"})
            columns << TfwSearchColumn {QStringLiteral("Proveedores.") + QLatin1String(f), false};
    // The outer brackets keep the alternatives together as one term when the caller joins them to
    // other conditions with AND.
    return u'(' + SimpleSearchCondition(columns, trimmed, true) + u')';
}

} // namespace talvo::purchases
