/*
 * Fetches an exchange rate by running a stored procedure with a currency and a date. The caller
 * fills Moneda and Fecha, calls Execute and reads Cotizacion; a closed connection, passed in or
 * own, is opened on the way.
 */
#include "masterdata/spAuxiliares.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

TspGetCotizacionMoneda::TspGetCotizacionMoneda(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->SetMode(1);
    }
    m_proc = new TfwDBStoredProc(this);
    m_proc->SetDBConnection(m_connection);
    m_proc->SetProcedureName(QStringLiteral("GetCotizacionMoneda"));
    m_proc->Parameters() = {{QStringLiteral("@Moneda"), QString()}, {QStringLiteral("@Fecha"), QDateTime()}};
}

TspGetCotizacionMoneda::~TspGetCotizacionMoneda() = default;

bool TspGetCotizacionMoneda::Execute()
{
    // Reset first: a call that finds no rate never shows the previous one.
    Cotizacion = 0;
    if (!m_connection->Connected())
        m_connection->Open();
    QList<TfwProcParameter> &params = m_proc->Parameters();
    // Filled by position, so the indexes must follow the order of the list built in the
    // constructor: @Moneda, then @Fecha.
    params[0].value = Moneda;
    params[1].value = Fecha;
    const QVariant rate = m_proc->ExecProc();
    if (rate.isValid() && !rate.isNull())
        Cotizacion = rate.toDouble();
    return true;
}

} // namespace talvo
