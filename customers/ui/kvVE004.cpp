/*
 * Maintains a customer's ship-to addresses. Creation hooks checks around posting and field helpers
 * onto the address component; a typed postal code and the search button lead to the same filling
 * of the place fields. The two paths can call each other, and m_searchWriting keeps a code written
 * by the search from starting another check.
 */
#include "customers/ui/kvVE004.h"

#include <QLineEdit>
#include <QScopedValueRollback>

#include "customers/CustomerDefaults.h"
#include "customers/ShipToAddresses.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwMapNet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvVE004::TkvVE004(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE004::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Direcciones Envío"));
    SetDefaultColumns(
        QStringLiteral("Codigo;Nombre;Direccion1;CPostal;Poblacion;Responsable;Telefono1;Telefono2;Email1"));
    m_addresses
        = CreateChild<TdcClientesDirEnvio>(QStringLiteral("ClientesDirEnvio"), {.order = QStringLiteral("Codigo")});
    m_addresses->SyncToECommerce = true;
    customers::AttachEdiChecks(*m_addresses);

    // The customer is posted first (the sub-form's step), then the name is asked for.
    dataset::DataSet *ds = m_addresses->DataSet();
    // The handler already in place is kept and run first, because the new one takes its slot; if
    // it throws, the name check is not reached.
    dataset::DataSet::EventHandler beforePost = ds->event(dataset::DataSetEvent::BeforePost);
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this, beforePost](dataset::DataSet &d) {
        if (beforePost)
            beforePost(d);
        customers::CheckShipToName(*m_addresses);
    });
    dataset::DataSet::EventHandler afterPost = ds->event(dataset::DataSetEvent::AfterPost);
    ds->setEvent(dataset::DataSetEvent::AfterPost, [this, afterPost](dataset::DataSet &d) {
        if (afterPost)
            afterPost(d);
        // The posted code goes to FillCustomerDefault with the customer's DirEnvio field only when
        // the customer is shared with the card; a customer of this window's own is left alone.
        if (SubForm().SharedCustomer())
            customers::FillCustomerDefault(*Customers(), Customers()->DirEnvio, m_addresses->Codigo->AsString());
    });

    if (TfwFieldAnnex *annex = FieldAnnexOf(m_addresses->CPostal)) {
        // The annex's own module is cleared and the click handled here, because the pick has to
        // supply town, province and country besides the code.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { SearchPostalCode(); };
    }
    m_addresses->CPostal->OnValidate = [this](dataset::Field &) { CheckPostalCode(); };
    SetFieldChoicePopup(
        *this, m_addresses->Telefono3, *m_addresses, m_addresses->TTelefono3, PhoneTypeNames(), QStringLiteral("T"));
    SetFieldPopup(*this, m_addresses->EMail1, {{QStringLiteral("Enviar EMail..."), [this] { SendEmail(); }}});
    SetFieldPopup(*this, m_addresses->EMail2, {{QStringLiteral("Enviar EMail..."), [this] { SendEmail(); }}});
    SetFieldPopup(
        *this, m_addresses->Poblacion, {{QStringLiteral("Mostrar Mapa Población..."), [this] { ShowTownMap(); }}});
}

void TkvVE004::SearchPostalCode()
{
    const QVariant chosen = PickModuleKey(QStringLiteral("TkvGN039B"), m_addresses->CPostal->AsString());
    if (!chosen.isValid())
        return;
    // The pick is read as code, town, province and country, in this order. QVariantList::value
    // gives an invalid variant beyond the end, so a shorter list yields empty texts.
    const QVariantList place = chosen.toList();
    dataset::DataSet *ds = m_addresses->DataSet();
    if (ds->State() != dataset::DataSetState::Edit && ds->State() != dataset::DataSetState::Insert)
        m_addresses->Edit();
    // Writing the code below fires OnValidate and so CheckPostalCode; for a code with several
    // places that would open the search again. The rollback resets the flag on leaving, also by
    // exception.
    const QScopedValueRollback<bool> writing(m_searchWriting, true);
    m_addresses->CPostal->setAsString(place.value(0).toString());
    customers::ApplyPostalPlace(*m_addresses,
        {.code = place.value(0).toString(),
            .town = place.value(1).toString(),
            .province = place.value(2).toString(),
            .country = place.value(3).toString()});
}

void TkvVE004::CheckPostalCode()
{
    if (m_searchWriting)
        return;
    // No match leaves the place fields as they are, one match fills them, and two or more let the
    // user choose.
    const QList<customers::TPostalPlace> places
        = customers::PostalPlaces(m_addresses->Connection(), m_addresses->CPostal->AsString());
    if (places.size() == 1)
        customers::ApplyPostalPlace(*m_addresses, places.first());
    else if (places.size() > 1)
        SearchPostalCode();
}

void TkvVE004::ShowTownMap()
{
    TfrmMapNet map(this);
    map.edtPloblacion->setText(m_addresses->Poblacion->AsString());
    map.edtPostal->setText(m_addresses->CPostal->AsString());
    map.Search();
}

void TkvVE004::SendEmail()
{
    QString to = m_addresses->EMail1->AsString();
    if (!m_addresses->EMail2->AsString().isEmpty())
        to += u';' + m_addresses->EMail2->AsString();
    OpenMailTo(to);
}

} // namespace talvo
