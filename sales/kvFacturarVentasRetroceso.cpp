// The roll-back of a sales invoice and the wrapper that rolls back one
// invoice per call.
#include <QDateTime>
#include <QScopeGuard>

#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "masterdata/dmConta.h"
#include "platform/core/FormatDateTime.h"
#include "sales/dmFacturasVentas.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::kvFacturarVentas {

namespace {

// A statement on the process connection with the company bound.
std::unique_ptr<TfwQuery> rollBackStatement(TfwConnection *connection, int empresa, const QString &sql)
{
    auto q = std::make_unique<TfwQuery>();
    q->SetDBConnection(connection);
    q->SetSQLText(sql);
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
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

struct TpuRetrocesoFacturacion::Invoice {
    QString Numero;
    int Serie = 0;
    QDate Fecha;
    int Estado = 0;
    int Cliente = 0;
    QString CtaPago;
    QString FacturaAbonada;
    QString Proyecto;
    int MetodoFacturacion = 0;
    int CertificacionNum = 0;
    int AsientoEjercicio = 0;
    int AsientoNumero = 0;
    bool EnviadaEDI = false;
    bool Impresa = false;
};

TpuRetrocesoFacturacion::TpuRetrocesoFacturacion(int company, QObject *owner)
    : TfwProcessUnit(owner)
    , m_empresa(company)
    , m_connection(new TfwConnection(this))
{
    IncidencesTitle = QStringLiteral("Retroceso Facturación");
    ProcessConnection = m_connection;
}

TpuRetrocesoFacturacion::~TpuRetrocesoFacturacion() = default;

void TpuRetrocesoFacturacion::warn(const QString &text, quint8 kind)
{
    Incidences()->Add(text, kind);
}

void TpuRetrocesoFacturacion::ProcessItem()
{
    const QString numero = NumFactura;
    // The components live for the item: the connection is closed after
    // every run, which their prepared statements would not survive.
    QObject components;
    const TfwContext context {.Company = m_empresa};
    m_facturas = TfwDataComponent::Create<sales::TdcFacturasVentas>(&components, QString(), m_connection, context);
    m_contadores = TfwDataComponent::Create<TdcContadores>(&components, QString(), m_connection, context);
    const auto forget = qScopeGuard([this] {
        m_facturas = nullptr;
        m_contadores = nullptr;
    });
    if (OnStatus)
        OnStatus(QStringLiteral("Retrocediendo Factura: ") + numero);
    auto q = rollBackStatement(m_connection, m_empresa,
        QStringLiteral(
            "SELECT Numero, Serie, Fecha, Estado, Cliente, Nombre, CtaPago, FacturaAbonada, Proyecto,"
            " MetodoFacturacion, CertificacionNum, AsientoEjercicio, AsientoNumero, EDIFechaEnvio,"
            " FechaPrimeraImpr FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    q->Open();
    if (q->IsEmpty()) {
        warn(numero + QStringLiteral(" Número de factura inexistente"), ikError);
        return;
    }
    Invoice invoice;
    invoice.Numero = textOf(*q, "Numero");
    invoice.Serie = intOf(*q, "Serie");
    invoice.Fecha = q->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date();
    invoice.Estado = intOf(*q, "Estado");
    invoice.Cliente = intOf(*q, "Cliente");
    invoice.CtaPago = textOf(*q, "CtaPago").trimmed();
    invoice.FacturaAbonada = textOf(*q, "FacturaAbonada").trimmed();
    invoice.Proyecto = textOf(*q, "Proyecto").trimmed();
    invoice.MetodoFacturacion = intOf(*q, "MetodoFacturacion");
    invoice.CertificacionNum = intOf(*q, "CertificacionNum");
    invoice.AsientoEjercicio = intOf(*q, "AsientoEjercicio");
    invoice.AsientoNumero = intOf(*q, "AsientoNumero");
    invoice.EnviadaEDI = !q->FieldByName(QStringLiteral("EDIFechaEnvio"))->IsNull();
    const auto *printed = q->FieldByName(QStringLiteral("FechaPrimeraImpr"));
    invoice.Impresa = !printed->IsNull() && printed->AsDateTime().date() > QDate(1899, 12, 30);
    Nombre = textOf(*q, "Nombre");
    q.reset();

    CheckPeriodLock(*CompanySettings(*m_connection, m_empresa), invoice.Fecha);
    if (!checkInvoice(invoice))
        return;

    giveBackMandate(invoice);
    for (const char *table : {"FacturasVentasComi", "FacturasVentasIVA"}) {
        auto del = rollBackStatement(m_connection, m_empresa,
            QStringLiteral("DELETE FROM %1 WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO")
                .arg(QLatin1String(table)));
        del->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
        del->ExecSQL();
    }
    auto bills = rollBackStatement(m_connection, m_empresa,
        QStringLiteral(
            "DELETE FROM Efectos WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_NUMERO"));
    bills->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    bills->ExecSQL();

    const bool numberGivenBack = undoNumber(invoice);
    reopenDeliveryNotes(invoice, numberGivenBack);
    releaseCreditBill(invoice);
    undoCertification(invoice);
    deleteJournalEntry(invoice);

    const QString printedText = invoice.Impresa
        ? QStringLiteral(" Por favor destruya todas las copias impresas de esta factura.")
        : QString();
    if (numberGivenBack) {
        auto del = rollBackStatement(m_connection, m_empresa,
            QStringLiteral("DELETE FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
        del->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
        del->ExecSQL();
        warn(invoice.Numero + QStringLiteral(" La Factura ha sido Borrada.") + printedText, 0);
        fixCounterDate(invoice.Serie);
    } else {
        warn(invoice.Numero + QStringLiteral(" La Factura ha sido Retrocedida") + printedText, 0);
        keepRolledBack(invoice);
    }

    NumFacturaProcesada = invoice.Numero;
    DoItemProcessed();
}

// The refusals come before any change; false stops the item.
bool TpuRetrocesoFacturacion::checkInvoice(const Invoice &invoice)
{
    const QString &numero = invoice.Numero;
    if (invoice.Estado == 0) {
        warn(numero + QStringLiteral(" Esta Factura ya estaba Retrocedida."), ikError);
        return false;
    }
    const QDate settled = GetVATSettlementDate(m_connection, m_empresa);
    if (settled.isValid() && invoice.Fecha <= settled) {
        warn(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\n"
                            "No es posible introducir, modificar o borrar facturas con fecha anterior al %1 "
                            "porque este periodo ya ha sido declarado.")
                 .arg(DateToStr(settled)),
            ikError);
        return false;
    }
    if (invoice.EnviadaEDI)
        warn(numero + QStringLiteral(" AVISO: Esta factura ya ha sido enviada a EDI"), ikWarning);

    auto bills = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("SELECT Estado, Remesa, Situacion, Cancelado FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_NUMERO ORDER BY Numero"));
    bills->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    for (bills->Open(); !bills->Eof(); bills->Next()) {
        if (intOf(*bills, "Estado") == 1)
            warn(numero + QStringLiteral(" Efectos Impresos."), ikWarning);
        if (!textOf(*bills, "Remesa").trimmed().isEmpty()) {
            warn(numero + QStringLiteral(" Factura con Efectos Remesados."), ikError);
            return false;
        }
        if (intOf(*bills, "Cancelado") == 1) {
            warn(numero
                    + (intOf(*bills, "Situacion") == 2 ? QStringLiteral(" Factura Abono cancelada por otra factura")
                                                       : QStringLiteral(" Factura con Efectos Cancelados.")),
                ikError);
            return false;
        }
    }

    auto cash = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("SELECT COUNT(*) AS Movimientos FROM CajasMovimientosDocumentos"
                       " WHERE Empresa = :PARAM_EMPRESA AND TipoMovimiento = 0 AND TipoDocumento = 2"
                       " AND Documento = :PARAM_NUMERO"));
    cash->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    cash->Open();
    if (intOf(*cash, "Movimientos") > 0) {
        warn(numero + QStringLiteral(" No es posible retroceder esta factura porque tiene movimientos de caja"),
            ikError);
        return false;
    }
    return true;
}

// The invoicing counted a use of the customer's mandate, and a one-off
// mandate was cancelled by it.
void TpuRetrocesoFacturacion::giveBackMandate(const Invoice &invoice)
{
    if (invoice.CtaPago.isEmpty())
        return;
    auto q = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("UPDATE ClientesCtaPago SET ContadorUsada = COALESCE(ContadorUsada, 0) - 1,"
                       " Cancelada = CASE WHEN SEPA_TipoPago = 1 THEN 0 ELSE Cancelada END"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE AND Codigo = :PARAM_CTAPAGO"
                       " AND COALESCE(LTRIM(RTRIM(SEPA_ReferenciaMandato)), '') <> ''"));
    q->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(invoice.Cliente);
    q->ParamByName(QStringLiteral("PARAM_CTAPAGO"))->setValue(invoice.CtaPago);
    q->ExecSQL();
}

// Only the highest number of the series can go back to the counter, and
// only while the counter still ends on it.
bool TpuRetrocesoFacturacion::undoNumber(const Invoice &invoice)
{
    QString last;
    m_facturas->LastNumber(invoice.Serie, last);
    if (last != invoice.Numero)
        return false;
    return m_contadores->UndoLastNumber(ccFacturaVentas, invoice.Serie, invoice.Fecha, invoice.Numero, m_empresa);
}

void TpuRetrocesoFacturacion::reopenDeliveryNotes(const Invoice &invoice, bool numberGivenBack)
{
    auto links = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("SELECT A.Numero, A.ReciboACuenta FROM FacturasVentasAlba L"
                       " INNER JOIN AlbaranesVentasCab A ON A.Empresa = L.Empresa AND A.Numero = L.NumAlbaran"
                       " WHERE L.Empresa = :PARAM_EMPRESA AND L.Numero = :PARAM_NUMERO ORDER BY L.NumAlbaran"));
    links->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    struct Note {
        QString Numero;
        int ReciboACuenta = 0;
    };
    QList<Note> notes;
    for (links->Open(); !links->Eof(); links->Next())
        notes.append({textOf(*links, "Numero"), intOf(*links, "ReciboACuenta")});
    links.reset();

    // The notes' update stamps stay as they were: reopening is not an edit.
    auto reopen = rollBackStatement(m_connection, m_empresa,
        numberGivenBack
            ? QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, ImporteCobrado = 0, NumFactura = NULL"
                             " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO")
            : QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, ImporteCobrado = 0"
                             " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    for (const Note &note : notes) {
        reopen->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(note.Numero);
        reopen->ExecSQL();
        if (note.ReciboACuenta == 0)
            continue;
        auto receipt = rollBackStatement(m_connection, m_empresa,
            QStringLiteral("SELECT Situacion, Cancelado FROM Efectos WHERE Empresa = :PARAM_EMPRESA"
                           " AND Numero = :PARAM_EFECTO AND CanceladoEnFactura = :PARAM_FACTURA"));
        receipt->ParamByName(QStringLiteral("PARAM_EFECTO"))->setValue(note.ReciboACuenta);
        receipt->ParamByName(QStringLiteral("PARAM_FACTURA"))->setValue(invoice.Numero);
        receipt->Open();
        if (receipt->IsEmpty())
            continue;
        if (intOf(*receipt, "Situacion") != 3) {
            warn(QStringLiteral("El Recibo a Cuenta del Albarán: ") + note.Numero + QStringLiteral(" No es correcto"),
                ikWarning);
        } else if (intOf(*receipt, "Cancelado") == 1) {
            auto release = rollBackStatement(m_connection, m_empresa,
                QStringLiteral("UPDATE Efectos SET Cancelado = 0, CanceladoEnFactura = NULL"
                               " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_EFECTO"));
            release->ParamByName(QStringLiteral("PARAM_EFECTO"))->setValue(note.ReciboACuenta);
            release->ExecSQL();
        }
    }
}

