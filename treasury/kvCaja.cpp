/*
 * Turns the payments of a counter sale into a cash movement and settles the bill behind it. The
 * collecting side writes the movement, one document line and the payment lines, then hands the
 * same components to the registering side. That side reads the posted lines back, settles or
 * reduces the bills, builds the journal entry and marks the movement registered. The lines must be
 * posted before registration selects them, and the entry's number exists only after the ledger
 * write, so settled bills are visited twice. An exception halfway leaves rows that the caller's
 * transaction has to roll back.
 */
#include "treasury/kvCaja.h"

#include <QDateTime>
#include <utility>

#include "accounting/kvAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwExceptions.h"
#include "masterdata/dmConta.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/CashBasisVat.h"
#include "treasury/TreasuryServices.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

// Asks for the edit state only when the component is open; a closed one counts as not editing.
bool editing(const TfwDataComponent &dc)
{
    return dc.Active() && dc.IsEditing();
}

// The side comes from signo alone and the amount is stored as given, so a negative amount stays
// negative on its side.
void addCashLine(TAsiento &asiento, const QString &cuenta, const QString &centro, const QString &concepto,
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

constexpr int kDocumentoEfecto = 1;
// A collection movement gets a single document line, so its line number can be fixed.
constexpr int kLineaDocumento = 10000;
constexpr int kMedioCobroPagoOtros = 2;
constexpr int kEfectoContabilizado = 3;

} // namespace

QString CashTotalMismatchText()
{
    return QStringLiteral(
        "Error al Registrar el Cobro en Caja: El Importe pendiente del efecto no corresponde al total de caja");
}

QString CashBillChangedText()
{
    return QStringLiteral("El efecto ha sido cancelado por otro usuario. Borre este movimiento de caja y intente "
                          "volverlo a crear");
}

QString CashMovementConcept(const QString &numero)
{
    return QStringLiteral("MOVIMIENTO CAJA Nº ") + numero;
}

// ---- TkvCajaRegistar

TkvCajaRegistar::TkvCajaRegistar(QObject *owner)
    : QObject(owner)
    , m_asiento(std::make_unique<TAsiento>())
{
}

TkvCajaRegistar::~TkvCajaRegistar() = default;

