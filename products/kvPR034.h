#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// "Histórico Compras Productos": the purchase delivery-note lines of the
// products, each valued in the company's currency; a line opens its note.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TfwStringField;
class TfwIntegerField;
class TfwBCDField;
class TfwFloatField;
class TfwDateTimeField;
} // namespace talvo

namespace talvo::products {

// The purchase delivery notes as the history reads them: the columns it
// shows and filters of their headers and lines (the purchases area keeps
// their rules).
class TdcHistoricoComprasCab : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcHistoricoComprasCab(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwIntegerField *ComProveedor = nullptr;
    TfwStringField *ComNombre = nullptr;
    TfwFloatField *Cotizacion = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TdcHistoricoComprasLin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcHistoricoComprasLin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *PrecioCompra = nullptr;
    TfwBCDField *Importe = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// The key a purchase history window ("TkvPV002H", "TkvPR002HC") is opened
// with: the filter texts of the supplier, the date, the product and the
// note's number, and field filters copied from its opener.
struct TPurchaseHistoryKey {
    QString Proveedor = {};
    QString Fecha = {};
    QString Producto = {};
    QString Numero = {};
    // (table, field, expression).
    QList<QStringList> FieldFilters = {};

    QVariant ToVariant() const;
    // A map as ToVariant writes it; a list [Proveedor, Fecha, Producto,
    // Numero]; or a bare code: the product's when `productFirst`, else the
    // supplier's.
    static TPurchaseHistoryKey FromVariant(const QVariant &key, bool productFirst);
    // The texts the opener set on the window, where not blank, win over the
    // key's.
    void TakeTexts(const QString &proveedor, const QString &fecha, const QString &producto, const QString &numero);
    // The preset filters of the history, (table, field, expression): the
    // texts given, then the copied filters.
    QList<QStringList> Presets() const;
};

namespace kvPR034 {

// The option "Solo Totales" leaves only the total bands.
class TqrLineReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // The window gives a connection of its own.
    TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcHistoricoComprasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;
    TdcHistoricoComprasCab *Cabecera = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    // The delivery-note card on the line's note.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The line's amount in the company's currency: Importe x Cotizacion.
    Currency LocalAmount() const;

private:
    TLevelSums<Currency> m_sums;
};

} // namespace kvPR034
} // namespace talvo::products
