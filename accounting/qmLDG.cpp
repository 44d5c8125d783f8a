#include "accounting/qmLDG.h"

#include <QDateTime>
#include <QVariant>

#include "accounting/LedgerQueries.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"

namespace talvo {

using ledger::OpenOrRequery;
using ledger::QueryConnection;

namespace {

QDateTime dayStart(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

} // namespace

// ---- TLDGQueryObject

TLDGQueryObject::TLDGQueryObject(QObject *owner, TfwConnection *connection, const QString &sql)
    : QObject(owner)
{
    m_connection = QueryConnection(this, connection);
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_query->SetSQLText(sql);
    m_query->Prepare();
}

void TLDGQueryObject::SetCompanyParam()
{
    if (dataset::SqlParameter *p = m_query->FindParam(QStringLiteral("PARAM_EMPRESA")))
        p->setValue(int(CurrentCompany));
}

void TLDGQueryObject::Run()
{
    OpenOrRequery(*m_query);
}

QVariant TLDGQueryObject::FirstValue() const
{
    if (m_query->IsEmpty())
        return QVariant();
    const dataset::Field *f = m_query->Fields().at(0);
    return f->IsNull() ? QVariant() : f->Value();
}

// ---- TLDGBuscarEjercicio

TLDGBuscarEjercicio::TLDGBuscarEjercicio(QObject *owner, TfwConnection *connection)
    : TLDGQueryObject(owner, connection,
          QStringLiteral("SELECT Ejercicio FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA"
                         " AND FechaApertura <= :PARAM_FECHA1 AND FechaCierre >= :PARAM_FECHA2"))
{
}

qint16 TLDGBuscarEjercicio::Execute(bool raiseIfNone, const QDate &fecha)
{
    SetCompanyParam();
    m_query->ParamByName(QStringLiteral("PARAM_FECHA1"))->setValue(dayStart(fecha));
    m_query->ParamByName(QStringLiteral("PARAM_FECHA2"))->setValue(dayStart(fecha));
    Run();
    const QVariant year = FirstValue();
    if (year.isNull()) {
        if (raiseIfNone)
            RaiseNoFiscalYearForDate(fecha);
        return 0;
    }
    return qint16(year.toInt());
}

} // namespace talvo
