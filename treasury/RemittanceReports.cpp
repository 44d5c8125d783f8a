/*
 * Prints receipts and cheques with page layouts, one record at a time. In both reports a source
 * component supplies the query and its keys, while a second set of components is moved to the
 * current bill by PrepareRecord and exposed to the layout through DataSets. Lookups are done on
 * the first copy of a record and stay in place for the later ones. The receipt report also keeps a
 * one-row table of variables, which BeforeExecute must fill before StartPage can count pages and
 * PrepareRecord can write the amount in words. It writes the printed state back to the bill,
 * whereas the cheque report changes no bill.
 */
#include "treasury/RemittanceReports.h"

#include <QDateTime>
#include <QVariantList>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/dmFormatosDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "treasury/bankfiles/ATexto.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"

namespace talvo {

namespace {

// The field names are what a layout binds to, so both reports share this one definition. Each text
// holds up to 255 characters.
dataset::MemTable *addressTable(QObject *owner)
{
    auto *table = new dataset::MemTable(owner);
    table->setObjectName(QStringLiteral("Direcciones"));
    table->addFieldDef(QStringLiteral("DireccionPostal"), dataset::FieldType::String, 255);
    table->addFieldDef(QStringLiteral("DireccionFiscal"), dataset::FieldType::String, 255);
    return table;
}

// Called once per bill, on its first copy: the table is reopened and gets the row with the
// addresses of that bill.
void fillAddresses(dataset::MemTable &table, const QString &postal, const QString &fiscal)
{
    table.Close();
    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("DireccionPostal"))->setAsString(postal);
    table.FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(fiscal);
    table.Post();
}

// A missing option counts as one copy. The result lies between 1 and 100, so the callers' cast to
// quint8 loses nothing.
int copiesOption(TfwInputFields &options)
{
    const TfwInputField *copies = options.FindField(QStringLiteral("Copias"));
    return DocumentCopies(copies ? copies->GetValue().toInt() : 1);
}

TfwConnection *ownConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// Out-of-range requests fall back to 1 and are not clamped to the nearest limit: 100 stays 100,
// but 101 gives 1, as do 0 and -5.
int DocumentCopies(int requested)
{
    return requested < 1 || requested > 100 ? 1 : requested;
}

// ---- receipts

TqrEdicionRecibos::TqrEdicionRecibos(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Recibo");
    m_connection = ownConnection(this);
    // This component feeds the query and the keys. The separate m_bills below is the one
    // positioned on each key, so moving or editing it leaves the query's component alone.
    m_source = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("EfectosQR"), m_connection, context);
    m_source->SetCartera(0);
    GetSources().Add(m_source);
    GetKeyCols().AssignKeyFields(m_source);
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, context);
    m_bills->SetCartera(0);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context);
    m_paymentMethods
        = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), m_connection, context);
    m_formats = TfwDataComponent::Create<TdcFormatosDocumentosLin>(
        this, QStringLiteral("FormatosDocumentosLin"), m_connection, context);
    m_variables = new dataset::MemTable(this);
    m_variables->setObjectName(QStringLiteral("Variables"));
    m_variables->addFieldDef(QStringLiteral("Pagina"), dataset::FieldType::Integer);
    m_variables->addFieldDef(QStringLiteral("Fecha"), dataset::FieldType::DateTime);
    m_variables->addFieldDef(QStringLiteral("FechaImpresion"), dataset::FieldType::DateTime);
    m_variables->addFieldDef(QStringLiteral("CodigoEmpresa"), dataset::FieldType::String, 12);
    m_variables->addFieldDef(QStringLiteral("NombreEmpresa"), dataset::FieldType::String, 50);
    m_variables->addFieldDef(QStringLiteral("ImporteEnLetras"), dataset::FieldType::String, 120);
    m_addresses = addressTable(this);
    // These are the tables a layout can see. The formats component is left out because it just
    // supplies the layout itself.
    DataSets().Add(m_bills->DataSet());
    DataSets().Add(m_customers->DataSet());
    DataSets().Add(m_paymentMethods->DataSet());
    DataSets().Add(m_variables);
    DataSets().Add(m_addresses);
    DataSets().Add(m_accounts->DataSet());
    TfwInputField *format = Options().Add(QStringLiteral("Formato"), QStringLiteral("Formato"), TfwInputField::vtText);
    format->SetLookupClass(QStringLiteral("TluFormatosDocumentosCab"));
    format->SetValue(QStringLiteral("Estandard"));
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
}

