/*
 * Sets up the generic document search for customs deposits: a TfwDocumentFindKind names the table,
 * the card to open, the columns and the filters, and CreateHeaders supplies the matching header
 * component.
 */
#include "customs/ui/kvPR610.h"

#include "customs/dmDepositoAlmacen.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo::customs {

namespace {

TfwDocumentFindKind depositFindKind()
{
    TfwDocumentFindKind k;
    k.caption = QStringLiteral("Buscar Depositos Aduana");
    k.table = QStringLiteral("DepositoAlmacenCab");
    k.cardClass = QStringLiteral("TkvPR601");
    k.columns = {"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Almacen", "Estado"};
    // Serie can be filtered on although it is not among the columns.
    k.filters = {"Numero", "Serie", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Almacen", "Estado"};
    return k;
}

} // namespace

TkvPR610::TkvPR610(QWidget *owner, bool embedded, QObject *master)
    : TfwDocumentFind(depositFindKind(), owner, embedded, master)
{
}

// The table name is taken from the kind, so it is written only once.
TfwDataComponent *TkvPR610::CreateHeaders()
{
    return TfwDataComponent::Create<TdcDepositoAlmacenCab>(
        this, DocumentKind().table, SessionConnection, SessionContext());
}

} // namespace talvo::customs
