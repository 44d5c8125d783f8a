// The roll-back of a purchase invoice and the wrapper that rolls back one
// invoice per call.
#include <QDateTime>

#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatDateTime.h"
#include "purchases/kvFacturarCompras.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::kvFacturarCompras {

namespace {

// A statement on the process connection with the company and the invoice
// bound.
std::unique_ptr<TfwQuery> statement(TfwConnection *connection, int empresa, const QString &numero, const QString &sql)
{
    auto q = std::make_unique<TfwQuery>();
    q->SetDBConnection(connection);
    q->SetSQLText(sql);
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    return q;
}

QString textOf(const TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsString();
}

int intOf(const TfwQuery &q, const char *name)
{
    const auto *field = q.FieldByName(QLatin1String(name));
    return field->IsNull() ? 0 : field->AsInteger();
}

} // namespace

TpuRetrocesoFacturacion::TpuRetrocesoFacturacion(QObject *owner)
    : TfwProcessUnit(owner)
    , m_connection(new TfwConnection(this))
{
    IncidencesTitle = QStringLiteral("Retroceso Facturación");
    ProcessConnection = m_connection;
}

TpuRetrocesoFacturacion::~TpuRetrocesoFacturacion() = default;

void TpuRetrocesoFacturacion::ProcessItem()
{
    const QString numero = NumFactura;
    const int empresa = CurrentCompany;
    if (OnStatus)
        OnStatus(QStringLiteral("Retrocediendo Factura: ") + numero);
    const auto run = [&](const QString &sql) {
        auto q = statement(m_connection, empresa, numero, sql);
        q->ExecSQL();
    };

    auto q = statement(m_connection, empresa, numero,
        QStringLiteral("SELECT Numero, Serie, FechaRegistro, Estado, AsientoEjercicio, AsientoNumero"
                       " FROM FacturasCompras WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->Open();
    if (q->IsEmpty()) {
        Incidences()->Add(numero + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    const int serie = intOf(*q, "Serie");
    const auto *registro = q->FieldByName(QStringLiteral("FechaRegistro"));
    const QDate fechaRegistro = registro->IsNull() ? QDate() : registro->AsDateTime().date();
    const int estado = intOf(*q, "Estado");
    const int asientoEjercicio = intOf(*q, "AsientoEjercicio");
    const int asientoNumero = intOf(*q, "AsientoNumero");
    q.reset();

    CheckPeriodLock(*CompanySettings(*m_connection, empresa), fechaRegistro);
    const QDate settled = GetVATSettlementDate(m_connection, empresa);
    if (settled.isValid() && fechaRegistro <= settled) {
        Incidences()->Add(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                                         "No es posible introducir, modificar o borrar facturas con fecha anterior al "
                                         "%1 porque este periodo ya ha sido declarado.")
                              .arg(DateToStr(settled)),
            ikError);
        return;
    }
    if (estado == 0) {
        Incidences()->Add(numero + QStringLiteral(" Ya esta Retrocedida."), ikError);
        return;
    }

    auto bills = statement(m_connection, empresa, numero,
        QStringLiteral("SELECT Estado, Remesa, Situacion, Cancelado FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 1 AND Factura = :PARAM_NUMERO ORDER BY Numero"));
    for (bills->Open(); !bills->Eof(); bills->Next()) {
        if (intOf(*bills, "Estado") == 1)
            Incidences()->Add(numero + QStringLiteral(" Efectos Impresos."), ikWarning);
        if (!textOf(*bills, "Remesa").trimmed().isEmpty()) {
            Incidences()->Add(numero + QStringLiteral(" Factura con Efectos Remesados."), ikError);
            return;
        }
        if (intOf(*bills, "Situacion") == 2 && intOf(*bills, "Cancelado") == 1) {
            Incidences()->Add(numero + QStringLiteral(" Factura Abono cancelada por otra factura"), ikError);
            return;
        }
    }
    bills.reset();

    run(QStringLiteral(
        "DELETE FROM Efectos WHERE Empresa = :PARAM_EMPRESA AND Cartera = 1 AND Factura = :PARAM_NUMERO"));
    run(QStringLiteral("DELETE FROM FacturasComprasIVA WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    // Reopening is not an edit: the notes' update stamps stay as they were.
    run(QStringLiteral("UPDATE AlbaranesComprasCab SET Estado = 0, NumFactura = NULL WHERE Empresa = :PARAM_EMPRESA"
                       " AND Numero IN (SELECT NumAlbaran FROM FacturasComprasAlba"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO)"));

    if (estado == 3 && asientoNumero != 0) {
        QString note
            = QStringLiteral("Factura Contabilizada. Debera borrar manualmente el asiento contable de esta factura.");
        TkvBorrarAsiento borrar(nullptr, m_connection);
        if (borrar.Execute(GetPostingCompany(*m_connection, empresa, serie), asientoEjercicio, asientoNumero, numero))
            note = QStringLiteral(" El Asiento Contable de la factura ha sido Borrado");
        Incidences()->Add(numero + u' ' + note, ikWarning);
    }
    run(QStringLiteral("DELETE FROM FacturasCompras WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    DoItemProcessed();
}

// ---- TpuRetrocederFactura

TpuRetrocederFactura::TpuRetrocederFactura(QObject *owner)
    : QObject(owner)
{
}

TpuRetrocederFactura::~TpuRetrocederFactura() = default;

bool TpuRetrocederFactura::Retroceder(const QString &numFactura)
{
    if (!m_process) {
        m_process = new TpuRetrocesoFacturacion(this);
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            if (m_handedOver) {
                done = true;
                return;
            }
            m_process->NumFactura = m_numFactura;
            m_handedOver = true;
        };
    }
    m_numFactura = numFactura;
    m_handedOver = false;
    return m_process->Execute(false);
}

} // namespace talvo::kvFacturarCompras
