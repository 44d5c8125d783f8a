#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The sales-invoice exports of the sales menu: the journal entries of the
// selected invoices written to another accounting program's interchange
// file by the invoice posting (TpuAsiento), and what the Factura-e export
// lists.
namespace talvo::kvAsientoVentas {
class TpuAsiento;
} // namespace talvo::kvAsientoVentas

namespace talvo::interchange {

// The choices of the journal-entry export window.
struct TEntryExportOptions {
    bool RepetirAsiento = false;
    int Serie = 0; // 0 "A", 1 "B"
    int Formato = 0; // 0 "LDG 6.x", 1 "A3"
    QString EmpresaDestino {};
    int LongCuentaDestino = 0;
    QString CarpetaDestino {};
};

// The invoice states the export lists: "3" repeating, else "2|1".
QString EntryExportStates(bool repetirAsiento);
// What the Factura-e export lists: invoices out of edition and of kind 2.
inline const QString kFacturaeStates = QStringLiteral(">=1");
inline const QString kFacturaeKind = QStringLiteral("2");

// Sets the posting's file mode, folder, series, destination company and
// digits, and its repeat switch.
void ConfigureEntryExport(kvAsientoVentas::TpuAsiento &posting, const TEntryExportOptions &options);

// Configures the posting, empties the A3 file first (for that format) and
// exports the invoices one by one (each stays exported when a later one
// fails, which raises its refusal). `onStatus` gets "Factura: " + number
// before each. The file the entries went to.
QString ExportInvoiceEntries(kvAsientoVentas::TpuAsiento &posting, const TEntryExportOptions &options,
    const QStringList &invoices, const std::function<void(const QString &text)> &onStatus = {});

} // namespace talvo::interchange
