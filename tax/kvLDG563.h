#pragma once

#include "reports/fwQueryReport.h"

// The VAT-book listings: one row per VAT line of each invoice of a book
// (kvLDG563::TqrListadoLibroIVA) and one row per invoice header
// (TqrListadoFacturas). An invoice's header amounts print, and total, once:
// on its first row; "Nº Orden" numbers the invoices in the order listed.
namespace talvo {
class TdcLDGCuentas;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo {

// The options of the VAT listings: "Solo Totales" and, with the print ones,
// "Fecha Impresión" and "Nº Página" (neither kept in saved views).
void AddVatListingOptions(reports::TfwQueryLineReport &report, bool printOptions);
// Before a run: totals only, the listing date and the first page number.
void ApplyVatListingOptions(reports::TfwQueryLineReport &report, reports::TLineReport *lines);
// A detail line's invoice card, for a key that names an invoice.
void OpenVatListingInvoice(bool issued, const QVariant &key);

} // namespace talvo

namespace talvo::kvLDG563 {

class TqrListadoLibroIVA : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrListadoLibroIVA(
        const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGFacturasCab *Cabecera = nullptr;
    TdcLDGFacturasIVA *Lineas = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;

    // The book listed (0 received, 1 issued); also the labels of Tipo.
    void SetBook(bool issued);
    bool Issued() const { return m_issued; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QVariantList currentInvoice() const;

    TfwConnection *m_connection = nullptr;
    bool m_issued = false;
    int m_counter = 0;
    QVariantList m_lastSeen;
    bool m_firstOfInvoice = false;
};

} // namespace talvo::kvLDG563

namespace talvo {

// The invoice headers of a book with their account (the IRPF check's detail).
class TqrListadoFacturas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrListadoFacturas(
        const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGFacturasCab *Cabecera = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;
    void SetBook(bool issued);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool m_issued = false;
};

} // namespace talvo
