/*
 * Sets up the supplier history report and its narrowed variant. The variant merges its link key
 * with the four filter texts just before showing, and adds the outcome as field filters to the
 * report it inherits.
 */
#include "purchases/ui/kvPV031.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "products/kvPR034.h"
#include "purchases/kvPV031.h"

namespace talvo::purchases {

void TkvPV031::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Proveedores"));
    SetReport(new TqrLineReport(SessionConnection, SessionContext(), this));
}

void TkvPV002H::mfOnCreate()
{
    TkvPV031::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Proveedor"));
}

void TkvPV002H::BeforeShowModule()
{
    TkvPV031::BeforeShowModule();
    // The members set by the opener win over the key's texts; the parser
    // makes literals of them.
    products::TPurchaseHistoryKey key = products::TPurchaseHistoryKey::FromVariant(Link()->KeyValue, false);
    key.TakeTexts(Proveedor, Fecha, Producto, Numero);
    // Each preset needs at least three texts, passed on in the order given.
    for (const QStringList &p : key.Presets())
        FieldFilters()->Add(p.at(0), p.at(1), p.at(2));
}

} // namespace talvo::purchases
