/*
 * Registers and deletes cash movements and desk counts, and builds the texts the cards show.
 * Registering runs in one transaction that first locks the desk, so movements and counts of the
 * same desk take turns; the accounting entry, the row's registered state and any rows written with
 * it are committed together. A count compares the money counted with the expected balance, posts
 * the difference and writes two movements of its own, one closing the old period and one opening
 * the next. TCashRunningBalance follows those opening balances when movements are listed.
 */
#include "treasury/CashDeskPosting.h"

#include <QDateTime>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/CurrencyFractions.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {

namespace {

QString quotedDesk(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QDateTime dayOf(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// Only adds to the entry in memory; nothing reaches the ledger until WriteAndCheck. Callers add
// lines in pairs of equal amount and opposite sign, or rely on CheckLines having found the lines
// balanced.
void addPostingLine(TAsiento &asiento, const QString &cuenta, const QString &centro, const QString &concepto,
    const QString &documento, QChar signo, Currency importe)
{
    TLineaAsiento *line = asiento.AddLine();
    line->Cuenta = cuenta;
    line->Centro = centro;
    line->Concepto = concepto;
    line->Documento = documento;
    line->Signo = signo;
    line->Importe = importe;
}

QChar opposite(QChar signo)
{
    return signo == QLatin1Char('D') ? QLatin1Char('H') : QLatin1Char('D');
}

} // namespace

QString CashNoLinesText()
{
    return QStringLiteral("No hay líneas en la forma de Pago");
}

QString CashUnbalancedText(const QString &descripcionOperacion)
{
    return descripcionOperacion + QStringLiteral(": No cuadra. ") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("En este tipo de procesos sin cuenta de contrapartida, tiene que haber al menos una línea "
                         "con ingreo y otra línea con reintegro");
}

QString CashDeskOpenCountText(const QString &caja, const QString &arqueo)
{
    return QStringLiteral("No es posible continuar con este movimiento de la caja ") + quotedDesk(caja)
        + QStringLiteral(" porque tiene el Arqueo: ") + arqueo
        + QStringLiteral(" pendiente de registrar. ¿Desea ver el Arqueo?");
}

QString CashDeskNoFirstCountText(const QString &caja)
{
    return QStringLiteral("Antes de poder realizar movimientos en la caja de ") + quotedDesk(caja)
        + QStringLiteral(" primero debe efectuar el Arqueo Inicial. ¿Desea realizar el Arqueo Inicial ahora?");
}

QString CashCountOpenMovementText(const QString &caja, const QString &movimiento)
{
    return QStringLiteral("No es posible continuar con el arqueo de la caja ") + quotedDesk(caja)
        + QStringLiteral(" porque tiene el movimiento: ") + movimiento
        + QStringLiteral(" pendiente de registrar. ¿Desea ver el movimiento?");
}

QString CashCountOtherOpenCountText(const QString &caja, const QString &arqueo)
{
    return QStringLiteral("No es posible continuar con este arqueo de la caja ") + quotedDesk(caja)
        + QStringLiteral(" porque tiene el Arqueo: ") + arqueo
        + QStringLiteral(" pendiente de registrar. ¿Desea ver el Arqueo?");
}

QString CashCountMethodText(const QString &formaPago)
{
    return formaPago
        + QStringLiteral(" No es posible efectuar el Arqueo con esta Forma de Pago. Seleccione otra forma de pago de "
                         "tipo Efectivo");
}

QString CashMovementCloseText()
{
    return QStringLiteral("El movimiento de caja no ha sido registrado. ¿Desea anular este movimiento?");
}

QString CashMovementRegisteredText()
{
    return QStringLiteral("No es posible modificar/borrar un movimiento registrado");
}

QString CashCountRegisteredText()
{
    return QStringLiteral("No es posible modificar/borrar un Arqueo Registrado");
}

namespace {

// Deletes the rows of `dc` with `Numero` equal to `numero`.
void deleteRowsOf(TfwDataComponent &dc, const QString &numero)
{
    dc.SelectWhere(QStringLiteral("Numero"), 0, QString(), numero, QStringLiteral("="));
    // There is no Next here: each Delete takes the current row out of the selection, and the loop
    // ends when none is left. It runs inside the caller's transaction.
    while (!dc.IsEmpty())
        dc.Delete();
}

} // namespace

// ---- TkvProcesoCaja

TkvProcesoCaja::TkvProcesoCaja(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_asiento(std::make_unique<TAsiento>())
{
    // The components have this object as parent and are separate from the movement passed to the
    // methods, so selecting lines here does not move the card's own rows.
    m_lines = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("dcProcesoFormasPago"), &connection, context);
    m_documents = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
        this, QStringLiteral("dcProcesoDocumentos"), &connection, context);
    m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("dcProcesoCajas"), &connection, context);
    m_permiso = new TkvUsuarioConPermisoParaCaja(this, &connection);
}

