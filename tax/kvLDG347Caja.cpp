/*
 * Sums the cash of the cash desks in SQL, with refunds as negative amounts, out of shared text
 * pieces for the sign, the joins and the conditions. The yearly classes build their statement once
 * in the constructor and leave a period mark in it, which Open replaces before it runs the query.
 * The per-document class has its whole statement from construction; Refresh runs it and copies the
 * result into a hash, and CashOfDocument answers from that hash.
 */
#include "tax/kvLDG347Caja.h"

#include <QDate>

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kCompanyParam = QStringLiteral("PARAM_EMPRESA");

// The signed amount of a payment line: money in counts positive.
QString signedAmount()
{
    // An operation of 0 keeps its sign and the rest are negated, a NULL one too: 500 with
    // operation 1 counts as -500.
    return QStringLiteral(
        "CASE WHEN CajasMovimientosFormasPago.TipoOperacion = 0 THEN CajasMovimientosFormasPago.Importe "
        "ELSE CajasMovimientosFormasPago.Importe * -1 END");
}

// The joins of a movement to its documents, its payment lines and their forms.
QString movementJoins()
{
    // Inner joins multiply rows: a movement with two documents and three payment lines gives six.
    // The statements built on this text have to allow for that.
    return QStringLiteral(
        "CajasMovimientos\n"
        "    INNER JOIN CajasMovimientosDocumentos ON (CajasMovimientosDocumentos.Empresa = CajasMovimientos.Empresa "
        "AND CajasMovimientosDocumentos.Numero = CajasMovimientos.Numero)\n"
        "    INNER JOIN CajasMovimientosFormasPago ON (CajasMovimientosFormasPago.Empresa = CajasMovimientos.Empresa "
        "AND CajasMovimientosFormasPago.Numero = CajasMovimientos.Numero)\n"
        "    INNER JOIN CajasFormasPago ON (CajasFormasPago.Empresa = CajasMovimientosFormasPago.Empresa "
        "AND CajasFormasPago.Codigo = CajasMovimientosFormasPago.FormaPago)\n");
}

// Cash payment forms of posted collection movements of the current company.
QString consideredRows()
{
    // Callers join more conditions to this text with AND, and must bind PARAM_EMPRESA before
    // opening.
    return QStringLiteral("CajasMovimientos.Empresa = :PARAM_EMPRESA AND CajasMovimientos.TipoMovimiento = 0 AND "
                          "CajasFormasPago.Tipo = 0 AND CajasMovimientos.Estado = 1");
}

TfwQuery *newQuery(QObject *owner, TfwConnection *connection)
{
    // The query is a child of the object that asks for it, so it is deleted with that object.
    auto *query = new TfwQuery(owner);
    query->SetDBConnection(ledger::QueryConnection(owner, connection));
    query->DisableControls();
    return query;
}

} // namespace

TMovimientosEfectivoCajaYear::TMovimientosEfectivoCajaYear(
    QObject *owner, TfwConnection *connection, bool salesInvoices)
    : QObject(owner)
    , m_query(newQuery(this, connection))
{
    // The distinct step keeps one row per identifier, payment line and
    // amount, so a movement listed with several documents counts once.
    QString inner = QStringLiteral("SELECT DISTINCT ");
    // The two branches split the document lines by whether Documento is filled, so one line cannot
    // count in both sums. A movement of 900 that settles two invoices of one NIF joins to two
    // equal rows, and DISTINCT leaves 900, not 1800.
    if (salesInvoices) {
        inner += QStringLiteral("FacturasVentas.NIF, CajasMovimientosFormasPago.Numero, ") + signedAmount()
            + QStringLiteral(" AS Importe\nFROM\n    ") + movementJoins()
            + QStringLiteral(
                "    INNER JOIN FacturasVentas ON (FacturasVentas.Empresa = CajasMovimientosDocumentos.Empresa "
                "AND FacturasVentas.Numero = CajasMovimientosDocumentos.Documento)\n"
                "WHERE\n    ")
            + consideredRows()
            + QStringLiteral(" AND #PERIOD AND CajasMovimientosDocumentos.Documento IS NOT NULL AND "
                             "CajasMovimientosDocumentos.Documento <> '' AND FacturasVentas.NIF IS NOT NULL AND "
                             "FacturasVentas.NIF <> ''");
    } else {
        // The NIF is not tested here, so accounts without one come out as a group of their own.
        inner += QStringLiteral("LDGCuentas.NIF, CajasMovimientosFormasPago.Numero, ") + signedAmount()
            + QStringLiteral(" AS Importe\nFROM\n    ") + movementJoins()
            + QStringLiteral("    INNER JOIN LDGCuentas ON (LDGCuentas.Empresa = CajasMovimientosDocumentos.Empresa "
                             "AND LDGCuentas.Cuenta = CajasMovimientosDocumentos.Cuenta)\n"
                             "WHERE\n    ")
            + consideredRows()
            + QStringLiteral(" AND #PERIOD AND (CajasMovimientosDocumentos.Documento IS NULL OR "
                             "CajasMovimientosDocumentos.Documento = '')");
    }
    m_statement = QStringLiteral("SELECT Movimientos.NIF, Sum(Movimientos.Importe) AS Importe\nFROM\n    (") + inner
        + QStringLiteral(") Movimientos\nGROUP BY\n    Movimientos.NIF\nORDER BY\n    Movimientos.NIF");
}

