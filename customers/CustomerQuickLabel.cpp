/*
 * Composes the text of a customer's label and prints it, as two separate steps. The composer reads
 * the customer, the ship-to address and the country and returns the lines as one string. The
 * report composes nothing: it takes the text from the Description of the first record to print, so
 * that is where the final text has to be before printing starts.
 */
#include "customers/CustomerQuickLabel.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "masterdata/PartyQuickLabel.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/MemTable.h"

namespace talvo::customers {

TCustomerLabelComposer::TCustomerLabelComposer(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : QObject(owner)
{
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("ClientesLabel"), connection, context);
    DirEnvio
        = TfwDataComponent::Create<TdcClientesDirEnvio>(this, QStringLiteral("DirEnvioLabel"), connection, context);
    Paises = TfwDataComponent::Create<TdcPaises>(this, QStringLiteral("PaisesLabel"), connection, context);
}

QString TCustomerLabelComposer::countryName(const QString &code)
{
    // The code is trimmed for the lookup only. A country that is not found and one with an empty
    // description both end with the code as it was passed in.
    if (Paises->SelectByPK(code.trimmed()) && !Paises->IsEmpty()) {
        const QString name = Paises->DataSet()->FieldByName(QStringLiteral("Descripcion"))->AsString();
        if (!name.isEmpty())
            return name;
    }
    return code;
}

QString TCustomerLabelComposer::Compose(int customer, const QString &shipTo)
{
    if (!Clientes->SelectByPK(customer) || Clientes->IsEmpty())
        return QString();
    const TdcClientes *c = Clientes;
    TPartyLabelValues v {.nombre = c->Nombre->AsString()};
    // The order matters: a blank code causes no lookup, and a code that is not found for this
    // customer leaves toAddress false, so the fiscal address is used instead.
    const bool toAddress = !shipTo.trimmed().isEmpty()
        && DirEnvio->SelectByPK(QVariantList {customer, shipTo.trimmed()}) && !DirEnvio->IsEmpty();
    if (toAddress) {
        const TdcClientesDirEnvio *a = DirEnvio;
        v.direccion1 = a->Direccion1->AsString();
        v.direccion2 = a->Direccion2->AsString();
        v.cPostal = a->CPostal->AsString();
        v.poblacion = a->Poblacion->AsString();
        v.estado = a->Estado->AsString();
        v.pais = a->Pais->AsString();
        const QString contact = a->Responsable->AsString();
        // Contact and phone fall back one by one: an address with a phone but no contact prints
        // its own phone and the customer's contact.
        v.responsable = contact.isEmpty() ? c->Responsable->AsString() : contact;
        const QString phone = a->Telefono1->AsString();
        v.telefono = phone.isEmpty() ? c->Telefono1->AsString() : phone;
    } else {
        // Filled in this branch only, so a label to a ship-to address carries no fiscal name.
        v.nombreFiscal = c->NombreFiscal->AsString();
        v.direccion1 = c->DirFiscal1->AsString();
        v.direccion2 = c->DirFiscal2->AsString();
        v.cPostal = c->CPostal->AsString();
        v.poblacion = c->Poblacion->AsString();
        v.estado = c->Estado->AsString();
        v.pais = c->Pais->AsString();
        v.responsable = c->Responsable->AsString();
        v.telefono = c->Telefono1->AsString();
    }
    // Comes after both branches, since the country may be the address's or the customer's.
    if (!v.pais.trimmed().isEmpty())
        v.paisDescripcion = countryName(v.pais);
    return PartyQuickLabelLines(v).join(u'\n');
}

namespace kvVE021E {

TqrLiniaEtiquetas::TqrLiniaEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryPageReport(owner)
{
    ReportCaption = QStringLiteral("Etiqueta rápida Cliente");
    SetAllowDesign(true);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    GetSources().Add(Clientes);
    GetKeyCols().AssignKeyFields(Clientes);
    Calculados = CreateLabelTextTable(this);
    DataSets().Add(Clientes->DataSet());
    DataSets().Add(Calculados);
}

void TqrLiniaEtiquetas::PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &, bool &skip)
{
    skip = false;
    if (currentCopy != 1)
        return;
    // The key may arrive as a list or as a plain value: a list holding 1234 and 1234 itself load
    // the same customer.
    Clientes->SelectByPK(keys.typeId() == QMetaType::QVariantList ? keys.toList().value(0) : keys);
    // The text comes from record 0 whatever the key says; with no records the row is still set,
    // with an empty text.
    const TfwRecordToPrintCollection &records = RecordsToPrint();
    SetLabelTextRow(*Calculados, records.Count() > 0 ? records.GetItem(0)->Description.toString() : QString());
}

} // namespace kvVE021E

} // namespace talvo::customers