// Defined where TAsiento is a complete type, which std::unique_ptr needs to delete it.
TkvProcesoCaja::~TkvProcesoCaja() = default;

// Reads the lines and raises a stop when the movement cannot be posted; it writes nothing.
// Register does not call it, so a caller wanting these checks makes them beforehand.
void TkvProcesoCaja::CheckLines(TdcCajasMovimientos &movimiento)
{
    m_lines->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), movimiento.Numero->AsString(), QStringLiteral("="));
    if (m_lines->IsEmpty())
        RaiseStop(CashNoLinesText());
    // With a counterpart account Register gives each line its own opposite line, so the entry
    // balances whatever the amounts are. Without one, the lines have to balance among themselves.
    if (!movimiento.CuentaContrapartida->AsString().trimmed().isEmpty())
        return;
    Currency in;
    Currency out;
    // Adds each line to one of two sums by its sign: incomes of 50 and 30 with a withdrawal of 80
    // pass, while a withdrawal of 70 leaves 80 against 70 and stops.
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next())
        (m_lines->TipoOperacion->AsInteger() == kOperacionIngreso ? in : out) += m_lines->Importe->AsCurrency();
    if (in != out)
        RaiseStop(CashUnbalancedText(movimiento.DescripcionOperacion->AsString()));
}

