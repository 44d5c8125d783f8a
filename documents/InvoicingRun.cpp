#include "documents/InvoicingRun.h"

#include <set>
#include <utility>

#include "accounting/kvDiagnosisAsiento.h"
#include "accounting/kvLDGAsiento.h"
#include "documents/TotalesFra.h"
#include "documents/kvIntrastat.h"
#include "framework/data/fwComponentValues.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwDocumentStateChange.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwTextLines.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DatabaseError.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"
#include "treasury/dmEfectos.h"

namespace talvo::documents {

using componentvalues::copyField;
using componentvalues::fieldOf;
using componentvalues::intOf;
using componentvalues::moneyOf;
using componentvalues::setDate;
using componentvalues::textOf;
using componentvalues::trimmedOf;

int RetentionOnTaxes(int calculo)
{
    return calculo == 0 || calculo == 1 ? calculo : 0;
}

QString PeriodClosedText(const QDate &settlement)
{
    return QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS \r\n\r\nNo es posible introducir, "
                          "modificar o borrar facturas con fecha anterior al %1 porque este periodo ya ha "
                          "sido declarado.")
        .arg(DateToStr(settlement));
}

// ---- TInvoicingRun

TInvoicingRun::TInvoicingRun(QObject *owner, Side side, RunConnection connection)
    : TfwProcessUnit(owner)
    , m_connection(connection.Kept ? connection.Kept
              : connection.Session ? new TfwConnection(*connection.Session, this)
                                   : new TfwConnection(this))
    , m_side(std::move(side))
{
    IncidencesTitle = QStringLiteral("Facturación");
    ProcessConnection = m_connection;
    LeaveConnectionOpen = connection.Kept != nullptr;
}

TInvoicingRun::TInvoicingRun(QObject *owner, Side side)
    : TInvoicingRun(owner, std::move(side), RunConnection {})
{
}

TInvoicingRun::~TInvoicingRun() = default;

void TInvoicingRun::CreateSharedParts(const TfwContext &context, int cartera)
{
    // The components read their tables' design when made.
    m_connection->Open();
    TfwConnection *c = m_connection;
    m_parts.Counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, context);
    m_parts.Bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), c, context);
    m_parts.Bills->SetCartera(cartera);
    m_cartera = cartera;
    m_parts.PaymentMethods = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), c, context);
    m_parts.WithholdingTypes = TfwDataComponent::Create<TdcTiposIRPF>(this, QStringLiteral("TiposIRPF"), c, context);
    m_totales = std::make_unique<TTotalesFra>(c, context.Company);
}

void TInvoicingRun::SetSideParts(TfwDataComponent *notes, TfwDataComponent *noteLines, TfwDataComponent *invoices,
    TfwDataComponent *links, TfwDataComponent *vatRows)
{
    m_parts.Notes = notes;
    m_parts.NoteLines = noteLines;
    m_parts.Invoices = invoices;
    m_parts.Links = links;
    m_parts.VatRows = vatRows;
}

void TInvoicingRun::error(const QString &text)
{
    Incidences()->Add(text, ikError);
}

void TInvoicingRun::ProcessItem()
{
    NumFactura.clear();
    Nombre.clear();
    Serie = 0;
    clearSideResults();
    if (!checkNotes())
        return;
    try {
        buildInvoice();
    } catch (const InvoiceStopped &) {
        return;
    }
    NumFactura = m_numero;
    Nombre = textOf(m_parts.Invoices, "Nombre");
    Serie = intOf(m_parts.Invoices, "Serie");
    takeSideResults();
    DoItemProcessed();
}

