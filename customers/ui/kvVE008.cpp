/*
 * Keeps a customer's links in a grid and offers the same two commands, open and attach, from the
 * menu and from the popup of the Vinculo column. Both work on the current row, where Tipo decides
 * how the text in Vinculo is opened.
 */
#include "customers/ui/kvVE008.h"

#include <QMenu>

#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwLinkedDocumentDialog.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwExecut.h"
#include "masterdata/dmClientes.h"

namespace talvo {

TkvVE008::TkvVE008(QWidget *owner, bool embedded, QObject *master)
    : TkvCustomerSubForm(owner, embedded, master)
{
}

void TkvVE008::mfOnCreate()
{
    TkvCustomerSubForm::mfOnCreate();
    m_links = CreateChild<TdcClientesVinculos>(QStringLiteral("Vinculos"), {.order = QStringLiteral("Nombre")});
    SetModuleCaption(m_links->GetCaption());
    SetDefaultColumns(QStringLiteral("Nombre;Tipo;Vinculo"));
    QMenu *menu = AddMenu(QStringLiteral("&Vínculos"), QStringLiteral("VinculosItem"));
    AddAction(QStringLiteral("&Abrir"), menu, 0, -1, QStringLiteral("AbrirItem"), QString(),
        [this](QAction *) { OpenLink(); });
    AddAction(QStringLiteral("Adjun&tar Documento..."), menu, 0, -1, QStringLiteral("AdjuntarItem"), QString(),
        [this](QAction *) { AttachDocument(); });
    SetFieldPopup(*this, m_links->Vinculo,
        {{QStringLiteral("&Abrir Vínculo"), [this] { OpenLink(); }},
            {QStringLiteral("Adjun&tar Documento..."), [this] { AttachDocument(); }}});
}

void TkvVE008::OpenLink()
{
    const dataset::DataSet *ds = m_links->DataSet();
    // Trimming serves the test only: a link of nothing but blanks counts as empty, while any other
    // is passed on exactly as stored.
    if (!ds->Active() || ds->IsEmpty() || m_links->Vinculo->AsString().trimmed().isEmpty())
        return;
    OpenByKind(m_links->Tipo->AsInteger(), m_links->Vinculo->AsString());
}

void TkvVE008::AttachDocument()
{
    TfwHourglass hourglass;
    const std::optional<QString> chosen
        = ChooseLinkedDocument(m_links->DataSet()->Active() ? m_links->Vinculo->AsString() : QString());
    // A cancelled choice leaves before Edit, so the row does not enter edit mode for nothing.
    if (!chosen)
        return;
    // The data set must be in edit mode before its fields are written. Text and kind change
    // together, because OpenLink would otherwise open the new file by the old kind.
    m_links->DataSet()->Edit();
    m_links->Vinculo->setAsString(*chosen);
    m_links->Tipo->setAsInteger(lkDocument);
}

} // namespace talvo
