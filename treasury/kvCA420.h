#pragma once

#include "reports/fwQueryReport.h"
#include "treasury/PortfolioReportParts.h"

// The portfolio listings: the bills of one side with the data of their
// account, party, bank, kind, payment method and salesman or buyer. A line
// opens the side's bill card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcEfectos;
class TdcLDGCuentas;
class TdcClientes;
class TdcProveedores;
class TdcBancos;
class TdcTiposEfecto;
class TdcFormasPago;
class TdcVendedores;
} // namespace talvo

namespace talvo::treasury::kvCA420 {

// The report of "Listado de Pagos" and "Listado de Cartera Cobros" (with
// `openPortfolio`: the option "Incluir Cancelados" and the running total
// "_Acumulado") and of the listings the risk statistic opens (without: every
// bill the handed filters select, settled ones too).
class TqrEfectos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the report opens one of its own.
    TqrEfectos(int cartera, bool openPortfolio, const TfwContext &context, TfwConnection *connection = nullptr,
        QObject *owner = nullptr);

    // The side: of the bill component, and which party table is a source.
    void SetCartera(int cartera);
    int Cartera() const { return m_cartera; }
    // The bill card of the side.
    QString CardClass() const;

    TdcEfectos *Efectos = nullptr;
    TdcLDGCuentas *Cuentas = nullptr;
    TdcClientes *Clientes = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcBancos *Bancos = nullptr;
    TdcTiposEfecto *TiposEfecto = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcVendedores *Vendedores = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    void rebuildSources();

    int m_cartera = 0;
    bool m_openPortfolio = true;
    TRunningTotals m_totals;
};

} // namespace talvo::treasury::kvCA420
