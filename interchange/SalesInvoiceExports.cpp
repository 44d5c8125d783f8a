/*
 * Exports the journal entries of chosen sales invoices to a file by running the normal invoice
 * posting in a file mode. The window's options are first copied onto the posting object, which
 * then handles the invoices in the order given and holds the name of the file written.
 */
#include "interchange/SalesInvoiceExports.h"

#include "accounting/LedgerExport.h"
#include "sales/kvAsientoVentas.h"

namespace talvo::interchange {

using kvAsientoVentas::TModoExportacion;

QString EntryExportStates(bool repetirAsiento)
{
    return repetirAsiento ? QStringLiteral("3") : QStringLiteral("2|1");
}

void ConfigureEntryExport(kvAsientoVentas::TpuAsiento &posting, const TEntryExportOptions &options)
{
    // Any format other than 1 means LDG, and any series other than 1 means "A".
    posting.ModoExportacion = options.Formato == 1 ? TModoExportacion::FicheroA3 : TModoExportacion::FicheroLDG;
    posting.CarpetaExportacion = options.CarpetaDestino;
    posting.SerieAsiento = options.Serie == 1 ? QStringLiteral("B") : QStringLiteral("A");
    posting.EmpresaA3 = options.EmpresaDestino;
    posting.DigitosA3 = options.LongCuentaDestino;
    posting.RepetirAsiento = options.RepetirAsiento;
}

QString ExportInvoiceEntries(kvAsientoVentas::TpuAsiento &posting, const TEntryExportOptions &options,
    const QStringList &invoices, const std::function<void(const QString &text)> &onStatus)
{
    ConfigureEntryExport(posting, options);
    // Done once, ahead of the loop: emptying the file per invoice would lose the entries of the
    // earlier ones.
    if (posting.ModoExportacion == TModoExportacion::FicheroA3)
        CreateA3ExportFile(options.CarpetaDestino);
    for (const QString &numero : invoices) {
        if (onStatus)
            onStatus(QStringLiteral("Factura: ") + numero);
        posting.PostInvoice(numero);
    }
    return posting.FicheroExportacion;
}

} // namespace talvo::interchange