void TkvProcesoCaja::Register(const TfwContext &context, TdcCajasMovimientos &movimiento)
{
    // The general right to the card is checked before any transaction or lock; the user's
    // permission for this particular desk is checked later, under the locks.
    CheckRight(context, QLatin1String(kCashMovementCardCode));
    TfwTransaction transaction(m_connection);
    try {
        const int empresa = movimiento.GetCompanyField()->AsInteger();
        // The desk is locked before the movement, with the same lock a count takes in
        // TkvArqueoCaja::Register. A count therefore sees this movement either fully registered or
        // not at all.
        LockCashDesk(m_connection, empresa, movimiento.Caja->AsString());
        // Another registration of this movement (a second call, another
        // session) has been committed by now or waits for this one.
        if (LockCashMovement(m_connection, empresa, movimiento.Numero->AsString()) > kCajaEdicion)
            RaiseStop(CashMovementRegisteredText());
        m_permiso->Check(empresa, movimiento.Caja->AsString(), context.User);
        movimiento.Edit();
        // The date and time of registration replace what the card held. The date is taken once, so
        // the movement and its entry carry the same day even around midnight.
        const QDate fecha = QDate::currentDate();
        movimiento.Fecha->setValue(dayOf(fecha));
        movimiento.Hora->setValue(QDateTime::currentDateTime());
        m_asiento->Clear();
        m_asiento->SetFecha(fecha);
        const QString centro = movimiento.CentroContable->AsString();
        const QString concepto = movimiento.DescripcionOperacion->AsString();
        const QString documento = movimiento.Documento->AsString().isEmpty() ? movimiento.Caja->AsString()
                                                                             : movimiento.Documento->AsString();
        const QString contrapartida = movimiento.CuentaContrapartida->AsString();
        m_lines->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), movimiento.Numero->AsString(),
            QStringLiteral("="));
        for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
            // Income debits the line's account and a withdrawal credits it. An income of 20.00
            // gives D 20.00 on the line's account and, when there is a counterpart, H 20.00 on
            // that one.
            const QChar signo
                = m_lines->TipoOperacion->AsInteger() == kOperacionIngreso ? QLatin1Char('D') : QLatin1Char('H');
            const Currency importe = m_lines->Importe->AsCurrency();
            addPostingLine(*m_asiento, m_lines->Cuenta->AsString(), centro, concepto, documento, signo, importe);
            if (!contrapartida.trimmed().isEmpty())
                addPostingLine(*m_asiento, contrapartida, centro, concepto, documento, opposite(signo), importe);
        }
        m_cajas->SelectByPKOrRaise(movimiento.Caja->AsString());
        // Stays as constructed when the desk does not post to the ledger; the movement is
        // registered all the same and stores those initial values as its entry.
        TResultadoAsiento resultado;
        if (m_cajas->Contabilizar->AsInteger() == 1) {
            if (!m_writer)
                m_writer = new TLDGAsiento(this, &m_connection);
            m_writer->WriteAndCheck(empresa, *m_asiento, static_cast<quint8>(TOrigenAsiento::MovimientoCaja),
                movimiento.Numero->AsString(), resultado);
        }
        // The entry is written first because its year and number are stored here. Both writes
        // precede the commit, so a failure in either leaves neither.
        movimiento.AsientoEjercicio->setAsInteger(resultado.Ejercicio);
        movimiento.AsientoNumero->setAsInteger(resultado.Numero);
        movimiento.Estado->setAsInteger(kCajaRegistrado);
        movimiento.Post();
        transaction.Commit();
    } catch (...) {
        // The exception may come before Edit or after Post, when there is nothing to cancel.
        // Otherwise the movement would stay in edit state with half-filled fields.
        if (movimiento.State() == dataset::DataSetState::Edit)
            movimiento.Cancel();
        throw;
    }
}

bool TkvProcesoCaja::Delete(TdcCajasMovimientos &movimiento, TdcContadores &contadores)
{
    // Only a movement still being edited can go; for any other the result is false and nothing is
    // touched.
    if (movimiento.Estado->AsInteger() != kCajaEdicion)
        return false;
    // Read before the deletions, since the movement's row is gone by the time the counter needs
    // its number.
    const QString numero = movimiento.Numero->AsString();
    TfwTransaction transaction(m_connection);
    deleteRowsOf(*m_lines, numero);
    deleteRowsOf(*m_documents, numero);
    movimiento.Delete();
    // The counter is taken back in the same transaction as the rows, so it does not change if the
    // deletion fails.
    contadores.UndoLastNumber(kContadorCaja, 0, QDate::currentDate(), numero, movimiento.Company());
    transaction.Commit();
    return true;
}

// ---- TkvArqueoCaja

TkvArqueoCaja::TkvArqueoCaja(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_asiento(std::make_unique<TAsiento>())
{
    m_movimientos = TfwDataComponent::Create<TdcCajasMovimientos>(
        this, QStringLiteral("dcArqueoMovimientos"), &connection, context);
    m_formasPago = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("dcArqueoFormasPago"), &connection, context);
    m_lineas = TfwDataComponent::Create<TdcCajasMovimientosCierreLineas>(
        this, QStringLiteral("dcArqueoLineas"), &connection, context);
    m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("dcArqueoCajas"), &connection, context);
    m_contadores
        = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("dcArqueoContadores"), &connection, context);
    m_saldo = new TkvGetSaldoActualCaja(this, &connection);
    m_registrados = new TkvHayArqueosRegistrados(this, &connection);
    m_atar = new TkvRegistrarArqueoEnMovimientos(this, &connection);
    m_saldoCuenta = new TLDGSaldoActualSubCuenta(this, &connection);
}

