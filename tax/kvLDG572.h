#pragma once

#include "reports/fwQueryReport.h"

// The cash-basis VAT books: the invoices of a book with their cash-basis
// lines (kvLDG572::TqrListadoLibroIVA, one row per payment or collection),
// and the cash-basis invoices of a book with the totals of their VAT lines
// and of their cash-basis lines and what is still unpaid
// (kvLDG574::TqrListadoLibroIVA, one row per invoice). "Nº Orden" numbers the
// invoices in the order listed.
namespace talvo {
class TdcLDGCuentas;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVACaja;
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::tax {

// The "Nº Orden" of a line listing: a new invoice whenever the pair
// (Ejercicio, Numero) changes from one row to the next.
class TInvoiceOrderColumn final {
public:
    void Add(reports::TfwQueryLineReport &report);
    void Reset();
    void Next(const reports::TfwQueryLineReport &report);

private:
    int m_counter = 0;
    QVariantList m_lastSeen;
    bool m_firstOfInvoice = false;
};

} // namespace talvo::tax

namespace talvo::kvLDG572 {

class TqrListadoLibroIVA : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrListadoLibroIVA(
        const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGFacturasCab *Cabecera = nullptr;
    TdcLDGFacturasIVACaja *Caja = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;

    void SetBook(bool issued);
    bool Issued() const { return m_issued; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool m_issued = false;
    tax::TInvoiceOrderColumn m_order;
};

} // namespace talvo::kvLDG572

namespace talvo::kvLDG574 {

class TqrListadoLibroIVA : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrListadoLibroIVA(
        const TfwContext &context, QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGFacturasCab *Cabecera = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;

    // The book, and the captions of the cash-line totals: paid for the
    // received book, collected for the issued one.
    void SetBook(bool issued);
    bool Issued() const { return m_issued; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QString subQuery(bool cash) const;

    bool m_issued = false;
    tax::TInvoiceOrderColumn m_order;
};

} // namespace talvo::kvLDG574
