/*
 * Turns the label sheet into a letter by adding the company's creditor identifier, computed once
 * in the constructor, and the bank account that the customer's CtaPago points to. PrepareRecord
 * lets the base class load the customer and its addresses, then completes that data.
 */
#include "customers/CustomerLetters.h"

#include <QVariantList>

#include "customers/CustomerBankAccounts.h"
#include "framework/data/fwDataComponent.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo::customers {

namespace {

const QString leIDPresentador = QStringLiteral("IDPresentador");

} // namespace

QString CustomerLetterPresenterId(const QString &companySuffix, const QString &companyTaxId)
{
    return BuildSepaCreditorId(QStringLiteral("ES"), DefaultSepaSuffix(companySuffix), companyTaxId);
}

namespace kvVE025 {

TqrClientesEtiquetas::TqrClientesEtiquetas(TfwConnection *connection, const TfwContext &context,
    const QString &companySuffix, const QString &companyTaxId, QObject *owner)
    : talvo::TqrClientesEtiquetas(connection, context, owner)
    , m_presenterId(CustomerLetterPresenterId(companySuffix, companyTaxId))
{
    ReportCaption = QStringLiteral("Cartas a Clientes");
    SetAllowDesign(true);
    // The base constructor has already created the table; the field must exist before
    // PrepareRecord writes to it by name.
    Direcciones->addFieldDef(leIDPresentador, dataset::FieldType::String, 35);
    ClientesCtaPago
        = TfwDataComponent::Create<TdcClientesCtaPago>(this, QStringLiteral("ClientesCtaPago"), connection, context);
    DataSets().Add(ClientesCtaPago->DataSet());
}

void TqrClientesEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip)
{
    talvo::TqrClientesEtiquetas::PrepareRecord(keys, currentCopy, copies, skip);
    // Later copies reuse what the first one loaded, and a skipped record has no customer to
    // complete.
    if (skip || currentCopy != 1)
        return;
    Direcciones->Edit();
    Direcciones->FieldByName(leIDPresentador)->setAsString(m_presenterId);
    Direcciones->Post();
    // The key is customer first, then account code. The base call must have loaded Clientes by
    // now.
    ClientesCtaPago->SelectByPK(QVariantList {Clientes->Codigo->Value(), Clientes->CtaPago->Value()});
}

} // namespace kvVE025

} // namespace talvo::customers