// Walks the documents twice: the first pass sums them, because the total decides whether there is
// an entry at all, and the second settles bills and writes the entry lines. Documents of 50 and
// -50 still go through the second pass but, summing to zero, produce no entry. The movement stays
// in edit until the final Post, so a caller that gets an exception has to cancel that edit, as
// TkvCaja does on its way out.
bool TkvCajaRegistar::Register(bool contabilizar, TdcCajasMovimientos &movimientos, TdcEfectos &efectos,
    TdcCajasMovimientosFormasPago &formasPago, TdcCajasMovimientosDocumentos &documentos)
{
    TfwConnection &connection = *movimientos.Connection();
    const int empresa = movimientos.GetCompanyField()->AsInteger();
    const QString numero = movimientos.Numero->AsString();
    const bool ingreso = movimientos.TipoOperacion->AsInteger() == kOperacionIngreso;
    const QString centro = movimientos.CentroContable->AsString();
    // Registrations of one desk run one after the other.
    LockCashDesk(connection, empresa, movimientos.Caja->AsString());

    // The entry object is reused between calls, so the previous movement's lines must go first.
    m_asiento->Clear();
    // Read before the movement's date is overwritten with today's: the entry and the bills'
    // collection date keep the date the movement came in with.
    const QDate fecha = movimientos.Fecha->AsDateTime().date();
    m_asiento->SetFecha(fecha);

    QString cuentaTexto;
    QString nombreTexto;
    QString documentoTexto;
    documentos.SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Documento"), numero, QStringLiteral("="));
    Currency liquidado;
    int count = 0;
    for (documentos.First(); !documentos.Eof(); documentos.Next()) {
        liquidado += documentos.ImporteALiquidar->AsCurrency();
        ++count;
    }

    movimientos.Edit();
    movimientos.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    movimientos.Hora->setValue(QDateTime::currentDateTime());

    const TCompanySettings companySettings = CompanySettings(movimientos);
    const TkvRegistroEmpresa &company = *companySettings;
    int serie = 0;
    QList<int> bills;
    QString firstName;
    QString firstDocument;
    bool first = true;
    for (documentos.First(); !documentos.Eof(); documentos.Next()) {
        // Declared inside the loop so that it starts at zero for each document; otherwise the VAT
        // of one bill would be booked again for the next.
        Currency iva;
        const int efecto = documentos.Efecto->AsInteger();
        const Currency aLiquidar = documentos.ImporteALiquidar->AsCurrency();
        if (efecto != 0) {
            efectos.SelectByPKOrRaise(efecto);
            // Both tests are needed: a full settlement sets Cancelado but leaves ImportePdte as it
            // was, so the amount alone would not show that the bill is already settled.
            if (efectos.Cancelado->AsInteger() == 1
                || efectos.ImportePdte->AsCurrency() != documentos.ImportePdte->AsCurrency())
                RaiseStop(CashBillChangedText());
            efectos.Edit();
            // A bill of 100 settled with 100 is cancelled and keeps ImportePdte at 100. Settled
            // with 30 it stays open with 70 pending.
            if (efectos.ImportePdte->AsCurrency() <= aLiquidar) {
                efectos.Cancelado->setAsInteger(1);
                efectos.Estado->setAsInteger(kEfectoContabilizado);
            } else {
                // Filled only while still zero, so it keeps the amount from before the first
                // reduction: after payments of 30 and 20 on 100 it still says 100, with 50
                // pending.
                if (efectos.ImporteInicial->AsCurrency() == Currency())
                    efectos.ImporteInicial->setAsCurrency(efectos.ImportePdte->AsCurrency());
                efectos.ImportePdte->setAsCurrency(efectos.ImportePdte->AsCurrency() - aLiquidar);
            }
            efectos.MedioCobroPago->setAsInteger(kMedioCobroPagoOtros);
            efectos.FechaCobroPago->setValue(QDateTime(fecha, QTime(0, 0)));
            efectos.Post();
            bills << efecto;
            // Runs after the bill's Post, so the registrar gets the bill already updated. It is
            // created at the first bill that needs it and kept for later ones.
            if (efectos.FraContableNumero->AsInteger() != 0) {
                if (!m_vat)
                    m_vat = CreateCashBasisVatRegistrar(connection, efectos.Context());
                iva = m_vat->Register(efectos);
            }
        }
        // Overwritten on each turn, so the last document's series picks the company the entry is
        // posted to.
        serie = documentos.Serie->AsInteger();

        const QString cuenta = documentos.Cuenta->AsString();
        const QString nombre = documentos.Nombre->AsString();
        const QString documento = documentos.Documento->AsString();
        if (first) {
            cuentaTexto = cuenta;
            nombreTexto = nombre;
            documentoTexto = documento;
            firstName = nombre;
            firstDocument = documento;
            first = false;
        } else {
            // The movement keeps one account and one name for all its documents. The first filled
            // value stands until a different one comes; from then on the text is VARIAS or VARIOS
            // and stays so, since later values differ from that too.
            if (cuentaTexto.isEmpty())
                cuentaTexto = cuenta;
            else if (cuenta != cuentaTexto)
                cuentaTexto = QStringLiteral("VARIAS");
            if (nombreTexto.isEmpty())
                nombreTexto = nombre;
            else if (nombre != nombreTexto)
                nombreTexto = QStringLiteral("VARIOS");
            // Documents A1, A1 and A2 give A1/A2: the second A1 equals the text so far and is not
            // added.
            if (documento != documentoTexto)
                documentoTexto += QLatin1Char('/') + documento;
        }

        if (liquidado != Currency()) {
            // A collection of 121 credits the document's account here, and the payment lines
            // further down debit the 121. A payment out swaps the two sides.
            addCashLine(*m_asiento, cuenta, centro, nombre, documento, ingreso ? QLatin1Char('H') : QLatin1Char('D'),
                aLiquidar);
            // The VAT moves from one account to another with two lines of the same amount on
            // opposite sides, so the entry's balance does not change. With 21 of VAT on a
            // collection, 21 goes to the debit of the first account and 21 to the credit of the
            // second.
            if (iva != Currency()) {
                if (ingreso) {
                    addCashLine(*m_asiento, company.ContableCuentaIVARepercutidoCriterioCaja, QString(), nombre,
                        documento, QLatin1Char('D'), iva);
                    addCashLine(*m_asiento, company.ContableCuentaIVARepercutidoCobradoCriterioCaja, QString(), nombre,
                        documento, QLatin1Char('H'), iva);
                } else {
                    addCashLine(*m_asiento, company.ContableCuentaIVASoportadoCriterioCaja, QString(), nombre,
                        documento, QLatin1Char('H'), iva);
                    addCashLine(*m_asiento, company.ContableCuentaIVASoportadoPagoCriterioCaja, QString(), nombre,
                        documento, QLatin1Char('D'), iva);
                }
            }
        }
    }

    if (liquidado != Currency()) {
        formasPago.SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), numero, QStringLiteral("="));
        for (formasPago.First(); !formasPago.Eof(); formasPago.Next()) {
            // Credit moves no money, so it gets no line in the entry.
            if (formasPago.Cuenta->AsString() == QLatin1String(kCuentaCredito))
                continue;
            // With one document the payment lines can carry its name and number; with several, no
            // single one fits, so they name the movement and leave the document empty.
            const bool single = count == 1;
            addCashLine(*m_asiento, formasPago.Cuenta->AsString(), centro,
                single ? firstName : CashMovementConcept(numero), single ? firstDocument : QString(),
                ingreso ? QLatin1Char('D') : QLatin1Char('H'), formasPago.Importe->AsCurrency());
        }
        if (contabilizar) {
            // Created at the first posting with that call's connection and then kept, so one
            // registrar object has to stay with one connection.
            if (!m_writer)
                m_writer = new TLDGAsiento(this, &connection);
            TResultadoAsiento resultado;
            m_writer->WriteAndCheck(GetPostingCompany(connection, movimientos.Company(), serie), *m_asiento,
                static_cast<quint8>(TOrigenAsiento::MovimientoCaja), numero, resultado);
            movimientos.AsientoEjercicio->setAsInteger(resultado.Ejercicio);
            movimientos.AsientoNumero->setAsInteger(resultado.Numero);
            // The entry's number is known only now, and efectos stands on the last bill, so each
            // bill is selected again. A bill that was only reduced is passed over, and so is one
            // that already carries a cancellation entry.
            for (int efecto : bills) {
                efectos.SelectByPKOrRaise(efecto);
                if (efectos.Cancelado->AsInteger() == 1 && efectos.Estado->AsInteger() == kEfectoContabilizado
                    && efectos.CancelacionAsientoNumero->AsInteger() == 0) {
                    efectos.Edit();
                    efectos.CancelacionAsientoEjercicio->setAsInteger(resultado.Ejercicio);
                    efectos.CancelacionAsientoNumero->setAsInteger(resultado.Numero);
                    efectos.Post();
                }
            }
        }
    }

    // The movement becomes registered even when nothing was posted; contabilizar decides only
    // about the ledger.
    movimientos.Estado->setAsInteger(kCajaRegistrado);
    movimientos.CuentaContrapartida->setAsString(cuentaTexto);
    movimientos.DescripcionOperacion->setAsString(nombreTexto);
    movimientos.Documento->setAsString(documentoTexto);
    movimientos.Post();
    return true;
}