TkvArqueoCaja::~TkvArqueoCaja() = default;

// Works out what was counted, what was expected and the gap between them, without writing
// anything. Register calls it again under the desk lock, so figures shown earlier are not the ones
// stored.
TCashCountTotals TkvArqueoCaja::Totals(TdcCajasMovimientosCierre &arqueo)
{
    TCashCountTotals totals;
    m_lineas->SelectWhere(QStringLiteral("Numero"), 0, QString(), arqueo.Numero->AsString(), QStringLiteral("="));
    for (m_lineas->First(); !m_lineas->Eof(); m_lineas->Next())
        totals.TotalCaja += m_lineas->Importe->AsCurrency();
    // A registered count uses the balance saved with it, because the desk's current balance has
    // moved on since and would give a different gap each time.
    if (arqueo.Estado->AsInteger() > kCajaEdicion) {
        totals.SaldoCuenta = arqueo.SaldoInicial->AsCurrency();
    } else {
        const int empresa = arqueo.GetCompanyField()->AsInteger();
        const QString caja = arqueo.Caja->AsString();
        totals.SaldoCuenta = m_saldo->Execute(empresa, caja, arqueo.FormaPago->AsString());
        // A zero balance alone is not enough: a desk with a registered count may really be at
        // zero. Only without one does the ledger decide, where Debe 500 and Haber 380 give an
        // expected 120.
        if (totals.SaldoCuenta == Currency() && !m_registrados->Execute(empresa, caja)) {
            // The first count of a desk starts from the ledger's cash account.
            TDebeHaber ledger;
            m_saldoCuenta->Execute(empresa, arqueo.Cuenta->AsString(), ledger);
            totals.SaldoCuenta = ledger.Debe - ledger.Haber;
        }
    }
    // Positive means more cash than expected: 130 counted against 120 gives 10, and 112.50 gives
    // -7.50.
    totals.Diferencia = totals.TotalCaja - totals.SaldoCuenta;
    return totals;
}

void TkvArqueoCaja::FillDenominations(const QString &numero, TdcCajasMovimientosCierreLineas &lineas)
{
    // Owns the fractions component, which is freed with it on return.
    QObject owner;
    auto *fractions = TfwDataComponent::Create<TdcMonedasFracciones>(
        &owner, QStringLiteral("dcMonedasFracciones"), &m_connection, lineas.Context());
    // Kept as a function because it may run twice: after the euro denominations are added, the
    // selection has to be read again to contain them.
    const auto select = [fractions] {
        fractions->SelectWhere(-1, QStringLiteral("CodigoMoneda"), 0, QStringLiteral("Valor"),
            QString::fromLatin1(EuroCode), QStringLiteral("="));
    };
    select();
    if (fractions->IsEmpty()) {
        AddEuroDenominations(*fractions, &m_connection);
        select();
    }
    dataset::DataSet *ds = fractions->DataSet();
    // Appends one line per denomination without setting a quantity, and does not look for lines
    // already there; a second call for the same count would add them all again.
    for (fractions->First(); !fractions->Eof(); fractions->Next()) {
        lineas.OpenAndAppend();
        lineas.Numero->setAsString(numero);
        lineas.Moneda->setAsString(QString::fromLatin1(EuroCode));
        lineas.Codigo->setAsString(ds->FieldByName(QStringLiteral("CodigoFraccion"))->AsString());
        lineas.Valor->setAsCurrency(ds->FieldByName(QStringLiteral("Valor"))->AsCurrency());
        lineas.Post();
    }
    // With no fraction to copy the component may never have been opened, and then it has no first
    // row to go to.
    if (lineas.Active())
        lineas.First();
}

QString TkvArqueoCaja::nextMovementNumber(const QDate &fecha)
{
    QString numero;
    // Movements written by a count draw on the same counter as those entered by hand, so they
    // share one numbering.
    m_contadores->NextNumber(kContadorCaja, 0, fecha, false, QString::fromLatin1(kContadorCajaInicial), 0, numero);
    return numero;
}

