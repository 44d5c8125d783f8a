/*
 * Sets up two purchase journals over one shared base. The base registers the invoices as source
 * and key, the filters and the totals-only option, and opens the invoice card from a line; each
 * journal then adds its columns in its constructor, with amounts worked out by SQL expressions.
 * The VAT journal also joins a second table in DoSetupQuery. Because the base constructor runs
 * first, the invoices are already registered when a journal adds its own source and columns.
 */
#include "purchases/kvPV420.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/dmFacturasCompras.h"
#include "reports/QueryReportColumns.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

const QString kJournalInvoices = QStringLiteral("FacturasCompras");
const QString kJournalVat = QStringLiteral("FacturasComprasIVA");
const QString kJournalSoloTotales = QStringLiteral("SoloTotales");

// In SQL a sum with one NULL in it is NULL, so a single empty amount would blank the whole total.
// COALESCE makes it count as 0: 100 plus an empty VAT amount gives 100.
QString amount(const char *column)
{
    return QStringLiteral("COALESCE(FacturasCompras.%1, 0)").arg(QLatin1String(column));
}

} // namespace

TqrPurchaseJournal::TqrPurchaseJournal(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Facturas = TfwDataComponent::Create<TdcFacturasCompras>(this, kJournalInvoices, connection, context);
    GetSources().Add(Facturas);
    GetKeyCols().Add(kJournalInvoices, QStringLiteral("Numero"));
    for (const char *f : {"FechaFra", "Numero", "Serie", "Proveedor", "Estado"})
        Filters()->Add(kJournalInvoices, QLatin1String(f));
    Options()->Add(QStringLiteral("Solo Totales"), kJournalSoloTotales, TfwInputField::vtBoolean)->SetValue(false);
}

// The amount is registered twice under one name: as a server column that carries the expression
// and format, and as a design column that shows it and is totalled.
void TqrPurchaseJournal::addAmount(const char *name, const QString &expression, const QString &caption)
{
    reports::TfwQueryReportCol *col
        = reports::AddServerColumn(*this, QLatin1String(name), expression, caption, FilterFieldType::BCD);
    col->Format = CompanySettings(*Maker())->FmtMoneda;
    reports::AddDesignColumn(*this, QLatin1String(name), caption)->Total = true;
}

// Reads as false when the option is not there.
bool TqrPurchaseJournal::SoloTotales() const
{
    const TfwInputField *option = Options()->FindField(kJournalSoloTotales);
    return option && option->GetValue().toBool();
}

void TqrPurchaseJournal::SetSoloTotales(bool value)
{
    Options()->FindField(kJournalSoloTotales)->SetValue(value);
}

void TqrPurchaseJournal::DoAfterConfigure()
{
    SetTotalsOnly(SoloTotales());
}

void TqrPurchaseJournal::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A total line has no invoice number, so there is nothing to open.
    const QVariant numero = FirstKeyValue(key);
    if (numero.toString().isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvPV402"), numero);
}

TqrDiarioFacturacion::TqrDiarioFacturacion(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPurchaseJournal(connection, context, owner)
{
    DesignTitle << QStringLiteral("Diario de Facturación Compras");
    for (const char *f : {"FechaFra", "Numero", "FraProveedor", "Proveedor", "Nombre", "ImporteNeto", "ImporteIVA"})
        DesignColumns()->Add(QLatin1String(f), kJournalInvoices);
    // The invoice's own total deducts the withholding; this one does not.
    const QString total = amount("ImporteNeto") + QStringLiteral(" + ") + amount("ImporteIVA") + QStringLiteral(" - ")
        + amount("ImporteFinan") + QStringLiteral(" + ") + amount("ImporteSuplidos");
    // An invoice without a rate gets 0, so its local-currency columns show 0.
    const QString rate = amount("Cotizacion");
    addAmount(
        "_ImporteNetoDL", amount("ImporteNeto") + QStringLiteral(" * ") + rate, QStringLiteral("Importe Neto (DL)"));
    addAmount("_TotalFra", total, QStringLiteral("Total Fra."));
    // The brackets make the rate apply to the whole total. With net 100, VAT 21, Finan 2, Suplidos
    // 5 and rate 2, the total is 124 and the result 248; without them only the last amount would
    // be doubled, giving 129. The result is rounded to the company's decimals.
    addAmount("_TotalFraDL",
        QStringLiteral("ROUND((%1) * %2, %3)").arg(total, rate).arg(int(CompanySettings(*Maker())->Decimales)),
        QStringLiteral("Total Fra. (DL)"));
}

TqrDiarioIVA::TqrDiarioIVA(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : TqrPurchaseJournal(connection, context, owner)
{
    DesignTitle << QStringLiteral("Diario de IVA");
    IVA = TfwDataComponent::Create<TdcFacturasComprasIVA>(this, kJournalVat, connection, context);
    IVA->Caption = QStringLiteral("IVA");
    GetSources().Add(IVA);
    for (const char *f : {"FechaFra", "Numero", "FraProveedor", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), kJournalInvoices);
    for (const char *f : {"Tipo", "Base", "PorcIVA", "CuotaIVA", "PorcRE", "CuotaRE"})
        DesignColumns()->Add(QLatin1String(f), kJournalVat);
    addAmount("_Total",
        QStringLiteral("COALESCE(FacturasComprasIVA.Base, 0) + COALESCE(FacturasComprasIVA.CuotaIVA, 0)"
                       " + COALESCE(FacturasComprasIVA.CuotaRE, 0)"),
        QStringLiteral("Total"));
}

void TqrDiarioIVA::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps an invoice that has no VAT rows: it appears once, with a _Total of 0.
    // The key is still the invoice number, so all VAT lines of an invoice open the same card.
    maker->Joins().Add(kJournalInvoices, QStringLiteral("Numero"), kJournalVat, QStringLiteral("Numero"), jtLeft);
    // Only fills in an order when the view has none; a chosen order is left alone.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kJournalInvoices, QStringLiteral("Numero"));
        maker->Order().Add(kJournalVat, QStringLiteral("Tipo"));
    }
}

} // namespace talvo::purchases
