/*
 * Applies the rules of a deposit container without needing a form. Event handlers installed at
 * construction validate and copy master data, number new containers and block changes to finished
 * ones, while the public methods check, finish and reopen. A container goes from reservation to
 * deposit once it has a movement, then to finished through FinishDeposit, and back to deposit
 * through ReopenDeposit, which lifts the block with a flag. The validation handlers position the
 * master-data components from which the change handlers then copy, so validation has to come
 * first.
 */
#include "customs/GDAContainer.h"

#include <QDate>
#include <QScopedValueRollback>
#include <cmath>

#include "customs/CustomsQuestions.h"
#include "customs/DepositValues.h"
#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::customs {

using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// A null source clears the target, so a value from the previously chosen record does not linger.
void copyText(dataset::Field *target, const dataset::Field *source)
{
    if (source->IsNull())
        target->Clear();
    else
        target->setAsString(source->AsString());
}

} // namespace

QString GDAFinishedText()
{
    return QStringLiteral("Deposito Finalizado");
}

QString GDANoRightText()
{
    return QStringLiteral("No tiene permiso para realizar esta acción");
}

// A transfer uses the same window in both directions, while RPA has one for each: TkvGD031MER for
// an entry and TkvGD031MSR for an exit. An exit to the owner has no case of its own and falls to
// the default, TkvGD031MS.
QString GDAMovementWindowClass(int tipo, int origenDestino)
{
    if (tipo == kGDAEntrada) {
        switch (origenDestino) {
        case kGDAPropietario:
            return QStringLiteral("TkvGD031ME");
        case kGDARPA:
            return QStringLiteral("TkvGD031MER");
        case kGDATraspaso:
            return QStringLiteral("TkvGD031MT");
        default:
            return QStringLiteral("TkvGD031MS");
        }
    }
    if (tipo == kGDASalida) {
        switch (origenDestino) {
        case kGDARPA:
            return QStringLiteral("TkvGD031MSR");
        case kGDATraspaso:
            return QStringLiteral("TkvGD031MT");
        default:
            return QStringLiteral("TkvGD031MS");
        }
    }
    return QString();
}

// The flags start as false, so a state not named here enables nothing. A new entry is offered only
// for a reservation; once the first movement has put the container in deposit, exits take its
// place.
TGDAContainerCommands GDAContainerCommands(int estado)
{
    TGDAContainerCommands c;
    c.inspeccionFacturar = estado == kGDAEnDeposito;
    c.crearAlbaran = estado == kGDAEnDeposito;
    c.finalizar = estado == kGDAEnDeposito;
    c.retroceder = estado == kGDAFinalizado;
    c.nuevaEntrada = estado == kGDAReserva;
    c.nuevaSalida = estado == kGDAEnDeposito;
    return c;
}

TpcGDAContenedor::TpcGDAContenedor(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_context(context)
{
    // Held as a function so that the right is read when reopening is asked for, and so that the
    // owner can replace the source.
    HoldsRestrictedRight = [] { return CurrentUserHoldsRestrictedAreaRight(); };
    m_containers
        = TfwDataComponent::Create<TdcGDAContenedores>(this, QStringLiteral("GDAContenedores"), &m_connection, context);
    m_headings = TfwDataComponent::Create<TdcGDAPartidasArencelarias>(
        this, QStringLiteral("GDAPartidasArencelarias"), &m_connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), &m_connection, context);
    m_products = TfwDataComponent::Create<goodsstorage::TdcMFSProductos>(
        this, QStringLiteral("MFSProductos"), &m_connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), &m_connection, context);
    m_stock = new TqpStockContenedor(this, &m_connection);
    m_count = new TfwQuery(this);
    m_count->SetDBConnection(&m_connection);
    // Comes after the components are created, because it sets handlers on the container's data set
    // and fields.
    installRules();
}

