#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include <QVariantMap>

#include "sales/SalesDocumentServices.h"
#include "sales/kvDocumentosVentas.h"
#include "sales/kvVentasBuscar.h"

// The kit components of one quote or order line ("Componentes Conjunto"):
// the copy of the kit's definition, the pricing of each component for the
// document's customer, restricted components hidden from users without the
// right, the refusal of changes once the line has a production order, and
// the totals the controller takes back into the line.
namespace talvo {
class TfwConnection;
class TfwQuery;
class TdcProductos;
class TdcProductosConjuntos;
class TkvGetDatosConjunto;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;
class TdcDocumentosVentasLinComponentes;

struct TSalesKitSettings {
    TSalesLookupSettings Lookup;
    QString FmtMoneda = QStringLiteral("#,##0.00");
    QString FmtMargen = QStringLiteral("#,##0.00");
    int TipoCalculoMArgen = 0;
    bool AccesoAreasRestingidas = false; // the user sees restricted kits and components
};

class TSalesKitComponents final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSalesKitComponents)
public:
    static const QString RestrictedText; // "Acceso Restringido a este Conjunto"
    static const QString ProductionOrderText;

    TSalesKitComponents(QObject *owner, TfwConnection *connection, int company, const TSalesKitSettings &settings);
    ~TSalesKitComponents() override;

    // The document's header, its lines (the master, standing on the line
    // shown) and the components of that line.
    TdcDocumentosVentasCab *Cab = nullptr;
    TdcDocumentosVentasLin *Lin = nullptr;
    TdcDocumentosVentasLinComponentes *Componentes = nullptr;
    TdcProductos *Productos = nullptr;

    // The window's message bar.
    std::function<void(const QString &text)> OnMessageBar;

    // Reads the document and stands on the line; the components of the
    // line follow every move of the master line. True when the copy of the
    // kit's definition is to be offered (an open document, no production
    // order, a kit product and no components yet).
    bool Load(int tipoDoc, const QString &numero, int linea);
    // "¿Desea copiar los componentes del conjunto: <code>?"
    QString CopyOfferText() const;
    void CopyKitDefinition();
    // Selects the master line's components (restricted ones hidden from a
    // user without the right; a restricted kit shows none).
    void MasterChanged();

    // The customer's price history of the component's product ("TkvVE302K"):
    // the chosen row's unit, price and three discounts.
    void ChoosePriceFromHistory();
    void ApplyPriceChoice(const QVariantMap &row);
    // The product menu of a component: "Ficha", "Histórico...", "Stocks...".
    QList<TSalesMenuItem> ProductMenu();

    // The visible components' figures.
    TKitSummary CalculateTotals();
    // "Totales": amounts in the company's money format, the margin in its
    // margin format.
    QString TotalsText();

private:
    void installEvents();
    void checkProductionOrder();
    void postMasterQuietly();
    int nextComponentNumber();
    void productChanged();
    void priceComponent();
    void messageBar(const QString &text);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TSalesKitSettings m_settings;
    TdcProductos *m_lineProduct = nullptr;
    TdcProductosConjuntos *m_conjuntos = nullptr;
    TkvGetDatosConjunto *m_datosConjunto = nullptr;
    TkvVentasBuscarPrecioYDtos *m_precios = nullptr;
    TfwQuery *m_lastComponent = nullptr;
    int m_nextComponent = 0;
    bool m_repostingMaster = false;
};

} // namespace talvo::sales
