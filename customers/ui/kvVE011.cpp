/*
 * Lists a customer's contacts as a child of the customer sub-form, and a derived window turns that
 * list into a chooser. The chooser reuses the base's columns and data set, adding the OK menu and
 * the return of a key through the link.
 */
#include "customers/ui/kvVE011.h"

#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmClientes.h"

namespace talvo {

TkvVE011::TkvVE011(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE011::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_contacts = CreateChild<TdcClientesContactos>(QStringLiteral("Contactos"), {.order = QStringLiteral("Nombre")});
    SetModuleCaption(m_contacts->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Departamento;Telefono1;Telefono2;Email;Fax;Comentario"));
    SetFieldPopup(*this, m_contacts->EMail,
        {{QStringLiteral("Enviar EMail..."), [this] { OpenMailTo(m_contacts->EMail->AsString()); }}});
}

TkvVE011S::TkvVE011S(QWidget *owner, bool embedded, QObject *master)
    : TkvVE011(owner, embedded, master)
{
}

void TkvVE011S::mfOnCreate()
{
    TkvVE011::mfOnCreate();
    AddOkMenu();
}

void TkvVE011S::SelectRow()
{
    const dataset::DataSet *ds = Contacts()->DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return;
    // The caller gets a two-item list whose order matters, customer first and contact counter
    // second, and it must be in the link before the window closes.
    Link()->ResultValue = QVariantList {Contacts()->Cliente->Value(), Contacts()->Contador->Value()};
    CloseWithResult(mrOk);
}

} // namespace talvo