// ---- TkvCaja

struct TkvCaja::Parts {
    // Owner of the components and the registrar below, which are held as plain pointers and go
    // away with it.
    QObject owner;
    TdcCajasMovimientos *movimientos = nullptr;
    TdcCajasMovimientosDocumentos *documentos = nullptr;
    TdcCajasMovimientosFormasPago *formasPago = nullptr;
    TdcCajasFormasPago *metodos = nullptr;
    TdcContadores *contadores = nullptr;
    TdcEfectos *efectos = nullptr;
    TkvCajaRegistar *registrar = nullptr;

    Parts(TfwConnection *connection, const TfwContext &context)
    {
        movimientos = TfwDataComponent::Create<TdcCajasMovimientos>(
            &owner, QStringLiteral("dcCajasMovimientos"), connection, context);
        movimientos->SetTipoMovimiento(kMovimientoCobro);
        documentos = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
            &owner, QStringLiteral("dcCajasMovimientosDocumentos"), connection, context);
        formasPago = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
            &owner, QStringLiteral("dcCajasMovimientosFormasPago"), connection, context);
        metodos = TfwDataComponent::Create<TdcCajasFormasPago>(
            &owner, QStringLiteral("dcCajasFormasPago"), connection, context);
        contadores
            = TfwDataComponent::Create<TdcContadores>(&owner, QStringLiteral("dcContadores"), connection, context);
        efectos = TfwDataComponent::Create<TdcEfectos>(&owner, QStringLiteral("dcEfectos"), connection, context);
        for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {
                 movimientos, documentos, formasPago, metodos, contadores, efectos})
            dc->DisableControls();
        registrar = new TkvCajaRegistar(&owner);
    }

    // Cancels what is left in edit and closes, whatever happened.
    void release()
    {
        // Drops a row left half filled, such as the document line when the totals do not match.
        for (TfwDataComponent *dc :
            std::initializer_list<TfwDataComponent *> {efectos, movimientos, documentos, formasPago}) {
            if (editing(*dc))
                dc->Cancel();
            dc->Close();
        }
    }
};

