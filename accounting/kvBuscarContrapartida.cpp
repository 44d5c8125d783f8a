/*
 * Finds the newest entry line where an account was posted with a given model and reads that
 * entry's rows from there on. Prepare must run first: it fills the query and remembers the model
 * and whether rows came back. FindModelLine and LastLineOfModel then walk those same rows from the
 * start, so they can be called repeatedly and in either order.
 */
#include "accounting/kvBuscarContrapartida.h"

#include <QVariant>

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

void setParam(TfwQuery *query, const char *name, const QVariant &value)
{
    query->ParamByName(QString::fromLatin1(name))->setValue(value);
}

QString text(const TfwQuery *query, const char *name)
{
    const dataset::Field *f = query->FieldByName(QString::fromLatin1(name));
    return f->IsNull() ? QString() : f->AsString();
}

// A null becomes 0, which the look-ups treat as a line without a model.
int number(const TfwQuery *query, const char *name)
{
    const dataset::Field *f = query->FieldByName(QString::fromLatin1(name));
    return f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

// ---- TkvBuscarContrapartida

TkvBuscarContrapartida::TkvBuscarContrapartida(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection, 0,
        QStringLiteral("SELECT L.Modelo, L.ModeloLinea, L.Cuenta, L.Centro FROM LDGAsientosLin L"
                       " INNER JOIN (SELECT TOP 1 A.Empresa, A.Ejercicio, A.Numero, A.Linea FROM LDGAsientosLin A"
                       " INNER JOIN LDGAsientosCab C ON C.Empresa = A.Empresa AND C.Ejercicio = A.Ejercicio"
                       " AND C.Numero = A.Numero"
                       " WHERE A.Empresa = :PARAM_EMPRESA AND A.Cuenta = :PARAM_CUENTA AND A.Modelo = :PARAM_MODELO"
                       " AND NOT (A.Ejercicio = :PARAM_APUNTEACTUALEJERCICIO AND A.Numero = :PARAM_APUNTEACTUALNUMERO"
                       " AND A.Linea = :PARAM_APUNTEACTUALLINEA)"
                       " ORDER BY A.Ejercicio DESC, C.Fecha DESC, A.Linea DESC) X"
                       " ON L.Empresa = X.Empresa AND L.Ejercicio = X.Ejercicio AND L.Numero = X.Numero"
                       " WHERE L.Linea >= X.Linea"
                       " ORDER BY L.Linea, L.ModeloLinea, L.Cuenta, L.Centro"))
{
}

// The newest entry is chosen by year, then date; on equal dates the highest line number wins. The
// year, number and line passed in exclude just that one line from the choice of the starting
// point.
bool TkvBuscarContrapartida::Prepare(
    int empresa, const QString &cuenta, int modelo, int ejercicio, int numero, int linea)
{
    // Only the test trims; the query receives the account exactly as it was given.
    if (cuenta.trimmed().isEmpty())
        return false;
    setParam(m_query, "PARAM_EMPRESA", empresa);
    setParam(m_query, "PARAM_CUENTA", cuenta);
    setParam(m_query, "PARAM_MODELO", modelo);
    setParam(m_query, "PARAM_APUNTEACTUALEJERCICIO", ejercicio);
    setParam(m_query, "PARAM_APUNTEACTUALNUMERO", numero);
    setParam(m_query, "PARAM_APUNTEACTUALLINEA", linea);
    Run();
    m_cuenta = cuenta;
    m_modelo = modelo;
    m_found = !m_query->IsEmpty();
    return m_found;
}

bool TkvBuscarContrapartida::FindModelLine(int modeloLinea, QString &cuenta, QString &centro, QString &otroModelo)
{
    cuenta.clear();
    centro.clear();
    otroModelo.clear();
    if (!m_found || !m_query->Active())
        return false;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const int modelo = number(m_query, "Modelo");
        // A line without a model does not end the search, but one of another model does. With
        // model 7 prepared and rows of models 7, 0 and 9, the third row stops the walk and "9" is
        // reported.
        if (modelo > 0 && modelo != m_modelo) {
            otroModelo = QString::number(modelo);
            return false;
        }
        if (number(m_query, "ModeloLinea") == modeloLinea) {
            cuenta = text(m_query, "Cuenta");
            centro = text(m_query, "Centro");
            return true;
        }
    }
    return false;
}

bool TkvBuscarContrapartida::LastLineOfModel(QString &cuenta, QString &centro, QString &otroModelo)
{
    cuenta.clear();
    centro.clear();
    otroModelo.clear();
    if (!m_found || !m_query->Active())
        return false;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const int modelo = number(m_query, "Modelo");
        if (modelo > 0 && modelo != m_modelo) {
            otroModelo = QString::number(modelo);
            return false;
        }
        // Each row overwrites the one before, so the values left at the end are those of the last
        // row read, which may be a line without a model.
        cuenta = text(m_query, "Cuenta");
        centro = text(m_query, "Centro");
    }
    return true;
}

} // namespace talvo