// The credit bill the invoice deducted is pending again.
void TpuRetrocesoFacturacion::releaseCreditBill(const Invoice &invoice)
{
    if (invoice.FacturaAbonada.isEmpty())
        return;
    // The bill this invoice cancelled: a credit invoice with several bills
    // may have its others deducted by other invoices, which keep theirs.
    // Rows that do not say which invoice cancelled them fall back to the
    // credit invoice's first bill.
    auto q = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("UPDATE Efectos SET Cancelado = 0, FechaCancel = NULL, Comentario = NULL"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = COALESCE((SELECT MIN(Numero) FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_FACTURA"
                       " AND Cancelado = 1 AND CanceladoEnFactura = :PARAM_NUMERO), (SELECT MIN(Numero) FROM Efectos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Cartera = 0 AND Factura = :PARAM_FACTURA))"));
    q->ParamByName(QStringLiteral("PARAM_FACTURA"))->setValue(invoice.FacturaAbonada);
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    q->ExecSQL();
}

// The project's certification number goes back when this invoice took the
// last one.
void TpuRetrocesoFacturacion::undoCertification(const Invoice &invoice)
{
    if (invoice.Proyecto.isEmpty() || invoice.MetodoFacturacion != 1)
        return;
    auto project = rollBackStatement(m_connection, m_empresa,
        QStringLiteral(
            "SELECT UltimaCertificacion FROM Proyectos WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PROYECTO"));
    project->ParamByName(QStringLiteral("PARAM_PROYECTO"))->setValue(invoice.Proyecto);
    project->Open();
    if (project->IsEmpty())
        RaiseStop(QStringLiteral("No existe el proyecto ") + invoice.Proyecto);
    if (intOf(*project, "UltimaCertificacion") != invoice.CertificacionNum)
        return;
    auto step = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("UPDATE Proyectos SET UltimaCertificacion = UltimaCertificacion - 1"
                       " WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_PROYECTO"));
    step->ParamByName(QStringLiteral("PARAM_PROYECTO"))->setValue(invoice.Proyecto);
    step->ExecSQL();
    auto clear = rollBackStatement(m_connection, m_empresa,
        QStringLiteral(
            "UPDATE FacturasVentas SET MetodoFacturacion = 0, CertificacionNum = 0, CertificacionTexto = NULL"
            " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    clear->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    clear->ExecSQL();
}

void TpuRetrocesoFacturacion::deleteJournalEntry(const Invoice &invoice)
{
    QString note;
    if (invoice.Estado == 3 || invoice.AsientoNumero != 0)
        note = QStringLiteral("Factura Contabilizada. Debera borrar manualmente el asiento contable de esta factura.");
    if (invoice.AsientoNumero != 0) {
        TkvBorrarAsiento borrar(nullptr, m_connection);
        if (borrar.Execute(GetPostingCompany(*m_connection, m_empresa, invoice.Serie), invoice.AsientoEjercicio,
                invoice.AsientoNumero, invoice.Numero))
            note = QStringLiteral(" El Asiento Contable de la factura ha sido Borrado");
    }
    if (!note.isEmpty())
        warn(invoice.Numero + u' ' + note, 0);
}

// The counter's last-used date follows the invoice that is now the last.
void TpuRetrocesoFacturacion::fixCounterDate(int serie)
{
    QString last;
    m_facturas->LastNumber(serie, last);
    if (last.isEmpty())
        return;
    auto q = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("SELECT Fecha FROM FacturasVentas WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(last);
    q->Open();
    if (q->IsEmpty())
        return;
    const QDateTime fecha = q->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
    if (!m_contadores->HasActiveCounter(ccFacturaVentas, serie, fecha.date()))
        return;
    if (m_contadores->FechaUltUsado->AsDateTime() == fecha)
        return;
    m_contadores->Edit();
    m_contadores->FechaUltUsado->setAsDateTime(fecha);
    m_contadores->Post();
}

// The row stays with its number, date, customer and total so that invoicing
// its notes again reuses them.
void TpuRetrocesoFacturacion::keepRolledBack(const Invoice &invoice)
{
    auto q = rollBackStatement(m_connection, m_empresa,
        QStringLiteral("UPDATE FacturasVentas SET Estado = 0, FechaActualizado = :PARAM_AHORA, ImporteDtos = 0,"
                       " ImporteNeto = 0, ImporteIVA = 0, PorcFinan = 0, ImporteFinan = 0, PorcIRPF = 0,"
                       " ImporteIRPF = 0, ImporteSuplidos = 0, ImporteIPV = 0, ImporteCobrado = 0,"
                       " ImporteCobradoACuenta = 0, CosteDL = 0, Comision = 0, ImporteAbonado = 0, CalculoIRPF = 0,"
                       " GrupoIRPF = 0, AsientoEjercicio = 0, AsientoNumero = 0, TipoIRPF = NULL,"
                       " FacturaAbonada = NULL, Proyecto = NULL"
                       " WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO"));
    q->ParamByName(QStringLiteral("PARAM_AHORA"))->setValue(QDateTime::currentDateTime());
    q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(invoice.Numero);
    q->ExecSQL();
}

// ---- TpuRetrocederFactura

TpuRetrocederFactura::TpuRetrocederFactura(int company, QObject *owner)
    : QObject(owner)
    , m_company(company)
{
}

TpuRetrocederFactura::~TpuRetrocederFactura() = default;

bool TpuRetrocederFactura::Retroceder(const QString &numFactura)
{
    if (!m_process) {
        m_process = new TpuRetrocesoFacturacion(m_company, this);
        m_process->ShowIncidencesAtEnd = false;
        m_process->OnNextItem = [this](TfwProcessUnit *, bool &done) {
            if (m_handedOver) {
                done = true;
                return;
            }
            m_process->NumFactura = m_numFactura;
            m_handedOver = true;
        };
        m_process->OnItemProcessed = [](TfwProcessUnit *) {};
    }
    m_numFactura = numFactura;
    m_handedOver = false;
    if (m_process->Execute(false))
        return true;
    if (ShowIncidences || m_process->Incidences()->ErrorCount() > 0)
        m_process->Incidences()->Show();
    return false;
}

} // namespace talvo::kvFacturarVentas
