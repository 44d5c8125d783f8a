/*
 * Shows a caller's list of documents in a grid and opens the window that belongs to the current
 * row. The list must be handed over through SetList before a row can be selected; SelectRow then
 * turns the row into a class name and key through CardOf, which a subclass may override to open
 * other windows.
 */
#include "interchange/ui/kvEDIDocumentosGenerados.h"

#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "interchange/ReceivedFiles.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo::interchange {

TkvEDIDocumentosGenerados::TkvEDIDocumentosGenerados(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvEDIDocumentosGenerados::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Documentos Generados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvEDIDocumentosGenerados::SetList(TfwMemoryDataSet *list)
{
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
}

void TkvEDIDocumentosGenerados::SelectRow()
{
    dataset::DataSet *list = MainDataSet();
    // Covers a selection made before SetList has run, or on a closed or empty list.
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const TEDIDocumentCard card = CardOf(list->FieldByName(QStringLiteral("TipoDoc"))->AsString(),
        list->FieldByName(QStringLiteral("NumPedido"))->AsString());
    // An empty class name means the kind of document has no card, so the selection does nothing.
    if (!card.ClassName.isEmpty())
        OpenModuleWindow(card.ClassName, card.Key);
}

TEDIDocumentCard TkvEDIDocumentosGenerados::CardOf(const QString &tipoDoc, const QString &numero) const
{
    return EDIGeneratedDocumentCard(tipoDoc, numero);
}

} // namespace talvo::interchange
