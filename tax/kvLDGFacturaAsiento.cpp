#include "tax/kvLDGFacturaAsiento.h"

#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/kvLDGUltimosDatos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwCalculoVtos.h"
#include "masterdata/dmFormasPago.h"
#include "platform/core/MessageError.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDG561Details.h"
#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGIVACaja.h"
#include "treasury/dmEfectos.h"

namespace talvo {

namespace {

const QVariantList &entryInvoiceFields()
{
    static const QVariantList fields {QStringLiteral("Ejercicio"), QStringLiteral("Libro"), QStringLiteral("Numero")};
    return fields;
}

const QVariantList &entryInvoiceOps()
{
    static const QVariantList ops {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")};
    return ops;
}

// Kinds whose single VAT line takes the whole amount without VAT: imports
// and exports, exempt sales and non-deductible purchases.
bool wholeAmountWithoutRates(int book, int kind)
{
    if (book == 0)
        return kind == 3 || kind == 10 || kind == 1;
    return kind == 3 || kind == 4;
}

} // namespace

int InvoiceKindOfModelVatType(int modelVatType, bool issued, bool cashBasisRegime)
{
    const int none = cashBasisRegime ? 7 : 0;
    switch (modelVatType) {
    case 0:
        return none;
    case 1:
        return issued ? none : 0;
    case 2:
        return issued ? 0 : none;
    case 3:
    case 8:
        return 1;
    case 4:
        return 3;
    case 5:
        return issued ? 4 : 2;
    case 6:
        return 4;
    case 7:
        return 5;
    case 9:
        return issued ? 5 : 6;
    case 10:
        return 7;
    case 11:
        return 8;
    default:
        return 0;
    }
}

int InvoiceKindOfRegime(int regime)
{
    switch (regime) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    default:
        return regime;
    }
}

bool HasIssuedTwin(int book, int kind)
{
    return book == 0 && (kind == 2 || kind == 6 || kind == 9);
}

TkvLDGFacturaDesdeAsiento::TkvLDGFacturaDesdeAsiento(
    QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    m_header = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), &m_connection, context);
    m_header->CheckSettledPeriodOn = true;
    m_lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(this, QString(), &m_connection, context);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QString(), &m_connection, context);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), &m_connection, context);
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_header, m_lines, m_years, m_accounts})
        dc->DisableControls();
}

TkvLDGFacturaDesdeAsiento::~TkvLDGFacturaDesdeAsiento() = default;

bool TkvLDGFacturaDesdeAsiento::Prepare(TLDGEntryLineInvoice &line)
{
    const int book = line.Emitida ? 1 : 0;
    m_header->SetBook(line.Emitida);
    if (line.Numero != 0 && !m_header->SelectByPK(QVariantList {int(line.Ejercicio), book, line.Numero})) {
        if (!AskYes(Ask,
                QStringLiteral("La factura con el número: ") + QString::number(line.Numero)
                    + QStringLiteral(" no existe. ¿Desea Crear una de nueva?"),
                1)) {
            line.Numero = 0;
            return false;
        }
        line.Numero = 0;
    }
    if (line.Numero != 0)
        return true;
    createInvoice(line);
    line.Numero = m_header->Numero->AsInteger();
    if (HasIssuedTwin(book, m_header->Tipo->AsInteger()))
        cloneTwin();
    if (!m_paymentMethod.trimmed().isEmpty()) {
        try {
            GenerateBills(m_paymentMethod, line.Importe);
        } catch (const MessageError &e) {
            AskNote(Ask, TfwRuleNotes().Refuse(e.message()));
        } catch (const std::exception &e) {
            AskNote(Ask, TfwRuleNotes().Refuse(QString::fromUtf8(e.what())));
        }
    }
    return true;
}

void TkvLDGFacturaDesdeAsiento::copyAccount(const QString &account)
{
    m_paymentMethod.clear();
    if (account.trimmed().isEmpty())
        return;
    // An account missing from the chart stops the invoice with the key's
    // own message.
    m_accounts->SelectByPKOrRaise(account);
    m_header->Nombre->setAsString(m_accounts->Titulo->AsString());
    m_header->NIF->setAsString(m_accounts->NIF->AsString());
    m_header->TipoNIF->setValue(m_accounts->TipoNIF->Value());
    m_header->Pais->setAsString(m_accounts->Pais->AsString());
    m_paymentMethod = m_accounts->FormaPago->AsString();
}