// False when the VAT period is closed (listed, nothing to do); the run
// aborts when the notes may not make one invoice.
bool TInvoicingRun::checkNotes()
{
    TfwDataComponent *cab = m_parts.Notes;
    bool failed = false;
    int count = 0;
    int serie = 0;
    int party = 0;
    QString grupoContable;
    QString tipoIRPF;
    for (const QString &entry : std::as_const(Albaranes)) {
        const QString numero = entry.trimmed();
        if (numero.isEmpty())
            continue;
        cab->SelectByPKOrRaise(numero);
        if (count == 0) {
            CheckPeriodLock(RunSettings(), RunDate());
            if (!m_settlementRead) {
                m_settlement = GetVATSettlementDate(m_connection, RunCompany());
                m_settlementRead = true;
            }
            if (m_settlement.isValid() && RunDate() <= m_settlement) {
                error(PeriodClosedText(m_settlement));
                return false;
            }
            serie = intOf(cab, "Serie");
            party = intOf(cab, m_side.PartyField);
            grupoContable = textOf(cab, "GrupoContable");
            tipoIRPF = textOf(cab, "TipoIRPF");
        } else {
            if (intOf(cab, "Serie") != serie) {
                error(QStringLiteral("Todos los albaranes a facturar deben ser de la misma serie"));
                failed = true;
            }
            if (intOf(cab, m_side.PartyField) != party) {
                error(m_side.OtherPartyText);
                failed = true;
            }
            if (textOf(cab, "TipoIRPF").compare(tipoIRPF, Qt::CaseInsensitive) != 0) {
                error(QStringLiteral("Todos los albaranes a facturar deben tener el mismo tipo de IRPF"));
                failed = true;
            }
            if (textOf(cab, "GrupoContable").compare(grupoContable, Qt::CaseInsensitive) != 0) {
                error(m_side.OtherGroupText);
                failed = true;
            }
        }
        if (!checkNoteIntrastat())
            failed = true;
        ++count;
    }
    if (count == 0)
        error(QStringLiteral("No se han suministrado albaranes para facturar"));
    if (failed || count == 0)
        Abort();
    return true;
}

bool TInvoicingRun::checkNoteIntrastat()
{
    TfwDataComponent *cab = m_parts.Notes;
    TfwDataComponent *lines = m_parts.NoteLines;
    if (intOf(cab, "IntrastatDeclarar") != 1)
        return true;
    QString prefix;
    try {
        kvIntrastat::CheckIntrastatHeader(textOf(cab, "IncotermsCodigo"), textOf(cab, "IntrastatNaturaleza"),
            textOf(cab, "IntrastatModoTransporte"), textOf(cab, "IntrastatPuerto"));
        lines->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("Linea"), textOf(cab, "Numero"), QStringLiteral("="));
        for (lines->First(); !lines->Eof(); lines->Next()) {
            const TfwDataComponent *lin = lines;
            prefix = QStringLiteral("Nº de Línea: ") + textOf(lin, "Linea") + QStringLiteral(" - Producto: ")
                + textOf(lin, "Descripcion") + QStringLiteral(". ");
            if (!trimmedOf(lin, "Producto").isEmpty() && trimmedOf(lin, "IntrastatCodigoNC").isEmpty()) {
                Incidences()->Add(prefix + QStringLiteral("No se ha rellenado el campo ")
                        + fieldOf(lin, "IntrastatCodigoNC")->DisplayName(),
                    ikWarning);
                continue;
            }
            kvIntrastat::CheckIntrastatLine({.CodigoNC = textOf(lin, "IntrastatCodigoNC"),
                .PaisOrigen = textOf(lin, "IntrastatPaisOrigen"),
                .RegimenEstadistico = trimmedOf(lin, "IntrastatRegimenEstadistico").toInt(),
                .Unidades = moneyOf(lin, "Unidades"),
                .Cantidad = moneyOf(lin, "Cantidad"),
                .Importe = moneyOf(lin, "Importe"),
                .UnidadSuplementaria = Currency::fromDouble(fieldOf(lin, "IntrastatUnidadSuplementaria")->AsFloat()),
                .MasaNeta = Currency::fromDouble(fieldOf(lin, "IntrastatMasaNeta")->AsFloat()),
                .ImporteFacturado = moneyOf(lin, "IntrastatImporteFacturado"),
                .ValorEstadistico = moneyOf(lin, "IntrastatValorEstadistico")});
        }
    } catch (const MessageError &e) {
        error(prefix + e.message());
        return false;
    }
    return true;
}

void TInvoicingRun::buildInvoice()
{
    TfwDataComponent *cab = m_parts.Notes;
    m_descripciones.clear();
    bool first = true;
    for (const QString &entry : std::as_const(Albaranes)) {
        const QString numero = entry.trimmed();
        if (numero.isEmpty())
            continue;
        // A note the checks just read (the only one, or the last) is in hand.
        if (!(cab->Active() && !cab->IsEmpty() && textOf(cab, "Numero") == numero))
            cab->SelectByPKOrRaise(numero);
        if (first) {
            createHeader(trimmedOf(cab, "NumFactura"));
            first = false;
        }
        checkNote(numero);
        refuseInvoicedNote(numero);
        addDeliveryNote(numero);
    }
    finishInvoice();
}

