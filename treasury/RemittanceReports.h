#pragma once

#include "reports/fwQueryPageReport.h"

// The printed documents of the portfolio, each through a page layout the
// users design: the receipt of a receivable and the cheque or promissory
// note of a payable.
namespace talvo {

class TdcBancos;
class TdcClientes;
class TdcEfectos;
class TdcFormasPago;
class TdcFormatosDocumentosLin;
class TdcLDGCuentas;
class TdcProveedores;
class TdcRemesasPagos;
class TfwConnection;
struct TfwContext;
namespace dataset {
class MemTable;
}

// The document type of the receipt formats.
inline constexpr int kReceiptDocumentType = 4;

// "Recibo": one receipt per receivable the filters choose (payables never,
// whatever the filters). The layout is the "Formato" option's design of
// document type 4; it sees the bill, the customer, the payment method,
// "Variables" (page, dates, company, ImporteEnLetras), "Direcciones" and the
// ledger account. Printing a bill leaves it "Impreso" (Estado 1), written
// once per receipt.
class TqrEdicionRecibos : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrEdicionRecibos(const TfwContext &context, QObject *owner = nullptr);
    ~TqrEdicionRecibos() override;

    TdcEfectos *Bills() const { return m_bills; }
    dataset::MemTable *Variables() const { return m_variables; }
    dataset::MemTable *Addresses() const { return m_addresses; }

protected:
    void DoReadOptions() override;
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void BeforeExecute() override;
    void StartPage() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_source = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcFormatosDocumentosLin *m_formats = nullptr;
    dataset::MemTable *m_variables = nullptr;
    dataset::MemTable *m_addresses = nullptr;
};

// "Impresión Cheques/Pagares": one cheque or note per bill the filters
// choose, with its ledger account, supplier, bank, payment remittance and
// "Direcciones" (the supplier's addresses, or the account's for a bill
// without supplier). The layout is designed from its window.
class TqrCheques : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrCheques(const TfwContext &context, QObject *owner = nullptr);
    ~TqrCheques() override;

    dataset::MemTable *Addresses() const { return m_addresses; }
    TdcProveedores *Suppliers() const { return m_suppliers; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_source = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcRemesasPagos *m_remittances = nullptr;
    dataset::MemTable *m_addresses = nullptr;
};

// The copies option of both documents: 1 to 100, anything else 1.
int DocumentCopies(int requested);

} // namespace talvo
