#include "sales/ui/SalesFinders.h"

#include "framework/data/fwQuery.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/dmFacturasVentas.h"

namespace talvo::sales {

namespace {

// The standard view of each kind: columns, then filters.
struct FinderView {
    QStringList columns;
    QStringList filters;
};

FinderView standardView(TSalesFinderKind kind)
{
    switch (kind) {
    case TSalesFinderKind::Quote:
    case TSalesFinderKind::Order:
        return {{"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "FechaEntrega", "Estado"},
            {"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "Estado"}};
    case TSalesFinderKind::DeliveryNote:
        return {{"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "NumPedido", "NumFactura",
                    "Estado"},
            {"Numero", "Serie", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "Estado", "NumPedido",
                "NumPresupuesto", "NumFactura"}};
    case TSalesFinderKind::Invoice:
        break;
    }
    return {{"Numero", "Fecha", "Cliente", "Nombre", "Proyecto", "TotalFactura"},
        {"Numero", "Serie", "Fecha", "Cliente", "Nombre", "Proyecto"}};
}

QString captionOf(TSalesFinderKind kind)
{
    switch (kind) {
    case TSalesFinderKind::Quote:
        return QStringLiteral("Buscar Presupuestos Ventas");
    case TSalesFinderKind::Order:
        return QStringLiteral("Buscar Pedidos Ventas");
    case TSalesFinderKind::DeliveryNote:
        return QStringLiteral("Buscar Albaranes Ventas");
    case TSalesFinderKind::Invoice:
        break;
    }
    return QStringLiteral("Buscar Facturas Ventas");
}

const QString kNumero = QStringLiteral("Numero");

} // namespace

TkvSalesFinder::TkvSalesFinder(TSalesFinderKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFind(owner, embedded, master)
    , m_kind(kind)
    , m_table(SalesFinderTable(kind))
{
}

void TkvSalesFinder::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(captionOf(m_kind));
    TfwDataComponent *source = nullptr;
    switch (m_kind) {
    case TSalesFinderKind::Quote:
    case TSalesFinderKind::Order: {
        auto *headers = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, m_table, SessionConnection);
        headers->SetTipoDoc(SalesFinderDocumentKind(m_kind));
        source = headers;
        break;
    }
    case TSalesFinderKind::DeliveryNote:
        source = TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, m_table, SessionConnection);
        break;
    case TSalesFinderKind::Invoice:
        source = TfwDataComponent::Create<TdcFacturasVentas>(this, m_table, SessionConnection);
        break;
    }
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(source);
    RunMaker()->KeyCols().Add(m_table, kNumero);
    AddSelectMenu();
}

void TkvSalesFinder::DefineStandardView()
{
    const FinderView view = standardView(m_kind);
    for (const QString &f : view.columns)
        DesignMaker()->Cols().Add(m_table, f);
    for (const QString &f : view.filters)
        DesignMaker()->Filters().Add(m_table, f);
    DesignMaker()->Order().Add(m_table, QStringLiteral("Fecha"), true);
    DesignMaker()->Order().Add(m_table, kNumero, true);
}

void TkvSalesFinder::BuildQuery()
{
    // Typed text reaches the statement as literals only; presets and the
    // sheet's values go through the filter parser.
    BuildStandardQuery(m_table, kNumero, SalesFinderSearchColumns(m_kind), true, [this] {
        if (const int tipoDoc = SalesFinderDocumentKind(m_kind))
            RunMaker()->Filters().Add(m_table, QStringLiteral("TipoDoc"))->Expression = QString::number(tipoDoc);
    });
}

void TkvSalesFinder::AcceptRow()
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return;
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        ReturnSelectedRows();
        return;
    }
    ShowCard();
}

QString TkvSalesFinder::CardClass() const
{
    switch (m_kind) {
    case TSalesFinderKind::Quote:
        return QStringLiteral("TkvVE102");
    case TSalesFinderKind::Order:
        return QStringLiteral("TkvVE202");
    case TSalesFinderKind::DeliveryNote:
        return QStringLiteral("TkvVE302");
    case TSalesFinderKind::Invoice:
        break;
    }
    return QStringLiteral("TkvVE402");
}

QVariant TkvSalesFinder::CardKey() const
{
    if (!ResultOpen() || ResultRowCount() == 0)
        return QVariant();
    const QString numero = RunMaker()->KeyCols().FieldValues().toString();
    if (const int tipoDoc = SalesFinderDocumentKind(m_kind))
        return QVariantList {tipoDoc, numero};
    return numero;
}

void TkvSalesFinder::ShowCard()
{
    const QVariant key = CardKey();
    if (key.isValid())
        OpenModuleWindow(CardClass(), key, false);
}

} // namespace talvo::sales
