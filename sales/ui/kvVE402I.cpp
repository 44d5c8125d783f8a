/*
 * Builds a dialog with a single choice, a list node inside a group, and closes it with OK. The
 * node is created and read back through the same name, kKindNode.
 */
#include "sales/ui/kvVE402I.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo::sales {

namespace {
const QString kKindNode = QStringLiteral("TipoeFactura");
} // namespace

void TkvVE402I::mfOnCreate()
{
    TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Facturas"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Filtro"), QStringLiteral("Filtro"), ntGroup);
    TfwDataSheetNode *kind = sheet->AddChildNode(group, QStringLiteral("Tipo eFactura"), ntString, kKindNode);
    kind->Items() = {QString(), QStringLiteral("PDF"), QStringLiteral("Factura-e 3.2")};
    // Starts on the empty item, so accepting without choosing makes InvoiceKind return an empty
    // string.
    kind->SetValue(QString());
    sheet->EndUpdate();
    group->Expand();
}

QString TkvVE402I::InvoiceKind() const
{
    return DataSheet()->NodeByName(kKindNode)->GetValue().toString();
}

void TkvVE402I::Execute()
{
    CloseWithResult(mrOk);
}

} // namespace talvo::sales