void TkvLDGFacturaDesdeAsiento::createInvoice(const TLDGEntryLineInvoice &line)
{
    const int book = line.Emitida ? 1 : 0;
    const TCompanySettings companySettings = CompanySettings(*m_header);
    const TkvRegistroEmpresa &company = *companySettings;
    TkvBuscarDatosUltimaFactura lastInvoice(nullptr, &m_connection, m_header->Company());
    const TLastInvoiceData last = lastInvoice.Find(line.Cuenta, line.Emitida);

    // Header and VAT line are one unit: a refusal leaves neither.
    TfwTransaction transaction(m_connection);
    try {
        m_header->OpenAndAppend();
        m_header->Ejercicio->setAsInteger(line.Ejercicio);
        m_header->Fecha->setAsDateTime(line.Fecha.startOfDay());
        m_header->FechaEmision->setAsDateTime(line.Fecha.startOfDay());
        m_years->CheckDate(line.Ejercicio, line.Fecha);
        m_header->CheckSettledPeriod();
        m_header->Numero->setAsInteger(
            line.Emitida ? m_years->NextSalesInvoiceNumber() : m_years->NextPurchaseInvoiceNumber());
        m_header->Documento->setAsString(line.Documento);
        int kind = InvoiceKindOfModelVatType(line.TipoIVAModelo, line.Emitida, company.RegimenCriterioIVACaja);
        m_header->Cuenta->setAsString(line.Cuenta);
        copyAccount(line.Cuenta);
        if (kind == 0 && m_accounts->Active() && !m_accounts->IsEmpty()
            && m_accounts->Cuenta->AsString() == line.Cuenta)
            kind = InvoiceKindOfRegime(m_accounts->RegimenIVA->AsInteger());
        m_header->Tipo->setAsInteger(kind);
        m_header->Asiento->setAsInteger(line.Asiento);
        m_header->IRPFPorc->setAsCurrency(last.IRPFPorc);
        m_header->ImporteFactura->setAsCurrency(line.Importe);
        if (HasIssuedTwin(book, kind))
            m_header->TipoOperacion349->setAsInteger(1);
        else if (book == 1 && kind == 4)
            m_header->TipoOperacion349->setAsInteger(2);
        m_header->DescripcionOperacion->setAsString(last.DescripcionOperacion);
        m_header->Post();

        const int number = m_header->Numero->AsInteger();
        m_lines->SelectWhere(entryInvoiceFields(), 0, QStringLiteral("Lin"),
            QVariantList {int(line.Ejercicio), book, number}, entryInvoiceOps());
        m_lines->Append();
        m_lines->Ejercicio->setAsInteger(line.Ejercicio);
        m_lines->Libro->setAsInteger(book);
        m_lines->Numero->setAsInteger(number);
        m_lines->Lin->setAsInteger(10000);
        m_lines->PorcIVA->setAsCurrency(last.PorcIVA);
        m_lines->PorcRE->setAsCurrency(last.PorcRE);
        if (wholeAmountWithoutRates(book, kind)) {
            m_lines->Base->setAsCurrency(line.Importe);
            m_lines->PorcIVA->setAsCurrency(Currency());
            m_lines->PorcRE->setAsCurrency(Currency());
        } else if (HasIssuedTwin(book, kind)) {
            m_lines->Base->setAsCurrency(line.Importe);
        } else {
            if (book == 0 && last.PorcDeducible != Currency::fromInt(100))
                m_lines->PorcDeducible->setAsCurrency(last.PorcDeducible);
            m_lines->Base->setAsCurrency(
                BaseFromEntryAmount(line.Importe, last.PorcIVA, last.PorcRE, company.Decimales));
        }
        m_lines->RecalcQuotas();
        m_lines->Post();
        transaction.Commit();
    } catch (...) {
        if (dataset::DataSet::isEditState(m_lines->State()))
            m_lines->Cancel();
        if (dataset::DataSet::isEditState(m_header->State()))
            m_header->Cancel();
        throw;
    }
}

void TkvLDGFacturaDesdeAsiento::cloneTwin()
{
    if (!m_years->Active() || m_years->IsEmpty() || m_years->Ejercicio->AsInteger() != m_header->Ejercicio->AsInteger())
        m_years->SelectByPK(m_header->Ejercicio->AsInteger());
    TkvLDGClonarIntracomunitario cloner(nullptr, &m_connection);
    cloner.Clone(*m_header, *m_lines, *m_years);
}

