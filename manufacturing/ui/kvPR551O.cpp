/*
 * Shows a dialog with two option nodes, product types and warehouses, whose buttons open a picking
 * window and write the chosen key into the node. The data sheet is the only place the values are
 * held: SetValues() puts them in and the getters read them back.
 */
#include "manufacturing/ui/kvPR551O.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo::manufacturing {

namespace {

const QString kStationTypesNode = QStringLiteral("TipoProducto");
const QString kStationWarehousesNode = QStringLiteral("Almacenes");

} // namespace

TkvPR551O::TkvPR551O(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR551O::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Opciones"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    // Both nodes must be added before SetValues() or a getter runs, as those use the found node
    // directly.
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Tipo Producto"), kStationTypesNode, ntButtonText)->OnButtonClick
        = [this](TfwDataSheetNode *) { pick(kStationTypesNode, QStringLiteral("TkvPR026")); };
    sheet->AddNode(QStringLiteral("Almacenes"), kStationWarehousesNode, ntButtonText)->OnButtonClick
        = [this](TfwDataSheetNode *) { pick(kStationWarehousesNode, QStringLiteral("TkvGN015")); };
    sheet->EndUpdate();
    sheet->FullExpand();
}

QString TkvPR551O::TipoProducto() const
{
    return DataSheet()->FindNode(kStationTypesNode)->GetValue().toString();
}

QString TkvPR551O::Almacenes() const
{
    return DataSheet()->FindNode(kStationWarehousesNode)->GetValue().toString();
}

void TkvPR551O::SetValues(const QString &tipoProducto, const QString &almacenes)
{
    DataSheet()->FindNode(kStationTypesNode)->SetValue(tipoProducto);
    DataSheet()->FindNode(kStationWarehousesNode)->SetValue(almacenes);
}

void TkvPR551O::pick(const QString &name, const QString &className)
{
    const QVariant chosen = FirstKeyValue(OpenModuleWindow(className, QVariant(), true));
    // No choice leaves the node as it was. A choice replaces the whole text: picking B over A
    // gives B, not a list of both.
    if (chosen.isValid() && !chosen.isNull())
        DataSheet()->FindNode(name)->SetValue(chosen.toString());
}

void TkvPR551O::Execute()
{
    // Stored before closing, so the result is OK even outside a modal loop, where CloseModule()
    // passes none.
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::manufacturing
