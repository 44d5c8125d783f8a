#pragma once

#include "framework/data/fwRuleNotes.h"
#include "reports/fwQueryPageReport.h"

// The printed purchase invoice: its delivery notes and lines, its supplier,
// VAT rows, due dates and address blocks, in the layout of its window's
// active view.
namespace talvo {

class TdcBancos;
struct TfwContext;
class TdcEfectos;
class TdcFormasPago;
class TdcPaises;
class TdcProductos;
class TdcProductosTraducciones;
class TdcProveedores;
class TdcProveedoresCtaPago;

namespace purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;
class TdcFacturasCompras;
class TdcFacturasComprasAlba;
class TdcFacturasComprasIVA;

class TqrFacturasCompras : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrFacturasCompras(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrFacturasCompras() override;

    dataset::MemTable *Calculated() const { return m_calculated; }

    // The window's: the warning of an invoice left out (rolled back, or
    // without delivery notes); without one it is left out silently.
    TfwAsk Ask;

protected:
    void DoSetupQuery(TfwQueryMaker &maker) override;
    void BeforeExecute() override;
    void StartPage() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    void openLines(const QStringList &notes);
    void fillCalculated(int copy);

    TfwConnection *m_connection = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcFacturasCompras *m_invoices = nullptr;
    TdcFacturasComprasAlba *m_invoiceNotes = nullptr;
    TdcFacturasComprasIVA *m_vatRows = nullptr;
    TdcAlbaranesComprasCab *m_noteHeaders = nullptr;
    TdcAlbaranesComprasLin *m_noteLines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcFormasPago *m_paymentMethods = nullptr;
    TdcProveedoresCtaPago *m_accounts = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcProductosTraducciones *m_translations = nullptr;
    TdcPaises *m_countries = nullptr;
    TfwQuery *m_lines = nullptr;
    dataset::MemTable *m_calculated = nullptr;
};

} // namespace purchases
} // namespace talvo