void TkvLDGFacturaDesdeAsiento::GenerateBills(const QString &paymentMethod, Currency amount)
{
    auto *methods = TfwDataComponent::Create<TdcFormasPago>(this, QString(), &m_connection, m_header->Context());
    methods->DisableControls();
    const std::unique_ptr<TdcFormasPago> methodsOwner(methods);
    if (!methods->SelectByPK(paymentMethod) || methods->NumeroPlazos->AsInteger() <= 0)
        return;
    const bool issued = m_header->Libro->AsInteger() == 1;
    auto *bills = TfwDataComponent::Create<TdcEfectos>(this, QString(), &m_connection, m_header->Context());
    const std::unique_ptr<TdcEfectos> billsOwner(bills);
    bills->DisableControls();
    bills->SetCartera(issued ? 0 : 1);
    TkvBuscarDatosUltimoEfecto lastBill(nullptr, &m_connection, m_header->Company());
    const TLastBillData last = lastBill.Find(m_header->Cuenta->AsString());

    TfwCalculoVtos due;
    due.Amount = amount;
    due.InvoiceDate = m_header->FechaEmision->AsDateTime().date();
    due.SetTerms(
        methods->NumeroPlazos->AsInteger(), methods->PrimerPlazo->AsInteger(), methods->RestoPlazos->AsInteger());
    const bool withAccount = m_accounts->Active() && !m_accounts->IsEmpty()
        && m_accounts->Cuenta->AsString() == m_header->Cuenta->AsString();
    if (withAccount)
        due.SetPaymentDays(
            m_accounts->DiaPago1->AsInteger(), m_accounts->DiaPago2->AsInteger(), m_accounts->DiaPago3->AsInteger());
    due.Calculate();

    for (int i = 0; i < due.Count; ++i) {
        const TfwReceipt receipt = due.GetReceipt(i);
        try {
            if (bills->Active())
                bills->Append();
            else
                bills->OpenAndAppend();
            bills->Documento->setAsString(m_header->Documento->AsString());
            bills->Cuenta->setAsString(m_header->Cuenta->AsString());
            bills->Nombre->setAsString(m_header->Nombre->AsString());
            bills->FechaFra->setValue(m_header->FechaEmision->Value());
            bills->FraContableLibro->setAsInteger(m_header->Libro->AsInteger());
            bills->FraContableEjercicio->setAsInteger(m_header->Ejercicio->AsInteger());
            bills->FraContableNumero->setAsInteger(m_header->Numero->AsInteger());
            if (withAccount)
                bills->CopyPartyAccount(*m_accounts);
            bills->ImportePdte->setAsCurrency(receipt.Amount);
            bills->ImporteInicial->setAsCurrency(receipt.Amount);
            bills->FechaVto->setAsDateTime(receipt.DueDate.startOfDay());
            bills->TipoEfecto->setAsString(methods->TipoEfecto->AsString());
            bills->Banco->setAsString(last.Banco);
            bills->Post();
        } catch (...) {
            // The first bill that cannot be written ends the run; those
            // written stay.
            if (dataset::DataSet::isEditState(bills->State()))
                bills->Cancel();
            return;
        }
    }
}

TLDGInvoiceTotals TkvLDGFacturaDesdeAsiento::ReadTotals(int year, int book, int number)
{
    TLDGInvoiceTotals totals;
    m_lines->SelectWhere(
        entryInvoiceFields(), 0, QStringLiteral("Lin"), QVariantList {year, book, number}, entryInvoiceOps());
    for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
        totals.Base += m_lines->Base->AsCurrency();
        totals.Cuota += book == 1 ? m_lines->CuotaIVA->AsCurrency() + m_lines->CuotaRE->AsCurrency()
                                  : m_lines->CuotaDeducible->AsCurrency();
    }
    if (m_header->SelectByPK(QVariantList {year, book, number})) {
        totals.Suplidos = m_header->Suplidos->AsCurrency();
        totals.IRPFImporte = m_header->IRPFImporte->AsCurrency();
        totals.FinanciacionImporte = m_header->FinanciacionImporte->AsCurrency();
        totals.PPagoImporte = m_header->PPagoImporte->AsCurrency();
        totals.OtrosImpuestos = m_header->OtrosImpuestos->AsCurrency();
    }
    const QVariant bills = m_connection.ADOConnection().scalar(
        QStringLiteral("SELECT COALESCE(SUM(ImportePdte), 0) FROM Efectos WHERE Empresa = :EMPRESA AND"
                       " FraContableLibro = :LIBRO AND FraContableEjercicio = :EJERCICIO AND"
                       " FraContableNumero = :NUMERO"),
        {{QStringLiteral("EMPRESA"), m_header->Company()}, {QStringLiteral("LIBRO"), book},
            {QStringLiteral("EJERCICIO"), year}, {QStringLiteral("NUMERO"), number}});
    if (bills.isValid() && !bills.isNull())
        totals.Efectos
            = bills.userType() == qMetaTypeId<Currency>() ? bills.value<Currency>() : Currency::parse(bills.toString());
    return totals;
}

bool EditFromEntryLine(TfwConnection &connection, const TfwContext &context, TLDGEntryLineInvoice &line,
    TLDGInvoiceTotals &totals, const TInvoiceCardShower &showCard, const TfwAsk &ask)
{
    totals = TLDGInvoiceTotals {};
    if (!connection.Connected())
        connection.Open();
    TkvLDGFacturaDesdeAsiento invoice(nullptr, connection, context);
    invoice.Ask = ask;
    if (!invoice.Prepare(line))
        return true;
    const int book = line.Emitida ? 1 : 0;
    if (showCard)
        showCard(connection, line.Ejercicio, book, line.Numero);
    // The twin follows what the user corrected in the card.
    TdcLDGFacturasCab &header = invoice.Header();
    if (header.SelectByPK(QVariantList {int(line.Ejercicio), book, line.Numero})
        && HasIssuedTwin(book, header.Tipo->AsInteger())) {
        auto *lines = TfwDataComponent::Create<TdcLDGFacturasIVA>(&invoice, QString(), &connection, context);
        auto *years = TfwDataComponent::Create<TdcLDGEjercicios>(&invoice, QString(), &connection, context);
        years->SelectByPK(int(line.Ejercicio));
        TkvLDGClonarIntracomunitario cloner(nullptr, &connection);
        cloner.Clone(header, *lines, *years);
    }
    totals = invoice.ReadTotals(line.Ejercicio, book, line.Numero);
    return true;
}

} // namespace talvo