bool TInvoicingRun::selectPaymentMethod(const QString &code, bool orRaise)
{
    TdcFormasPago *f = m_parts.PaymentMethods;
    if (!code.isEmpty() && f->Active() && !f->IsEmpty() && textOf(f, "Codigo") == code)
        return true;
    if (!orRaise)
        return f->SelectByPK(code);
    f->SelectByPKOrRaise(code);
    return true;
}

void TInvoicingRun::checkNoteAccepted(const QString &albaran)
{
    const TfwDataComponent *cab = m_parts.Notes;
    if (intOf(cab, "Conforme") != 1)
        error(QStringLiteral("Albaran Número: ") + albaran + QStringLiteral(" no esta Conforme. Verifique el campo ")
            + fieldOf(cab, "Conforme")->DisplayName() + QStringLiteral(" en la cabercera del albarán."));
}

bool TInvoicingRun::checkPaymentMethod(const QString &code, const QString &albaran)
{
    if (code.isEmpty()) {
        error(QStringLiteral("No hay forma de pago en el albarán: ") + albaran);
        return false;
    }
    if (!selectPaymentMethod(code, false)) {
        error(QStringLiteral("Forma de Pago: ") + code + QStringLiteral(" Inexistente en el albarán: ") + albaran);
        return false;
    }
    return true;
}

QString TInvoicingRun::ResolvePaymentMethod(const QString &code, Currency amount)
{
    QString result = code;
    std::set<QString> visited;
    for (;;) {
        selectPaymentMethod(result, true);
        visited.insert(result.toUpper());
        const TdcFormasPago *f = m_parts.PaymentMethods;
        const Currency minimum = moneyOf(f, "ImporteMinimo");
        const QString replacement = trimmedOf(f, "SiMinimoCambiarPor");
        if (minimum.raw() == 0 || !(minimum > amount) || replacement.isEmpty()
            || replacement.compare(result, Qt::CaseInsensitive) == 0)
            return result;
        // A chain that comes back to a method stops there.
        const bool repeat = visited.count(replacement.toUpper()) != 0;
        if (repeat && !m_side.ChainEndsOnRepeat)
            return result;
        result = replacement;
        if (repeat)
            return result;
    }
}

void TInvoicingRun::copyParty(const char *partyField, int code, const TfwDataComponent *party, const char *prefix,
    const char *addressParty, const char *stateField)
{
    const TfwDataComponent *cab = m_parts.Notes;
    TfwDataComponent *fra = m_parts.Invoices;
    fieldOf(fra, partyField)->setAsInteger(code);
    copyField(party, "NombreFiscal", fra, "NombreFiscal");
    if (intOf(cab, addressParty) == intOf(cab, m_side.PartyField)) {
        const auto own = [prefix](const char *name) { return QByteArray(prefix) + name; };
        const std::pair<QByteArray, const char *> names[]
            = {{own("Nombre"), "Nombre"}, {own("Direc1"), "Direc1"}, {own("Direc2"), "Direc2"},
                {own("Poblacion"), "Poblacion"}, {own("CPostal"), "CPostal"}, {own("Estado"), stateField},
                {own("Pais"), "Pais"}, {own("Responsable"), "Responsable"}, {"NIF", "NIF"}, {"TipoNIF", "TipoNIF"}};
        for (const auto &[from, to] : names)
            copyField(cab, from.constData(), fra, to);
        return;
    }
    static const std::pair<const char *, const char *> names[] = {{"Nombre", "Nombre"}, {"DirFiscal1", "Direc1"},
        {"DirFiscal2", "Direc2"}, {"Poblacion", "Poblacion"}, {"CPostal", "CPostal"}, {"Pais", "Pais"},
        {"Responsable", "Responsable"}, {"NIF", "NIF"}, {"TipoNIF", "TipoNIF"}};
    for (const auto &[from, to] : names)
        copyField(party, from, fra, to);
    copyField(party, "Estado", fra, stateField);
}