void TpcGDAContenedor::installRules()
{
    TdcGDAContenedores &c = *m_containers;
    dataset::DataSet *ds = c.DataSet();
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { frozenGuard(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        frozenGuard();
        deleteGuard();
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { assignNumber(); });

    // The customer is looked up even when the field is blank, which reads as 0, whereas a blank
    // heading or product is accepted. The usage check works on the customer just selected.
    c.Cliente->OnValidate = [this](Field &field) {
        const TfwHourglass hourglass;
        m_customers->SelectByPKOrRaise(IntegerOf(&field));
        m_customers->CheckUseInDocument();
    };
    // Copies from the customer that validation has just positioned. The customer's data also
    // becomes the place of origin, overwriting what was there.
    c.Cliente->OnChange = [this](Field &) {
        TdcGDAContenedores &t = *m_containers;
        const TdcClientes &s = *m_customers;
        copyText(t.ClienteNombre, s.Nombre);
        copyText(t.ProcedenciaNombre, s.Nombre);
        copyText(t.ProcedenciaDireccion, s.DirFiscal1);
        copyText(t.ProcedenciaDireccion2, s.DirFiscal2);
        copyText(t.ProcedenciaPoblacion, s.Poblacion);
        copyText(t.ProcedenciaCP, s.CPostal);
        copyText(t.ProcedenciaEstado, s.Estado);
        copyText(t.ProcedenciaPais, s.Pais);
        copyText(t.ProcedenciaResponsable, s.Responsable);
        copyText(t.ProcedenciaTelefono, s.Telefono1);
    };
    c.PartidaArencelaria->OnValidate = [this](Field &field) {
        if (!IsBlankValue(&field))
            m_headings->SelectByPKOrRaise(field.AsString());
    };
    // A blank code skips the lookup, so the heading component may still stand on an earlier
    // record. Without this test the name of that record would be copied; with it, the present name
    // stays.
    c.PartidaArencelaria->OnChange = [this](Field &field) {
        if (!IsBlankValue(&field))
            copyText(m_containers->PartidaArencelariaNombre, m_headings->Descripcion);
    };
    c.Producto->OnValidate = [this](Field &field) {
        if (!IsBlankValue(&field))
            m_products->SelectByPKOrRaise(field.AsString());
    };
    c.Producto->OnChange = [this](Field &field) {
        if (!IsBlankValue(&field))
            copyText(m_containers->ProductoNombre, m_products->Nombre);
    };
}

void TpcGDAContenedor::frozenGuard()
{
    // Relies on the numeric order of the states: whatever lies above kGDAEnDeposito is frozen. The
    // flag is set only while ReopenDeposit runs.
    if (m_reopening || Estado() <= kGDAEnDeposito)
        return;
    if (ShowMessageBar)
        ShowMessageBar(GDAFinishedText());
    // Cancels the edit or deletion without a message of its own, which is why the bar is filled
    // first.
    Abort();
}

void TpcGDAContenedor::deleteGuard()
{
    if (count(QStringLiteral("GDAMovimientos"), QString()) > 0)
        RaiseStop(QStringLiteral("No es posible Borrar un Contenedor con Movimientos"));
    if (count(QStringLiteral("GDAInspecciones"), QString()) > 0)
        RaiseStop(QStringLiteral("No es posible Borrar un Contenedor con Inspecciones"));
    if (count(QStringLiteral("GDAIrregularidades"), QString()) > 0)
        RaiseStop(QStringLiteral("No es posible Borrar un Contenedor con Irregularidades"));
}

void TpcGDAContenedor::assignNumber()
{
    TdcGDAContenedores &c = *m_containers;
    // Only a new container without a number gets one; a number already entered is kept. Because
    // this runs at posting, an insert that is abandoned uses up no number.
    if (c.State() != DataSetState::Insert || IntegerOf(c.Numero) != 0)
        return;
    const TfwHourglass hourglass;
    // The counter is asked for the creation date, or for today when that date is null or invalid.
    const QDate date = c.FechaCreado->IsNull() || !c.FechaCreado->AsDateTime().isValid()
        ? QDate::currentDate()
        : c.FechaCreado->AsDateTime().date();
    QString number;
    m_counters->NextNumber(int(ccGDAExpediente), 0, date, false, QString(), m_context.Company, number);
    c.Numero->setAsInteger(number.trimmed().toInt());
}

// One query object serves all the counts, so it is closed and its text replaced each time. The
// condition is appended after AND, so one that contains OR has to bring its own brackets. COUNT(*)
// returns a row even when nothing matches, so the first field can be read directly.
int TpcGDAContenedor::count(const QString &table, const QString &condition) const
{
    // `table` and `condition` are this unit's own texts; the container is a
    // parameter.
    m_count->Close();
    m_count->SQL().Clear();
    m_count->SQL() << QStringLiteral("SELECT COUNT(*) FROM ") + table
            + QStringLiteral(" WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO")
            + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    m_count->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_context.Company);
    m_count->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(Numero());
    m_count->Open();
    const int n = m_count->Fields().at(0)->AsInteger();
    m_count->Close();
    return n;
}

void TpcGDAContenedor::SelectContainer(const QVariant &key)
{
    // Without a usable key the current container stays selected, and only its stock is read again.
    if (key.isValid() && !key.isNull())
        m_containers->SelectByPK(key.toInt());
    RefreshStock();
}

void TpcGDAContenedor::RefreshStock()
{
    m_stock->Open(Numero());
}

// Returns 0 when no container is loaded, which callers take as a sign that there is nothing to
// work on.
int TpcGDAContenedor::Numero() const
{
    if (!m_containers->Active() || m_containers->IsEmpty())
        return 0;
    return IntegerOf(m_containers->Numero);
}

// With no container loaded the state reads as a reservation, so the guard does not block an insert
// into an empty set.
int TpcGDAContenedor::Estado() const
{
    if (!m_containers->Active() || m_containers->IsEmpty())
        return kGDAReserva;
    return IntegerOf(m_containers->Estado);
}

int TpcGDAContenedor::MovementCount() const
{
    return Numero() == 0 ? 0 : count(QStringLiteral("GDAMovimientos"), QString());
}

