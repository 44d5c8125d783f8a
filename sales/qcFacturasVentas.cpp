#include "sales/qcFacturasVentas.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

TqcFacturasVentasLineas::TqcFacturasVentasLineas(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT FA.NumAlbaran, L.*") << QStringLiteral("FROM FacturasVentasAlba FA")
                   << QStringLiteral(
                          "  JOIN AlbaranesVentasLin L ON (L.Empresa = FA.Empresa AND L.Numero = FA.NumAlbaran)")
                   << QStringLiteral("WHERE FA.Empresa = :PARAM_EMPRESA AND FA.Numero = :PARAM_NUMERO")
                   << QStringLiteral("ORDER BY FA.NumAlbaran, L.Linea");
}

TqcFacturasVentasLineas::~TqcFacturasVentasLineas() = default;

bool TqcFacturasVentasLineas::Open(const QString &numeroFactura)
{
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numeroFactura);
    m_query->Open();
    return !m_query->IsEmpty();
}

} // namespace talvo