void TInvoicingRun::applyWithholdingType(const QString &albaran)
{
    const TfwDataComponent *cab = m_parts.Notes;
    TfwDataComponent *fra = m_parts.Invoices;
    TdcTiposIRPF *tipos = m_parts.WithholdingTypes;
    const QString tipoIRPF = textOf(cab, "TipoIRPF");
    fieldOf(fra, "TipoIRPF")->setAsString(tipoIRPF);
    if (tipoIRPF.trimmed().isEmpty())
        return;
    if (!tipos->SelectByPK(tipoIRPF)) {
        error(QStringLiteral("Tipo IRPF: ") + tipoIRPF + QStringLiteral(" Inexistente en el albarán: ") + albaran);
        return;
    }
    copyField(tipos, "CalculoIRPF", fra, "CalculoIRPF");
    copyField(tipos, "PorcIRPF", fra, "PorcIRPF");
    copyField(tipos, "Grupo", fra, "GrupoIRPF");
    m_totales->SetRetentionPercent(moneyOf(tipos, "PorcIRPF"));
    m_totales->RetentionOnTaxes = RetentionOnTaxes(intOf(tipos, "CalculoIRPF"));
}

void TInvoicingRun::dropOldLinks()
{
    TfwDataComponent *alba = m_parts.Links;
    alba->SelectWhere(QStringLiteral("Numero"), 0, QString(), m_numero, QStringLiteral("="));
    while (!alba->IsEmpty()) {
        alba->First();
        alba->Delete();
    }
}

void TInvoicingRun::refuseInvoicedNote(const QString &numero)
{
    const TfwDataComponent *cab = m_parts.Notes;
    if (intOf(cab, "Estado") != 2)
        return;
    error(QStringLiteral("Albarán: ") + numero + QStringLiteral(" ya esta facturado en la Factura: ")
        + textOf(cab, "NumFactura"));
    throw InvoiceStopped();
}

void TInvoicingRun::addDescription(const TfwDataComponent *line)
{
    QString descripcion = textOf(line, "Descripcion");
    descripcion.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    descripcion.replace(u'\n', u' ');
    descripcion.replace(u'\r', u' ');
    descripcion = descripcion.trimmed();
    if (descripcion.size() > 3 && (m_descripciones.isEmpty() || m_descripciones.last() != descripcion))
        m_descripciones.append(descripcion);
}

Currency TInvoicingRun::lineDiscount(
    const TfwDataComponent *line, int decimals, const char *partyDiscount, const char *price) const
{
    return DiscountChainAmount(decimals,
        {moneyOf(line, "DtoLinea1"), moneyOf(line, "DtoLinea2"), moneyOf(line, "DtoCantidad"),
            moneyOf(line, partyDiscount)},
        moneyOf(line, price).mulRoundEven(fieldOf(line, "CantAFacturar")->AsFloat()));
}

void TInvoicingRun::linkAndMarkNote(const QString &numero, const std::function<void(bool hold)> &holdStamp)
{
    TfwDataComponent *alba = m_parts.Links;
    alba->OpenAndAppend();
    fieldOf(alba, "Numero")->setAsString(m_numero);
    fieldOf(alba, "NumAlbaran")->setAsString(numero);
    alba->Post();

    TfwDataComponent *cab = m_parts.Notes;
    holdStamp(true);
    try {
        cab->Edit();
        fieldOf(cab, "NumFactura")->setAsString(m_numero);
        fieldOf(cab, "Estado")->setAsInteger(2);
        cab->Post();
    } catch (const dataset::RowNotLocatedError &) {
        holdStamp(false);
        cab->Cancel();
        error(QStringLiteral("Albarán: ") + numero
            + QStringLiteral(" ha sido modificado por otro usuario mientras se facturaba."));
        throw InvoiceStopped();
    }
    holdStamp(false);
}

void TInvoicingRun::writeVatRows()
{
    TfwDataComponent *iva = m_parts.VatRows;
    m_totales->CalculateTaxes();
    for (int i = 0; i < m_totales->Bases.Count(); ++i) {
        const TBaseIVA &g = m_totales->Bases.GetItem(i);
        iva->OpenAndAppend();
        fieldOf(iva, "Numero")->setAsString(m_numero);
        // The group without VAT type is stored as an empty text, not NULL.
        fieldOf(iva, "Tipo")->setAsString(g.Codigo.isNull() ? QStringLiteral("") : g.Codigo);
        fieldOf(iva, "Base")->setAsCurrency(g.BaseImponible);
        fieldOf(iva, "PorcIVA")->setAsCurrency(g.PorcIVA);
        fieldOf(iva, "CuotaIVA")->setAsCurrency(g.CuotaIVA);
        fieldOf(iva, "PorcRE")->setAsCurrency(g.PorcRE);
        fieldOf(iva, "CuotaRE")->setAsCurrency(g.CuotaRE);
        iva->Post();
    }
}

