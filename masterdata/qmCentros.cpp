/*
 * Looks up a work centre's series and warehouse by company and code. The caller sets Centro, calls
 * Execute and reads Serie and Almacen; WorkCentreWarehouse wraps those steps and falls back to the
 * central warehouse.
 */
#include "masterdata/qmCentros.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "masterdata/MasterDataServices.h"

namespace talvo {

TkvBuscarDatosCentro::TkvBuscarDatosCentro(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Serie, Almacen FROM Centros")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CENTRO");
}

TkvBuscarDatosCentro::~TkvBuscarDatosCentro() = default;

bool TkvBuscarDatosCentro::Execute(bool raiseIfMissing)
{
    // Reset first, so a failed search leaves 0 and an empty warehouse rather than the previous
    // centre's values.
    Serie = 0;
    Almacen.clear();
    const QString code = Centro.trimmed();
    // A blank code returns false without a message, even with raiseIfMissing.
    if (code.isEmpty())
        return false;
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_CENTRO"))->setValue(code);
    m_query->Open();
    if (m_query->IsEmpty()) {
        if (raiseIfMissing) {
            Tell(MasterDataAsk(), EfwDCRecordNotFound::forKey({code}, QStringLiteral("Centros")).message());
            Abort();
        }
        return false;
    }
    Serie = m_query->FieldByName(QStringLiteral("Serie"))->AsInteger();
    Almacen = m_query->FieldByName(QStringLiteral("Almacen"))->AsString().trimmed();
    return true;
}

QString WorkCentreWarehouse(
    TfwConnection *connection, int company, const QString &userCentre, const QString &centralWarehouse)
{
    TkvBuscarDatosCentro centre(nullptr, connection, company);
    centre.Centro = userCentre;
    // Passing false keeps a missing centre quiet; a centre found without a warehouse also gets the
    // central one.
    if (centre.Execute(false) && !centre.Almacen.isEmpty())
        return centre.Almacen;
    return centralWarehouse;
}

} // namespace talvo