// Writes a movement with a single payment line, already registered and with no ledger entry of its
// own. It opens no transaction, so it belongs inside the one in Register.
void TkvArqueoCaja::writeMovement(TdcCajasMovimientosCierre &arqueo, int tipo, const QString &descripcion,
    Currency saldoArqueo, int tipoOperacion, Currency importe)
{
    m_movimientos->SetTipoMovimiento(kMovimientoCobro);
    m_movimientos->OpenAndAppend();
    m_movimientos->TipoMovimiento->setAsInteger(tipo);
    // Date and time come from the count, which Register has stamped and posted before calling
    // this.
    m_movimientos->Fecha->setValue(arqueo.Fecha->Value());
    m_movimientos->Hora->setValue(arqueo.Hora->Value());
    m_movimientos->Caja->setAsString(arqueo.Caja->AsString());
    m_movimientos->Numero->setAsString(nextMovementNumber(arqueo.Fecha->AsDateTime().date()));
    m_movimientos->CuentaCaja->setAsString(arqueo.Cuenta->AsString());
    m_movimientos->CodOperacion->setValue(QVariant());
    m_movimientos->DescripcionOperacion->setAsString(descripcion);
    // Zero is left unwritten, which TCashRunningBalance reads as a movement that carries no count
    // balance.
    if (saldoArqueo != Currency())
        m_movimientos->SaldoArqueo->setAsCurrency(saldoArqueo);
    m_movimientos->Estado->setAsInteger(kCajaRegistrado);
    m_movimientos->Post();

    m_formasPago->OpenAndAppend();
    // The line is tied to the movement by the number just drawn for it, so the movement is filled
    // and posted first.
    m_formasPago->Numero->setAsString(m_movimientos->Numero->AsString());
    m_formasPago->FormaPago->setAsString(arqueo.FormaPago->AsString());
    m_formasPago->Cuenta->setAsString(m_movimientos->CuentaCaja->AsString());
    m_formasPago->TipoOperacion->setAsInteger(tipoOperacion);
    m_formasPago->Importe->setAsCurrency(importe);
    m_formasPago->Post();
}