void TInvoicingRun::writeTotals(Currency net, Currency taxes, Currency retention, Currency financing)
{
    TfwDataComponent *fra = m_parts.Invoices;
    const TTotalesFra &totales = *m_totales;
    const int size = fieldOf(fra, "DescripcionOperacion")->Size();
    fieldOf(fra, "DescripcionOperacion")
        ->setAsString(JoinTextLines(m_descripciones.join(u'\n'), size > 0 ? size : 500));
    fieldOf(fra, "ImporteNeto")->setAsCurrency(net);
    fieldOf(fra, "ImporteIVA")->setAsCurrency(taxes);
    fieldOf(fra, "PorcIRPF")->setAsCurrency(totales.RetentionPercent());
    fieldOf(fra, "ImporteIRPF")->setAsCurrency(retention);
    fieldOf(fra, "ImporteSuplidos")->setAsCurrency(totales.OutlaysAmount);
    fieldOf(fra, "ImporteIPV")->setAsCurrency(totales.IPVAmount);
    fieldOf(fra, "PorcFinan")->setAsCurrency(totales.FinancingPercent());
    fieldOf(fra, "ImporteFinan")->setAsCurrency(financing);
    fieldOf(fra, "ImporteDtos")->setAsCurrency(totales.DiscountAmount);
}

void TInvoicingRun::checkTaxId(const QString &blankText)
{
    const TfwDataComponent *fra = m_parts.Invoices;
    const int tipoNIF = intOf(fra, "TipoNIF");
    const QString nif = textOf(fra, "NIF");
    if (tipoNIF == 0 && nif.trimmed().isEmpty())
        return;
    if (nif.trimmed().isEmpty())
        error(QStringLiteral("Factura: ") + m_numero + blankText);
    else if (tipoNIF == 1 && NormalizeTaxId(nif).size() != 9)
        error(QStringLiteral("Factura: ") + m_numero + QStringLiteral(" NIF o Tipo identificación Incorrecto: ") + nif);
}

void TInvoicingRun::beginBill(int n, const QString &billType, int situation, Currency amount, const QDate &invoiceDate,
    const QDate &due, const TInvoiceBillParty &party)
{
    TdcEfectos *e = m_parts.Bills;
    const TfwDataComponent *fra = m_parts.Invoices;
    e->OpenAndAppend();
    e->Cartera->setAsInteger(m_cartera);
    e->Documento->setAsString(party.Documento);
    e->Factura->setAsString(m_numero);
    e->NumeroVto->setAsInteger(n);
    e->Situacion->setAsInteger(situation);
    e->Serie->setAsInteger(intOf(fra, "Serie"));
    e->ClienteProveedor->setAsInteger(party.Party);
    e->Cuenta->setAsString(party.Account);
    e->Nombre->setAsString(textOf(fra, "Nombre"));
    e->Moneda->setAsString(textOf(fra, "Moneda"));
    e->Cotizacion->setValue(fieldOf(fra, "Cotizacion")->Value());
    e->ImporteInicial->setAsCurrency(amount);
    e->ImportePdte->setAsCurrency(amount);
    setDate(e, "FechaFra", invoiceDate);
    setDate(e, "FechaVto", due);
    e->TipoEfecto->setAsString(billType);
    e->VendedorComprador->setAsString(party.Agent);
    if (situation != 2) {
        e->FormaPago->setAsString(m_formaPagoResuelta);
        e->CCC->setAsString(party.BankAccount);
        e->Swift->setAsString(party.Swift);
    }
}

void TInvoicingRun::postBill()
{
    m_parts.Bills->Conforme->setAsInteger(1);
    m_parts.Bills->Post();
}

// ---- the roll-back

QString QueryText(const TfwQuery &q, const char *name)
{
    return q.FieldByName(QLatin1String(name))->AsString();
}

