#pragma once

#include <array>

#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// The sales delivery-note listings: "Listado Albaranes Ventas" (one line per
// delivery-note line, its amounts in local currency, gross profit, margins
// and average net prices), the same with the manual cost of each line's lot,
// in quantities or in units, and the cash list "Listado de Caja" (one line
// per delivery note, its lines summed, with what was collected for it).
// A line opens the delivery-note card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcFormasPago;
class TdcProductos;
class TdcProyectos;
class TdcProductosLotesCostesManuales;
namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
class TdcFacturasVentas;
} // namespace sales
} // namespace talvo

namespace talvo::customers {

// What the delivery-note listings share: the notes as first source under
// the caption "Cabecera", "Solo Totales" applied before each generation and
// the drill-down to the delivery-note card with the line's key.
class TqrDeliveryNoteListing : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrDeliveryNoteListing(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    TdcClientes *Clientes = nullptr;
    sales::TdcFacturasVentas *Facturas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    // Opens the delivery-note card on the line's key; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // The value of a hidden column of the current line; 0 when empty.
    Currency selected(const QString &table, const QString &field) const;
    // The company's money or margin format.
    QString moneyFormat() const;
    QString marginFormat() const;
};

// The line listings: "Listado Albaranes Ventas" and the two lot-cost lists.
class TqrDeliveryNoteLines : public TqrDeliveryNoteListing {
    Q_OBJECT
public:
    enum class Kind {
        Lines, // delivery-note lines, cost as stored on the line
        LotCost, // with the manual cost of the line's lot, in quantities
        LotCostUnits, // the same in units (CantPorUnidadMedida)
    };
    TqrDeliveryNoteLines(TfwConnection *connection, const TfwContext &context, Kind kind, QObject *owner = nullptr);

    sales::TdcAlbaranesVentasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProyectos *Proyectos = nullptr;
    TdcProductosLotesCostesManuales *CostesLotes = nullptr; // the lot-cost lists only
    Kind ListingKind() const { return m_kind; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    // Keeps the lot-cost columns of the row when the view selects them.
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

    // The current line's figures, as the running totals add them.
    struct Figures {
        Currency cost;
        Currency saleDL; // Importe × Cotizacion
        Currency cantAFacturar;
        Currency cantidad;
        Currency unidadesFacturadas; // 0 when the view lacks the column
        Currency valorUnidadesVendidas; // 0 when the view lacks the column
    };
    Figures CurrentFigures() const;

private:
    void addLotCostColumns();
    const Figures &sumsAt(reports::TLineSummaryLevel level) const;

    Kind m_kind;
    // Whether the current query has both lot-cost columns, and their values
    // on the current row.
    bool m_hasUnitCost = false;
    Currency m_unidadesFacturadas;
    Currency m_valorUnidadesVendidas;
    std::array<Figures, 6> m_sums {};
};

namespace kvVE320 {
// "Listado Albaranes Ventas".
class TqrAlbaranesVentas : public TqrDeliveryNoteLines {
    Q_OBJECT
public:
    explicit TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE320

namespace kvVE323 {
// "Listado Albaranes Ventas (con Coste Lotes)", in quantities.
class TqrAlbaranesVentas : public TqrDeliveryNoteLines {
    Q_OBJECT
public:
    explicit TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE323

namespace kvVE323E {
// "Listado Albaranes Ventas (con Coste Lotes)", in units.
class TqrAlbaranesVentas : public TqrDeliveryNoteLines {
    Q_OBJECT
public:
    explicit TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvVE323E

namespace kvVE321 {
// "Listado de Caja": one line per delivery note with its lines summed in
// the derived table LINEAS (VAT and surcharge rounded per line to two
// decimals) and the amount collected for it; with "Solo Cobrados" (on at
// first) the notes with nothing collected are left out.
class TqrAlbaranesVentas : public TqrDeliveryNoteListing {
    Q_OBJECT
public:
    explicit TqrAlbaranesVentas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcFormasPago *FormasPago = nullptr;

    bool SoloCobrados() const;
    void SetSoloCobrados(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    // Works out the collected amount of the row; rejects it when nothing was
    // collected and "Solo Cobrados" is on.
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

    // The collected amount of the current row: nothing while the note is in
    // "Edición"; else the note's own, or when that is 0 the amount collected
    // on its invoice.
    Currency CollectedAmount() const;

private:
    Currency m_collected;
    products::TLevelSums<Currency> m_costSums;
    products::TLevelSums<Currency> m_saleSums;
};
} // namespace kvVE321

} // namespace talvo::customers