void TMovimientosEfectivoCajaYear::Open(int company, int year)
{
    if (year == 0)
        throw EfwException(QStringLiteral("Ejercicio no puede ser 0"));
    // The period is the only variable text and is built here from a number.
    QString text = m_statement;
    // The mark is replaced in a copy, so m_statement keeps it and Open can run again for another
    // year.
    text.replace(QStringLiteral("#PERIOD"),
        SqlBetween(QStringLiteral("CajasMovimientos.Fecha"), QDate(year, 1, 1), QDate(year, 12, 31)));
    // The text has to be set before the parameter is looked up, because the text is what names it.
    m_query->Close();
    m_query->SetSQLText(text);
    m_query->ParamByName(kCompanyParam)->setValue(company);
    m_query->Open();
}

TMovimientosEfectivoCajaPorCuenta::TMovimientosEfectivoCajaPorCuenta(QObject *owner, TfwConnection *connection)
    : TMovimientosEfectivoCajaYear(owner, connection, false)
{
}

TMovimientosEfectivoCajaPorFraVentas::TMovimientosEfectivoCajaPorFraVentas(QObject *owner, TfwConnection *connection)
    : TMovimientosEfectivoCajaYear(owner, connection, true)
{
}

TMovimientosEfectivoCajaPorFraVentasPeriodo::TMovimientosEfectivoCajaPorFraVentasPeriodo(
    QObject *owner, const QString &periodCondition, TfwConnection *connection, int company)
    : QObject(owner)
    , m_query(newQuery(this, connection))
    , m_company(company)
{
    QString where = consideredRows();
    // The brackets keep an OR inside the condition from bypassing the company and cash tests. A
    // blank condition takes in all dates.
    if (!periodCondition.trimmed().isEmpty())
        where += QStringLiteral(" AND (") + periodCondition + u')';
    m_query->SQL() << QStringLiteral("SELECT CajasMovimientosDocumentos.Documento, Sum(") + signedAmount()
            + QStringLiteral(") AS Importe")
                   << QStringLiteral("FROM") << QStringLiteral("    ") + movementJoins().trimmed()
                   << QStringLiteral("WHERE") << QStringLiteral("    ") + where << QStringLiteral("GROUP BY")
                   << QStringLiteral("    CajasMovimientosDocumentos.Documento");
}

void TMovimientosEfectivoCajaPorFraVentasPeriodo::Refresh()
{
    m_query->Close();
    m_query->ParamByName(kCompanyParam)->setValue(m_company);
    m_query->Open();
    // One pass, so that asking for every invoice of a declaration stays linear.
    m_cash.clear();
    // The fields are looked up once before the loop and give the values of whichever row is
    // current.
    const dataset::Field *doc = m_query->FieldByName(QStringLiteral("Documento"));
    const dataset::Field *amount = m_query->FieldByName(QStringLiteral("Importe"));
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QString key = doc->AsString().toCaseFolded();
        // Documents that differ only in case share a key, and the first row read keeps it; amounts
        // are not added.
        if (!m_cash.contains(key))
            m_cash.insert(key, amount->AsCurrency());
    }
    m_query->First();
}

Currency TMovimientosEfectivoCajaPorFraVentasPeriodo::CashOfDocument(const QString &document)
{
    // The first question runs the query. Later ones read the hash, so newer movements show only
    // after another Refresh.
    if (!m_query->Active())
        Refresh();
    return m_cash.value(document.toCaseFolded());
}

} // namespace talvo
