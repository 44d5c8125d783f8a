/*
 * Builds the windows for a supplier's companion tables and the grid of supplier categories. In the
 * companion windows mfOnCreate() runs the base setup, creates the child through TSupplierSubForm,
 * and then sets captions, columns and popups that need that child. Rows arrive later, when
 * LoadData() positions the supplier. The categories window depends on no supplier: it opens its
 * own connection and loads its table whole.
 */
#include "purchases/ui/SupplierWindows.h"

#include <QMenu>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwLinkedDocumentDialog.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmProductosProveedores.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/SupplierCompanions.h"

namespace talvo::purchases {

// ---- notes

TkvPV003::TkvPV003(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

void TkvPV003::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    // This window derives from the notes form rather than TkvSupplierSubForm, so it holds its own
    // m_sub and forwards loading and navigation to it by hand.
    m_notes = m_sub.Create<TdcProveedoresNotas>(*this, QStringLiteral("Notas"), QString());
    SetModuleCaption(m_notes->GetCaption());
    SetDataField(QStringLiteral("Notas"));
    SetDataSet(m_notes->DataSet());
}

void TkvPV003::LoadData()
{
    TfwModuleFormNotes::LoadData();
    m_sub.Load();
}

void TkvPV003::NavigateRecord(int direction)
{
    m_sub.Navigate(direction);
}

// ---- payment accounts

void TkvPV005::mfOnCreate()
{
    TkvSupplierSubForm::mfOnCreate();
    // Must come before the lines below: it fills m_accounts, which the rules dereference, and
    // hands the data set to the grid.
    m_accounts = CreateChild<TdcProveedoresCtaPago>(QStringLiteral("CtaPago"), QStringLiteral("Codigo"));
    SetModuleCaption(QStringLiteral("Transferencias"));
    SetDefaultColumns(QStringLiteral("Codigo;NumeroCuenta;Swift;"));
    AttachSupplierAccountRules(*m_accounts, SubForm().Connection());
    // Also a lookup's maintenance window: it goes with the window it served.
    SetCloseWithCaller(true);
}

// ---- product prices

void TkvPV007::mfOnCreate()
{
    TkvSupplierSubForm::mfOnCreate();
    m_prices = CreateChild<TdcProductosProveedores>(QStringLiteral("Tarifas"), QStringLiteral("Producto"));
    m_prices->ShowProductName = true;
    SetModuleCaption(QStringLiteral("Tarifas Productos"));
    SetDefaultColumns(QStringLiteral(
        "Producto;CALNombreProducto;Referencia;TCCosteEstandard;TCDto1;TCDto2;FechaActualizacion;Comentario;"));
    // Supplier and date are passed as callables, not values, so they are read when a stamp is
    // made. A window left open past midnight then stamps the new day, and moving to another
    // supplier is followed as well.
    AttachSupplierPriceStamps(
        *m_prices, [this] { return SubForm().SupplierCode(); }, [] { return QDate::currentDate(); });
}

// ---- links

void TkvPV008::mfOnCreate()
{
    TkvSupplierSubForm::mfOnCreate();
    m_links = CreateChild<TdcProveedoresVinculos>(QStringLiteral("Vinculos"), QStringLiteral("Nombre"));
    SetModuleCaption(m_links->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Tipo;Vinculo"));
    QMenu *menu = AddMenu(QStringLiteral("&Vínculos"), QStringLiteral("VinculosItem"));
    AddAction(QStringLiteral("&Abrir"), menu, 0, -1, QStringLiteral("AbrirItem"), QString(),
        [this](QAction *) { OpenLink(); });
    AddAction(QStringLiteral("Adjun&tar Documento..."), menu, 0, -1, QStringLiteral("AdjuntarItem"), QString(),
        [this](QAction *) { AttachDocument(); });
    // The field popup calls the same two methods as the menu, so a change in either method reaches
    // both places.
    SetFieldPopup(*this, m_links->Vinculo,
        {{QStringLiteral("&Abrir Vínculo"), [this] { OpenLink(); }},
            {QStringLiteral("Adjun&tar Documento..."), [this] { AttachDocument(); }}});
}

void TkvPV008::OpenLink()
{
    // A link of spaces only counts as no link. Tipo decides how the text in Vinculo is opened, so
    // the two fields have to agree.
    const dataset::DataSet *ds = m_links->DataSet();
    if (!ds->Active() || ds->IsEmpty() || m_links->Vinculo->AsString().trimmed().isEmpty())
        return;
    OpenByKind(m_links->Tipo->AsInteger(), m_links->Vinculo->AsString());
}

void TkvPV008::AttachDocument()
{
    TfwHourglass hourglass;
    const std::optional<QString> chosen
        = ChooseLinkedDocument(m_links->DataSet()->Active() ? m_links->Vinculo->AsString() : QString());
    // No choice leaves the row as it was, without even entering edit state.
    if (!chosen)
        return;
    // Edit() has to precede the assignments. Tipo is set together with the path, so a row that
    // held a web address before is opened as a document afterwards. Nothing here posts the row; it
    // stays in edit state.
    m_links->DataSet()->Edit();
    m_links->Vinculo->setAsString(*chosen);
    m_links->Tipo->setAsInteger(lkDocument);
}

// ---- contacts

void TkvPV009::mfOnCreate()
{
    TkvSupplierSubForm::mfOnCreate();
    m_contacts = CreateChild<TdcProveedoresContactos>(QStringLiteral("Contactos"), QStringLiteral("Nombre"));
    SetModuleCaption(m_contacts->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Departamento;Telefono1;Telefono2;Email;Fax;Comentario"));
    // The address is read at the click, so the mail goes to the contact that is current then.
    SetFieldPopup(*this, m_contacts->EMail,
        {{QStringLiteral("Enviar EMail..."), [this] { OpenMailTo(m_contacts->EMail->AsString()); }}});
}

// ---- categories

TkvPV006::TkvPV006(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPV006::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Categorias Proveedores"));
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_categories = TfwDataComponent::Create<TdcProveedoresCategorias>(
        this, QStringLiteral("Categorias"), m_connection, SessionContext());
    DataSets()->Add(m_categories->DataSet());
    SetMainDataSet(m_categories->DataSet());
    // One data set serves as both main and grid data set, since there is no master record above
    // the rows.
    SetGridDataSet(m_categories->DataSet());
}

void TkvPV006::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Loads the categories sorted by Codigo without looking at a link key.
    m_categories->SelectAll(QStringLiteral("Codigo"));
}

} // namespace talvo::purchases