void TpcGDAContenedor::CheckBeforeNewMovement()
{
    TdcGDAContenedores &c = *m_containers;
    if (IsBlankValue(c.Matricula))
        RaiseFieldError(c.Matricula, GDANotFilledText(), c.Numero);
    // A container in quarantine may receive its first movement but no second: a count of 0 passes,
    // 1 is refused.
    if (IntegerOf(c.Situacion) == kGDACuarentena && MovementCount() > 0)
        RaiseFieldError(c.Situacion, GDASituacionTexts().at(kGDACuarentena), c.Numero);
    // The customs document, its status and the tariff heading are demanded only for goods from
    // outside the Community.
    if (IntegerOf(c.Origen) == kGDAExtraComunitario) {
        if (IsBlankValue(c.DVD))
            RaiseFieldError(c.DVD, GDANotFilledText(), c.Numero);
        // Null and 0 are both refused, and the message is the text of status 0 itself.
        if (IntegerOf(c.EstadoDocumentacion) == 0)
            RaiseFieldError(c.EstadoDocumentacion, GDAEstadoDocumentacionTexts().at(0), c.Numero);
        if (IsBlankValue(c.PartidaArencelaria))
            RaiseFieldError(c.PartidaArencelaria, GDANotFilledText(), c.Numero);
        if (IsBlankValue(c.PartidaArencelariaNombre))
            RaiseFieldError(c.PartidaArencelariaNombre, GDANotFilledText(), c.Numero);
    }
    if (IsBlankValue(c.Producto))
        RaiseFieldError(c.Producto, GDANotFilledText(), c.Numero);
    if (IsBlankValue(c.ProductoNombre))
        RaiseFieldError(c.ProductoNombre, GDANotFilledText(), c.Numero);
}

void TpcGDAContenedor::AfterMovementWindow()
{
    if (Numero() == 0)
        return;
    // Read again so that the state tested below is the stored one after the movement window has
    // closed.
    m_containers->SelectByPK(Numero());
    if (Estado() == kGDAReserva && MovementCount() > 0) {
        m_containers->Edit();
        m_containers->Estado->setAsInteger(kGDAEnDeposito);
        m_containers->Post();
    }
    RefreshStock();
}

void TpcGDAContenedor::FinishDeposit()
{
    // Saving comes first because the checks below count stored rows. The edits stay saved even if
    // the user then declines.
    if (SaveChanges)
        SaveChanges();
    if (!AskSiNo(Ask, QStringLiteral("Finalizar Deposito"), QStringLiteral("¿Confirma la Finalización del Deposito?")))
        return;
    const TfwHourglass hourglass;
    RefreshStock();
    // Sums of fractions can leave a tiny remainder: 0.1 + 0.2 - 0.3 comes to about 5.6e-17 in
    // floating point, which counts as zero here. So does null.
    const auto zero = [](const Field *f) { return f->IsNull() || std::fabs(f->AsFloat()) < 1e-9; };
    if (!zero(m_stock->Bultos()) || !zero(m_stock->Cantidad()))
        RaiseStop(QStringLiteral("No es posible finalizar el desposito de este contenedor porque el stock no es cero"));
    // COALESCE makes a null flag count as not invoiced.
    if (count(QStringLiteral("GDAMovimientos"), QStringLiteral("COALESCE(Facturado, 0) = 0")) > 0)
        RaiseStop(QStringLiteral(
            "No es posible finalizar el desposito de este contenedor si todos los movimientos no estan facturados"));
    // Only lines with an amount block the finish; a line at 0 or null may stay without a delivery
    // note.
    if (count(QStringLiteral("GDAFacturacion"),
            QStringLiteral("(Albaran IS NULL OR Albaran = '') AND COALESCE(Importe, 0) <> 0"))
        > 0)
        RaiseStop(QStringLiteral("No es posible finalizar el desposito de este contenedor porque aun hay líneas de "
                                 "facturación pendiente para crear albarán"));
    if (count(QStringLiteral("GDAInspecciones"), QStringLiteral("COALESCE(Facturado, 0) = 0")) > 0)
        RaiseStop(QStringLiteral(
            "No es posible finalizar el desposito de este contenedor porque aun hay Inspecciones por Facturar"));
    // The edit passes the guard because the container is still in deposit. Once posted, it is
    // frozen.
    m_containers->Edit();
    m_containers->Estado->setAsInteger(kGDAFinalizado);
    m_containers->Post();
}

void TpcGDAContenedor::ReopenDeposit()
{
    // With no function set, the right counts as not held.
    if (!HoldsRestrictedRight || !HoldsRestrictedRight())
        RaiseStop(GDANoRightText());
    if (SaveChanges)
        SaveChanges();
    if (!AskSiNo(Ask, QStringLiteral("Retroceder"), QStringLiteral("¿Confirma el Retroceso?")))
        return;
    // Without the flag the guard would abort the Edit below, since the container is finished. The
    // rollback restores it on leaving the method, even through an exception.
    const QScopedValueRollback<bool> reopening(m_reopening, true);
    m_containers->Edit();
    m_containers->Estado->setAsInteger(kGDAEnDeposito);
    m_containers->Post();
}

} // namespace talvo::customs
