/*
 * Sums a customer's bills by state and reads the customer data needed to look them up.
 * TkvGetDatosClienteAFacturar turns a customer code into a ledger account, credit limit and name;
 * such an account is what TkvEstadoCarteraCliente::Execute takes to fill its five public amounts.
 * Both classes prepare their SQL once in the constructor, then only set parameters and run it
 * through portfolioRun. The amounts belong to the latest Execute, so they have to be read before
 * the next call.
 */
#include "masterdata/kvOCartera.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// Open, or requery when open; a refused requery closes and reopens.
void portfolioRun(TfwQuery *q)
{
    if (q->Active()) {
        try {
            q->Requery();
        } catch (...) {
            // The Open after this is not guarded, so a query that still fails passes its exception
            // to the caller.
            q->Close();
            q->Open();
        }
    } else {
        q->Open();
    }
}

} // namespace

TkvEstadoCarteraCliente::TkvEstadoCarteraCliente(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
{
    if (!connection) {
        // Parented to this object, so Qt deletes it together with the object; m_ownConnection
        // stays null when the caller supplied a connection.
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    if (!connection->Connected())
        connection->Open();
    DiasCirculante = qint16(CompanySettings(*connection, company)->DiasCirculante);

    m_bySituation = new TfwQuery(this);
    m_bySituation->SetDBConnection(connection);
    m_bySituation->SQL() << QStringLiteral("SELECT") << QStringLiteral("   Situacion, Sum(ImportePdte)")
                         << QStringLiteral("FROM") << QStringLiteral("   Efectos") << QStringLiteral("WHERE")
                         << QStringLiteral("   Empresa = :PARAM_EMPRESA and")
                         << QStringLiteral("   (Cuenta = :PARAM_CUENTA ) and")
                         << QStringLiteral("   Cartera = 0 and Cancelado = 0") << QStringLiteral("GROUP BY")
                         << QStringLiteral("   Situacion");
    m_bySituation->Prepare();

    // The inner join drops bills without a remittance, and <> also drops those whose
    // SEPA_TipoMandato is NULL. A bill counts while the days from today to FechaDescuento exceed
    // minus DiasCirculante. With 10 days, a bill discounted 9 days ago gives -9 > -10 and counts,
    // while one discounted 10 days ago gives -10 and does not. A future date gives a positive
    // difference and counts.
    m_circulating = new TfwQuery(this);
    m_circulating->SetDBConnection(connection);
    m_circulating->SQL()
        << QStringLiteral("SELECT") << QStringLiteral("   Sum(ImportePdte)") << QStringLiteral("FROM")
        << QStringLiteral("   Efectos")
        << QStringLiteral("   JOIN RemesasCobros ON (Efectos.Empresa = RemesasCobros.Empresa AND Efectos.Remesa =  "
                          "RemesasCobros.Numero)")
        << QStringLiteral("WHERE") << QStringLiteral("   Efectos.Empresa = :PARAM_EMPRESA and")
        << QStringLiteral("   (Cuenta = :PARAM_CUENTA)  and")
        << QStringLiteral("   Cartera = 0 and Cancelado = 1 and Situacion = 0 and RemesasCobros.Estado > 0 and "
                          "Efectos.SEPA_TipoMandato <> ")
            + QStringLiteral("1")
        << QStringLiteral("   and DateDiff(Day,") + SqlDateTimeLiteral(QDate::currentDate())
            + QStringLiteral(", RemesasCobros.FechaDescuento) > :DIAS_CIRCULANTE");
    m_circulating->Prepare();
}

TkvEstadoCarteraCliente::~TkvEstadoCarteraCliente() = default;

QString TkvEstadoCarteraCliente::OpenBillsText() const
{
    return m_bySituation->SQL().Text();
}

QString TkvEstadoCarteraCliente::CirculatingText() const
{
    return m_circulating->SQL().Text();
}

bool TkvEstadoCarteraCliente::Execute(int empresa, const QString &cuenta)
{
    // Cleared first because GROUP BY yields no row for a situation without bills; otherwise the
    // previous account's amount would remain.
    PdteCobrar = Currency();
    PdteImpagados = Currency();
    PdteAbonos = Currency();
    ACuenta = Currency();
    Circulante = Currency();
    // Only the object's own connection is reopened; one supplied by the caller is for the caller
    // to keep open.
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();

    m_bySituation->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_bySituation->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    portfolioRun(m_bySituation);
    // Rows (0, 100) and (3, 20) set PdteCobrar to 100 and ACuenta to 20 and leave the other two at
    // zero. A situation outside 0 to 3 is ignored.
    for (m_bySituation->First(); !m_bySituation->Eof(); m_bySituation->Next()) {
        const Currency sum = m_bySituation->Fields().at(1)->AsCurrency();
        switch (m_bySituation->Fields().at(0)->AsInteger()) {
        case 0:
            PdteCobrar = sum;
            break;
        case 1:
            PdteImpagados = sum;
            break;
        case 2:
            PdteAbonos = sum;
            break;
        case 3:
            ACuenta = sum;
            break;
        default:
            break;
        }
    }

    m_circulating->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_circulating->ParamByName(QStringLiteral("PARAM_CUENTA"))->setValue(cuenta);
    // Negated because past dates give negative day differences in the statement.
    m_circulating->ParamByName(QStringLiteral("DIAS_CIRCULANTE"))->setValue(-int(DiasCirculante));
    portfolioRun(m_circulating);
    if (!m_circulating->IsEmpty())
        Circulante = m_circulating->Fields().at(0)->AsCurrency();
    return true;
}

TkvGetDatosClienteAFacturar::TkvGetDatosClienteAFacturar(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT CuentaContable, LimiteCredito, Nombre ") << QStringLiteral("FROM Clientes")
                   << QStringLiteral("WHERE EMPRESA = :PARAM_EMPRESA AND Codigo = :PARAM_CLIENTE ");
    // Prepared at once on the caller's connection, which this class does not open itself.
    m_query->Prepare();
}

TkvGetDatosClienteAFacturar::~TkvGetDatosClienteAFacturar() = default;

bool TkvGetDatosClienteAFacturar::Execute(
    int empresa, int cliente, QString &cuenta, Currency &limiteCredito, QString &nombre)
{
    // Cleared before the search so that a missing customer cannot leave values from an earlier
    // call.
    cuenta.clear();
    limiteCredito = Currency();
    nombre.clear();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    portfolioRun(m_query);
    if (m_query->IsEmpty())
        return false;
    cuenta = m_query->FieldByName(QStringLiteral("CuentaContable"))->AsString();
    limiteCredito = m_query->FieldByName(QStringLiteral("LimiteCredito"))->AsCurrency();
    nombre = m_query->FieldByName(QStringLiteral("Nombre"))->AsString();
    return true;
}

} // namespace talvo
