/*
 * Gives each of the two purchase journals a connection of its own, opened before the report is
 * built on it. Window, connection and report form one ownership tree, with the window as the
 * owner.
 */
#include "purchases/ui/kvPV420.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "purchases/kvPV420.h"

namespace talvo::purchases {

void TkvPV420::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario de Facturación Compras"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new TqrDiarioFacturacion(connection, SessionContext(), this));
}

void TkvPV421::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario de IVA"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new TqrDiarioIVA(connection, SessionContext(), this));
}

} // namespace talvo::purchases
