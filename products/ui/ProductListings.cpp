/*
 * Defines the catalogue's listing windows, which differ in caption, report, connection and key
 * filter. Each mfOnCreate runs its base, then installs its report and, where the listing can open
 * on one item, names the table and field of the key. The shared BeforeShowModule later turns the
 * opener's key into a filter on that field. The single-product purchase history instead builds its
 * filters from a purchase history key.
 */
#include "products/ui/ProductListings.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "products/kvPR020.h"
#include "products/kvPR021.h"
#include "products/kvPR022.h"
#include "products/kvPR034.h"
#include "products/kvPR120.h"
#include "products/kvPR121.h"
#include "products/kvPR122.h"

namespace talvo {

// Only remembers the target, so it must be called before BeforeShowModule; a later call replaces
// an earlier one.
void TkvProductKeyListing::SetKeyFilter(const QString &table, const QString &field)
{
    m_keyTable = table;
    m_keyField = field;
}

// Each call opens another connection. The window is its parent, so it lasts until the window is
// destroyed.
TfwConnection *TkvProductKeyListing::OwnConnection()
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    return connection;
}

void TkvProductKeyListing::BeforeShowModule()
{
    reports::TfwModuleLinesReport::BeforeShowModule();
    const QVariant key = Link()->KeyValue;
    const QString code = FirstKeyValue(key).toString().trimmed();
    // A listing that never called SetKeyFilter ignores its key. With "Productos" and "Codigo" set,
    // a key of " A1 " filters on "A1".
    if (!m_keyTable.isEmpty() && !code.isEmpty())
        FieldFilters()->Add(m_keyTable, m_keyField, code);
}

void TkvPR020::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Productos"));
    SetReport(new products::kvPR020::TqrProductos(OwnConnection(), SessionContext(), this));
}

void TkvPR021::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de EAN's"));
    SetReport(new products::kvPR021::TqrProductos(OwnConnection(), SessionContext(), this));
}

void TkvPR022::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Tarifas"));
    SetReport(new products::TqrListadoTarifas(SessionConnection, SessionContext(), this));
}

void TkvPR122::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Alérgenos"));
    SetReport(new products::kvPR122::TqrProductos(SessionConnection, SessionContext(), this));
    SetKeyFilter(QStringLiteral("Productos"), QStringLiteral("Codigo"));
}

void TkvPR120::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Escandallos"));
    SetReport(new products::TqrConjuntosEscandallo(SessionConnection, SessionContext(), this));
}

// Reuses the report that the base installs and adds only a caption and the kit filter, so the
// caption must be set after the base call to replace "Escandallos".
void TkvPR101I::mfOnCreate()
{
    TkvPR120::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Conjunto"));
    SetKeyFilter(QStringLiteral("ProductosConjuntos"), QStringLiteral("Conjunto"));
}

void TkvPR121::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Alérgenos Conjunto"));
    SetReport(new products::TqrConjuntosAlergenos(SessionConnection, SessionContext(), this));
    SetKeyFilter(QStringLiteral("ProductosConjuntos"), QStringLiteral("Conjunto"));
}

void TkvPR034::mfOnCreate()
{
    TkvProductKeyListing::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Compras Productos"));
    SetReport(new products::kvPR034::TqrLineReport(OwnConnection(), SessionContext(), this));
}

void TkvPR002HC::mfOnCreate()
{
    TkvPR034::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Compras Producto"));
}

// The base call adds no filter here, as neither this class nor its base names a key field; the
// filters come from the presets below.
void TkvPR002HC::BeforeShowModule()
{
    TkvPR034::BeforeShowModule();
    // The members set by the opener win over the key's texts; the parser
    // makes literals of them.
    products::TPurchaseHistoryKey key = products::TPurchaseHistoryKey::FromVariant(Link()->KeyValue, true);
    key.TakeTexts(Proveedor, Fecha, Producto, QString());
    // Each preset holds three texts in the order table, field and filter text; at() requires all
    // three to be present.
    for (const QStringList &p : key.Presets())
        FieldFilters()->Add(p.at(0), p.at(1), p.at(2));
}

} // namespace talvo
