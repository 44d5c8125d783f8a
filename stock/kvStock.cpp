#include "stock/kvStock.h"

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The platform's zero date: a date field left empty.
bool isZeroDate(const QDate &d)
{
    return !d.isValid() || d == QDate(1899, 12, 30);
}

} // namespace

// ---- TkvStock

TkvStock::TkvStock(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

TkvStock::~TkvStock() = default;

TfwConnection *TkvStock::connection() const
{
    return m_connection ? m_connection : static_cast<TfwConnection *>(SessionConnection);
}

TfwQuery *TkvStock::newQuery(const QString &sql)
{
    auto *q = new TfwQuery(this);
    q->SetDBConnection(connection());
    q->SQL().SetText(sql);
    return q;
}

bool TkvStock::Check(const QString &, const QString &Almacen, const QString &, const QString &, const QString &,
    const QString &, const QDate &, Currency, const QDate &Fecha, int, bool RaiseOnError, bool)
{
    m_message.clear();
    if (!CheckWarehouseActive(Almacen, RaiseOnError))
        return false;
    CheckPeriod(Fecha);
    return true;
}

bool TkvStock::CheckWarehouseActive(const QString &Almacen, bool RaiseOnError)
{
    if (Almacen.trimmed().isEmpty())
        return true;
    std::unique_ptr<TfwQuery> q(newQuery(
        QStringLiteral("SELECT Activo FROM Almacenes WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_ALMACEN")));
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    q->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    q->Open();
    if (q->IsEmpty() || q->Fields().at(0)->AsInteger() != 0)
        return true;
    const QString text = QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos en el Almacén: ")
        + Almacen + QStringLiteral(".");
    if (RaiseOnError)
        throw EStop(text);
    m_message = text;
    return false;
}

void TkvStock::CheckPeriod(const QDate &Fecha)
{
    TkvPeriodoProtegidoAlmacen2 period(nullptr, connection());
    period.Check(-1, Fecha);
}

Currency TkvStock::GetStock(const QString &, const QString &)
{
    return Currency();
}

Currency TkvStock::GetCost(const QString &, const QString &, const QString &, const QDate &)
{
    return Currency();
}

void TkvStock::SetPrevious(const QString &Producto, const QString &Almacen, const QString &Lote,
    const QString &Atributo1, const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad,
    Currency Unidades)
{
    m_previous = {true, Producto, Almacen, Lote, Atributo1, Atributo2, Atributo3, FechaCaducidad, Unidades};
}

void TkvStock::ClearPrevious()
{
    m_previous = Previous();
}

// ---- TkvAlmacenActivo

TkvAlmacenActivo::TkvAlmacenActivo(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

void TkvAlmacenActivo::Check(const QString &)
{
}

// ---- TkvPeriodoProtegidoAlmacen2

TkvPeriodoProtegidoAlmacen2::TkvPeriodoProtegidoAlmacen2(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

void TkvPeriodoProtegidoAlmacen2::Check(int, const QDate &Fecha)
{
    if (isZeroDate(Fecha))
        return;
    const QDate lock = kvRegistroEmpresaActiva().PeriodoProtegido;
    if (lock.isValid() && Fecha < lock)
        throw EStop(QStringLiteral(
                        "Periodo Bloqueado: No se Permite Modificar o Realizar nuevos movimientos de Almacen con fecha "
                        "inferior al ")
            + lock.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace talvo