int QueryInt(const TfwQuery &q, const char *name)
{
    const auto *field = q.FieldByName(QLatin1String(name));
    return field->IsNull() ? 0 : field->AsInteger();
}

TInvoiceRollBack::TInvoiceRollBack(int company, QObject *owner)
    : TfwProcessUnit(owner)
    , m_empresa(company)
    , m_connection(new TfwConnection(this))
{
    IncidencesTitle = QStringLiteral("Retroceso Facturación");
    ProcessConnection = m_connection;
}

TInvoiceRollBack::~TInvoiceRollBack() = default;

std::unique_ptr<TfwQuery> TInvoiceRollBack::statement(const QString &sql, const QString &numero) const
{
    auto q = std::make_unique<TfwQuery>();
    q->SetDBConnection(m_connection);
    q->SetSQLText(sql);
    q->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_empresa);
    if (!numero.isNull())
        q->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    return q;
}

void TInvoiceRollBack::execute(const QString &sql, const QString &numero) const
{
    statement(sql, numero)->ExecSQL();
}

void TInvoiceRollBack::showStatus(const QString &numero) const
{
    if (OnStatus)
        OnStatus(QStringLiteral("Retrocediendo Factura: ") + numero);
}

bool TInvoiceRollBack::checkPeriod(const QDate &date)
{
    CheckPeriodLock(*CompanySettings(*m_connection, m_empresa), date);
    const QDate settled = GetVATSettlementDate(m_connection, m_empresa);
    if (settled.isValid() && date <= settled) {
        Incidences()->Add(PeriodClosedText(settled), ikError);
        return false;
    }
    return true;
}

bool TInvoiceRollBack::checkBills(const QString &numero, int cartera, bool refuseCancelled)
{
    auto bills = statement(QStringLiteral("SELECT Estado, Remesa, Situacion, Cancelado FROM Efectos WHERE Empresa = "
                                          ":PARAM_EMPRESA AND Cartera = %1 AND Factura = :PARAM_NUMERO ORDER BY Numero")
                               .arg(cartera),
        numero);
    for (bills->Open(); !bills->Eof(); bills->Next()) {
        if (QueryInt(*bills, "Estado") == 1)
            Incidences()->Add(numero + QStringLiteral(" Efectos Impresos."), ikWarning);
        if (!QueryText(*bills, "Remesa").trimmed().isEmpty()) {
            Incidences()->Add(numero + QStringLiteral(" Factura con Efectos Remesados."), ikError);
            return false;
        }
        if (QueryInt(*bills, "Cancelado") != 1)
            continue;
        const bool credit = QueryInt(*bills, "Situacion") == 2;
        if (credit || refuseCancelled) {
            Incidences()->Add(numero
                    + (credit ? QStringLiteral(" Factura Abono cancelada por otra factura")
                              : QStringLiteral(" Factura con Efectos Cancelados.")),
                ikError);
            return false;
        }
    }
    return true;
}

bool TInvoiceRollBack::deleteEntry(int serie, int ejercicio, int asiento, const QString &numero) const
{
    TkvBorrarAsiento borrar(nullptr, m_connection);
    return borrar.Execute(GetPostingCompany(*m_connection, m_empresa, serie), ejercicio, asiento, numero);
}

// ---- a note's invoicing

bool InvoiceNote(QObject *owner, TfwDocument &document, TfwProcessUnit &run, std::function<TfwRuleNotes()> checks)
{
    TfwDocumentProcessChange invoicing(owner, document, run);
    invoicing.SetChecksPeriod(false);
    invoicing.Checks = std::move(checks);
    return invoicing.RunOrRaise();
}

// ---- TInvoiceRollBackCall

TInvoiceRollBackCall::TInvoiceRollBackCall(QObject *owner)
    : QObject(owner)
{
}

TInvoiceRollBackCall::~TInvoiceRollBackCall() = default;

bool TInvoiceRollBackCall::rollBack(TInvoiceRollBack *process, const QString &numFactura)
{
    if (m_wired != process) {
        m_wired = process;
        process->OnNextItem = [this, process](TfwProcessUnit *, bool &done) {
            if (m_handedOver) {
                done = true;
                return;
            }
            process->NumFactura = m_numFactura;
            m_handedOver = true;
        };
    }
    m_numFactura = numFactura;
    m_handedOver = false;
    return process->Execute(false);
}

} // namespace talvo::documents