void TkvArqueoCaja::Register(TdcCajasMovimientosCierre &arqueo)
{
    TfwTransaction transaction(m_connection);
    try {
        const int empresa = arqueo.GetCompanyField()->AsInteger();
        const QString caja = arqueo.Caja->AsString();
        // A movement registering meanwhile would be tied to this count without
        // being in its expected balance: the desk is locked, then the totals
        // are worked out again.
        LockCashDesk(m_connection, empresa, caja);
        // Must come before Estado changes: once the count is marked registered, Totals would
        // return the stored SaldoInicial instead of working out the expected balance.
        const TCashCountTotals totals = Totals(arqueo);

        arqueo.Edit();
        arqueo.Fecha->setValue(dayOf(QDate::currentDate()));
        arqueo.Hora->setValue(QDateTime::currentDateTime());
        arqueo.SaldoInicial->setAsCurrency(totals.SaldoCuenta);
        arqueo.SaldoFinal->setAsCurrency(totals.TotalCaja);
        arqueo.SaldoDiferencia->setAsCurrency(totals.Diferencia);
        arqueo.Estado->setAsInteger(kCajaRegistrado);
        arqueo.Post();

        const QString numero = arqueo.Numero->AsString();
        // The sign is kept apart and the amount made positive, as both the entry and the movement
        // carry direction separately. For -7.50 the cash account gets H 7.50, the differences
        // account D 7.50, and the movement is a withdrawal of 7.50.
        const bool positive = totals.Diferencia >= Currency();
        const Currency amount = positive ? totals.Diferencia : -totals.Diferencia;
        // A count that matches has nothing to post, and its entry fields are left as they were.
        if (totals.Diferencia != Currency()) {
            m_asiento->Clear();
            m_asiento->SetFecha(arqueo.Fecha->AsDateTime().date());
            const QString concepto = QStringLiteral("Diferencias en Arqueo Caja ") + arqueo.Comentario->AsString();
            const QChar signo = positive ? QLatin1Char('D') : QLatin1Char('H');
            addPostingLine(*m_asiento, arqueo.Cuenta->AsString(), QString(), concepto, numero, signo, amount);
            m_cajas->SelectByPKOrRaise(caja);
            addPostingLine(*m_asiento, m_cajas->CuentaDiferencias->AsString(), QString(), concepto, numero,
                opposite(signo), amount);
            TResultadoAsiento resultado;
            if (m_cajas->Contabilizar->AsInteger() == 1) {
                if (!m_writer)
                    m_writer = new TLDGAsiento(this, &m_connection);
                m_writer->WriteAndCheck(
                    empresa, *m_asiento, static_cast<quint8>(TOrigenAsiento::MovimientoArqueoCaja), numero, resultado);
            }
            // The count was already posted above, so it is edited a second time to store the
            // entry, whose number is known only now.
            arqueo.Edit();
            arqueo.AsientoEjercicio->setAsInteger(resultado.Ejercicio);
            arqueo.AsientoNumero->setAsInteger(resultado.Numero);
            arqueo.Post();
        }

        // Written even when the difference is zero. Its amount brings the movements of the old
        // period to the counted total.
        writeMovement(arqueo, kMovimientoArqueo, QStringLiteral("ARQUEO"), Currency(),
            positive ? kOperacionIngreso : kOperacionReintegro, amount);
        // Runs between the two writes: the ARQUEO movement already exists to be tied to this
        // count, while ARQUEO ANTERIOR, which belongs to the next period, does not exist yet.
        m_atar->Execute(empresa, caja, numero);
        // Carries the counted total as its balance with an amount of zero, so the next period
        // starts from it without adding income.
        writeMovement(arqueo, kMovimientoDiferenciasArqueo, QStringLiteral("ARQUEO ANTERIOR"),
            arqueo.SaldoFinal->AsCurrency(), kOperacionIngreso, Currency());
        transaction.Commit();
    } catch (...) {
        // A failure inside writeMovement can leave either component in the middle of an insert,
        // which would get in the way of the next registration.
        for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_movimientos, m_formasPago})
            if (dc->Active() && dc->State() != dataset::DataSetState::Browse)
                dc->Cancel();
        if (arqueo.Active() && arqueo.State() != dataset::DataSetState::Browse)
            arqueo.Cancel();
        // The count shows again what the rolled-back transaction left.
        if (arqueo.Active())
            arqueo.Refresh();
        throw;
    }
}

bool TkvArqueoCaja::Delete(TdcCajasMovimientosCierre &arqueo)
{
    if (arqueo.Estado->AsInteger() != kCajaEdicion)
        return false;
    const QString numero = arqueo.Numero->AsString();
    TfwTransaction transaction(m_connection);
    // The lines go before the count they belong to, and the number returns to the counts' own
    // counter, not to that of the movements.
    deleteRowsOf(*m_lineas, numero);
    arqueo.Delete();
    m_contadores->UndoLastNumber(kContadorCierreCaja, 0, QDate::currentDate(), numero, arqueo.Company());
    transaction.Commit();
    return true;
}

// ---- TCashRunningBalance

Currency TCashRunningBalance::Add(
    const QString &cuentaLinea, const QString &cuentaCaja, Currency saldoArqueo, int tipoOperacion, Currency importe)
{
    // Rows must be added in the order they are listed, since each result builds on the last. On
    // the desk's own account, a count balance of 100 sets 100 whatever came before, an income of
    // 20 makes 120 and a withdrawal of 5 makes 115.
    if (cuentaLinea != cuentaCaja)
        m_saldo = Currency();
    else if (saldoArqueo != Currency())
        m_saldo = saldoArqueo;
    else if (tipoOperacion == kOperacionIngreso)
        m_saldo += importe;
    else
        m_saldo -= importe;
    return m_saldo;
}

} // namespace talvo