TqrEdicionRecibos::~TqrEdicionRecibos() = default;

void TqrEdicionRecibos::DoReadOptions()
{
    Copies = quint8(copiesOption(Options()));
}

void TqrEdicionRecibos::DoSetupQuery(TfwQueryMaker &maker)
{
    // Receipts are of receivables only, whatever the user's filters say.
    maker.Filters().Add(QStringLiteral("Efectos"), QStringLiteral("Cartera"))->Expression = QStringLiteral("0");
}

// Prepares what is common to the whole run: the layout and the single row of variables. StartPage
// and PrepareRecord edit that row, so it has to be posted before either does its work.
void TqrEdicionRecibos::BeforeExecute()
{
    const TfwInputField *format = Options().FindField(QStringLiteral("Formato"));
    const QString code = format ? format->GetAsString() : QString();
    // The layout is looked up by format code plus document type. When no row matches,
    // SetFormatText is not called and the report keeps the layout it already has.
    if (m_formats->SelectByPK(QVariantList {code, kReceiptDocumentType}) && !m_formats->IsEmpty())
        SetFormatText(m_formats->Objeto->AsString());
    m_variables->Close();
    m_variables->Open();
    m_variables->Append();
    // Starts at 0 because StartPage adds 1 as each page begins, so the first page shows 1.
    m_variables->FieldByName(QStringLiteral("Pagina"))->setAsInteger(0);
    // Qt turns an invalid time beside a valid date into midnight, so Fecha is the plain day while
    // FechaImpresion keeps the time of printing.
    m_variables->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    m_variables->FieldByName(QStringLiteral("FechaImpresion"))->setAsDateTime(QDateTime::currentDateTime());
    m_variables->FieldByName(QStringLiteral("CodigoEmpresa"))->setAsString(QString::number(m_bills->Company()));
    m_variables->FieldByName(QStringLiteral("NombreEmpresa"))->setAsString(CompanySettings(*m_bills)->Nombre);
    m_variables->Post();
}

void TqrEdicionRecibos::StartPage()
{
    TfwQueryPageReport::StartPage();
    // Without the row from BeforeExecute there is nothing to count on, so the page starts without
    // a number instead of editing an empty table.
    if (!m_variables->Active() || m_variables->IsEmpty())
        return;
    dataset::Field *page = m_variables->FieldByName(QStringLiteral("Pagina"));
    m_variables->Edit();
    page->setAsInteger(page->AsInteger() + 1);
    m_variables->Post();
}