TkvCaja::TkvCaja() = default;

TkvCaja::TkvCaja(TfwConnection *connection, const TfwContext &context)
    : m_connection(connection)
    , m_context(context)
{
}

TkvCaja::~TkvCaja() = default;

void TkvCaja::CollectInvoice(TcxRegistroCaja &registro)
{
    Register(registro);
}

void TkvCaja::Register(TcxRegistroCaja &registro)
{
    // Built at the first collection and reused afterwards. A desk that overrides CollectInvoice
    // without calling Register never creates these components, so it needs no connection.
    if (!m_parts)
        m_parts = std::make_unique<Parts>(m_connection, m_context);
    Parts &p = *m_parts;
    // Its destructor runs on the early return for credit sales, on the normal end and on
    // exceptions, so the next collection starts with closed components.
    struct Release {
        Parts &parts;
        ~Release() { parts.release(); }
    } release {p};

    const Currency total = registro.TotalCaja;
    // Compares sizes without the sign so that refunds are capped too: 100 in cash for a sale of 80
    // becomes 80, and -100 for -80 becomes -80. The cap is written into the caller's registro.
    const auto magnitude = [](Currency c) { return c < Currency() ? -c : c; };
    Currency credit;
    Currency paid;
    for (TcxFormaPago &entry : registro.FormasPago) {
        if (entry.Tipo == kFormaPagoEfectivo && magnitude(entry.Importe) > magnitude(total))
            entry.Importe = total;
        if (entry.Tipo == kFormaPagoCredito)
            credit += entry.Importe;
        else
            paid += entry.Importe;
    }
    // A sale wholly on credit moves no money: its bill stays pending as
    // the invoicing wrote it.
    if (paid == Currency())
        return;

    // Selected before the first row is written, so a missing bill stops the collection with
    // nothing to undo.
    p.efectos->SelectByPKOrRaise(registro.Efecto);

    TdcCajasMovimientos &m = *p.movimientos;
    m.OpenAndAppend();
    m.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m.Hora->setValue(QDateTime::currentDateTime());
    m.Caja->setAsString(registro.Caja);
    m.Centro->setAsString(registro.Centro);
    QString numero;
    p.contadores->NextNumber(
        kContadorCaja, 0, QDate::currentDate(), false, QString::fromLatin1(kContadorCajaInicial), 0, numero);
    m.Numero->setAsString(numero);
    m.CuentaCaja->setAsString(registro.CuentaCaja);
    if (!registro.Vendedor.trimmed().isEmpty())
        m.Vendedor->setAsString(registro.Vendedor);
    // The header goes in first: its Numero ties the document and payment lines to it, and
    // registration selects them by that number.
    m.Post();

    TdcCajasMovimientosDocumentos &d = *p.documentos;
    TdcEfectos &e = *p.efectos;
    d.OpenAndAppend();
    d.Numero->setAsString(m.Numero->AsString());
    d.Linea->setAsInteger(kLineaDocumento);
    d.TipoMovimiento->setAsInteger(kMovimientoCobro);
    d.Efecto->setAsInteger(e.Numero->AsInteger());
    d.Documento->setAsString(e.Documento->AsString());
    d.TipoDocumento->setAsInteger(kDocumentoEfecto);
    d.Cuenta->setAsString(e.Cuenta->AsString());
    d.Nombre->setAsString(e.Nombre->AsString());
    d.ImporteALiquidar->setAsCurrency(paid);
    d.ImportePdte->setAsCurrency(e.ImportePdte->AsCurrency());
    d.Serie->setValue(e.Serie->Value());
    // With 100 pending, 60 by card and 40 on credit pass. Registration then settles the 60 and
    // leaves 40 pending. The movement's header is already posted at this point, so a stop here
    // relies on the caller's rollback.
    if (e.ImportePdte->AsCurrency() != credit + paid)
        RaiseStop(CashTotalMismatchText());
    d.Post();

    TdcCajasMovimientosFormasPago &f = *p.formasPago;
    for (const TcxFormaPago &entry : registro.FormasPago) {
        // The credit part has already done its work in the check above; a payment line for it
        // would claim money the desk never received.
        if (entry.Importe == Currency() || entry.Tipo == kFormaPagoCredito)
            continue;
        QString cuenta = entry.Cuenta;
        // A cash box that does not carry the method's account: the desk's
        // own method says where the money goes.
        if (cuenta.isEmpty() && entry.Tipo != kFormaPagoEfectivo && p.metodos->SelectByPK(entry.FormaPago))
            cuenta = p.metodos->Cuenta->AsString();
        f.OpenAndAppend();
        f.Numero->setAsString(m.Numero->AsString());
        f.FormaPago->setAsString(entry.FormaPago);
        f.Importe->setAsCurrency(entry.Importe);
        // The last resort is the desk's own account, which is where cash without an account of its
        // own goes.
        f.Cuenta->setAsString(cuenta.isEmpty() ? m.CuentaCaja->AsString() : cuenta);
        f.TipoOperacion->setAsInteger(kOperacionIngreso);
        f.Post();
    }

    // The movement has to stand on the row just posted, because registration edits the current
    // one; documents and payments are selected again by number.
    p.registrar->Register(registro.Contabilizar, m, e, f, d);
}

std::unique_ptr<TkvCaja> CreateCashDesk(TfwConnection *connection, const TfwContext &context)
{
    // Both a missing factory and a factory that returns nothing fall through to the real desk.
    if (const TkvCajaFactory factory = TreasuryServices::Get(&TTreasuryServices::cashDesk))
        if (std::unique_ptr<TkvCaja> desk = factory(connection, context))
            return desk;
    return std::make_unique<TkvCaja>(connection, context);
}

} // namespace talvo
