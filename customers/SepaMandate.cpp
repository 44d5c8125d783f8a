/*
 * Prints the mandate letter for each selected customer bank account. The query over m_source
 * supplies the account keys; for each one PrepareRecord loads the account, then its customer, and
 * fills a one-row memory table with the address texts and the creditor identifier. The page format
 * reads those three datasets.
 */
#include "customers/SepaMandate.h"

#include <QVariantList>

#include "customers/CustomerBankAccounts.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo::customers {

TqrClientesMandatoSEPA::TqrClientesMandatoSEPA(
    TfwConnection *connection, const TfwContext &context, QString companyTaxId)
    : m_companyTaxId(std::move(companyTaxId))
{
    ReportCaption = QStringLiteral("Cartas a Clientes");
    // Two components work on the same table: m_source drives the selection and its keys, while
    // m_accounts is moved to the single account being printed, so loading a record does not
    // disturb the selection.
    m_source
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("ClientesCtaPagoQR"), connection, context);
    GetSources().Add(m_source);
    GetKeyCols().AssignKeyFields(m_source);
    m_accounts
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("ClientesCtaPago"), connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    m_addresses = new dataset::MemTable(this);
    m_addresses->setObjectName(QStringLiteral("Direcciones"));
    m_addresses->addFieldDef(QStringLiteral("DireccionPostal"), dataset::FieldType::String, 255);
    m_addresses->addFieldDef(QStringLiteral("DireccionFiscal"), dataset::FieldType::String, 255);
    m_addresses->addFieldDef(QStringLiteral("IDPresentador"), dataset::FieldType::String, 35);
    DataSets().Add(m_accounts->DataSet());
    DataSets().Add(m_customers->DataSet());
    DataSets().Add(m_addresses);
    Options().Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
}

// Without the option one copy is printed. MandateCopies has to return a value that fits in a byte,
// since the cast would turn 300 into 44.
void TqrClientesMandatoSEPA::DoReadOptions()
{
    const TfwInputField *copies = Options().FindField(QStringLiteral("Copias"));
    Copies = quint8(MandateCopies(copies ? copies->GetValue().toInt() : 1));
}

void TqrClientesMandatoSEPA::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    // Later copies print from the data loaded for the first one.
    if (currentCopy != 1)
        return;
    const QVariantList key = keys.toList();
    // The key has two parts, in the order of the source's key fields. The tests stop at the first
    // failure, so the customer is looked up only once the account is loaded and its Cliente can be
    // read. If either is not found, no letter is printed for this key.
    if (!m_accounts->SelectByPK(QVariantList {key.value(0), key.value(1)}) || m_accounts->IsEmpty()
        || !m_customers->SelectByPK(m_accounts->Cliente->Value()) || m_customers->IsEmpty()) {
        skip = true;
        return;
    }
    QString postal;
    QString fiscal;
    m_customers->GetPostalAddressText(postal);
    m_customers->GetFiscalAddressText(fiscal);
    // Reopening before the append starts the table afresh, so the format finds the addresses of
    // this account only.
    m_addresses->Close();
    m_addresses->Open();
    m_addresses->Append();
    m_addresses->FieldByName(QStringLiteral("DireccionPostal"))->setAsString(postal);
    m_addresses->FieldByName(QStringLiteral("DireccionFiscal"))->setAsString(fiscal);
    // The suffix comes from the account, so the identifier can differ between letters of the same
    // company.
    m_addresses->FieldByName(QStringLiteral("IDPresentador"))
        ->setAsString(BuildSepaCreditorId(QStringLiteral("ES"), m_accounts->SEPA_Sufijo->AsString(), m_companyTaxId));
    m_addresses->Post();
}

} // namespace talvo::customers