void TqrEdicionRecibos::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    // The key comes either as a list, whose first value is the bill's number, or as the bare
    // value.
    const QVariant key = keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
    // The side is checked again on the bill itself, so a payable is skipped even if its key gets
    // this far. The order matters: the fields are read after the select has found a row.
    skip = !m_bills->SelectByPK(key) || m_bills->IsEmpty() || m_bills->Cartera->AsInteger() != 0;
    if (skip)
        return;
    // The first copy sets the state to 1, so further copies of the same bill find it done and do
    // not write again.
    if (m_bills->Estado->AsInteger() != 1) {
        m_bills->Edit();
        m_bills->Estado->setAsInteger(1);
        m_bills->Post();
    }
    // The later copies reuse the account, customer, addresses and payment method that the first
    // copy left selected.
    if (currentCopy == 1) {
        m_accounts->SelectByPK(m_bills->Cuenta->AsString());
        QString postal;
        QString fiscal;
        // The customer is found through the bill's ledger account and not through its customer
        // number. If no customer has that account, the addresses come from the account itself.
        if (m_customers->SelectWhere(
                QStringLiteral("CuentaContable"), 0, QString(), m_bills->Cuenta->AsString(), QStringLiteral("="))
            && !m_customers->IsEmpty()) {
            m_customers->GetPostalAddressText(postal);
            m_customers->GetFiscalAddressText(fiscal);
        } else {
            postal = m_accounts->GetPostalAddressText();
            fiscal = m_accounts->GetFiscalAddressText();
        }
        fillAddresses(*m_addresses, postal, fiscal);
        m_paymentMethods->SelectByPK(m_bills->FormaPago->AsString());
    }
    // The words are made from the pending amount, ImportePdte, and not from another amount of the
    // bill. They are set again on each copy.
    TLetras letras;
    letras.Numero = static_cast<long double>(m_bills->ImportePdte->AsCurrency().toDouble());
    m_variables->Edit();
    m_variables->FieldByName(QStringLiteral("ImporteEnLetras"))->setAsString(letras.Texto().trimmed());
    m_variables->Post();
}

// ---- cheques

TqrCheques::TqrCheques(const TfwContext &context, QObject *owner)
    : TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Impresión Cheques/Pagares");
    SetAllowDesign(true);
    m_connection = ownConnection(this);
    m_source = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("EfectosQR"), m_connection, context);
    m_source->SetCartera(1);
    GetSources().Add(m_source);
    GetKeyCols().AssignKeyFields(m_source);
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, context);
    m_bills->SetCartera(1);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, context);
    m_banks = TfwDataComponent::Create<TdcBancos>(this, QStringLiteral("Bancos"), m_connection, context);
    m_remittances
        = TfwDataComponent::Create<TdcRemesasPagos>(this, QStringLiteral("RemesasPagos"), m_connection, context);
    m_suppliers = TfwDataComponent::Create<TdcProveedores>(this, QStringLiteral("Proveedores"), m_connection, context);
    m_addresses = addressTable(this);
    DataSets().Add(m_bills->DataSet());
    DataSets().Add(m_accounts->DataSet());
    DataSets().Add(m_suppliers->DataSet());
    DataSets().Add(m_banks->DataSet());
    DataSets().Add(m_remittances->DataSet());
    DataSets().Add(m_addresses);
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
}

TqrCheques::~TqrCheques() = default;

void TqrCheques::DoReadOptions()
{
    Copies = quint8(copiesOption(Options()));
}

// Positions the components on one bill without writing to it. A bill that can't be found is
// skipped before any other lookup.
void TqrCheques::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print what the first one read.
    if (currentCopy != 1)
        return;
    const QVariant key = keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys;
    if (!m_bills->SelectByPK(key) || m_bills->IsEmpty()) {
        skip = true;
        return;
    }
    m_accounts->SelectByPK(m_bills->Cuenta->AsString());
    QString postal;
    QString fiscal;
    // The null test comes first so that a bill without a supplier is not looked up as number 0.
    const bool supplier = !m_bills->ClienteProveedor->IsNull()
        && m_suppliers->SelectByPK(m_bills->ClienteProveedor->AsInteger()) && !m_suppliers->IsEmpty();
    if (supplier) {
        m_suppliers->GetPostalAddressText(postal);
        m_suppliers->GetFiscalAddressText(fiscal);
    } else {
        // With a null supplier the lookup above never ran, and the layout would still see the
        // supplier of the previous bill. Selecting -1 moves the component off it.
        if (m_bills->ClienteProveedor->IsNull())
            m_suppliers->SelectByPK(-1);
        postal = m_accounts->GetPostalAddressText();
        fiscal = m_accounts->GetFiscalAddressText();
    }
    // The addresses are filled in both cases, supplier or account, so those of the previous bill
    // do not carry over.
    fillAddresses(*m_addresses, postal, fiscal);
    m_remittances->SelectByPK(m_bills->Remesa->AsString());
    m_banks->SelectByPK(m_bills->Banco->AsString());
}

} // namespace talvo
