/*
 * Shows a two-row options sheet, a destination folder and a yes/no on signing, and hands both to
 * the opener through the link's ResultValue. The sheet nodes are the form's only store: the
 * getters, the folder picker, the loading of remembered settings and the final OK all reach them
 * by name, so mfOnCreate must have built them first.
 */
#include "sales/ui/kvVE415O.h"

#include <QVariantList>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"

namespace talvo::sales {

namespace {

// Each name serves twice, as the sheet's node name and as the key of the user's stored setting;
// changing one would lose the value already remembered.
const QString kFolderNode = QStringLiteral("Carpeta");
const QString kSignNode = QStringLiteral("Firmar");

} // namespace

TkvVE415O::TkvVE415O(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvVE415O::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Factura e"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino"), kFolderNode, ntButtonText);
    folder->SetValue(GetMyDocumentsFolder());
    folder->OnButtonClick = [this](TfwDataSheetNode *) { PickFolder(); };
    sheet->AddNode(QStringLiteral("Firmar Digitalmente"), kSignNode, ntBoolean)->SetValue(false);
    sheet->EndUpdate();
    sheet->FullExpand();
}

QString TkvVE415O::Folder() const
{
    return DataSheet()->FindNode(kFolderNode)->GetValue().toString();
}

bool TkvVE415O::Sign() const
{
    return DataSheet()->FindNode(kSignNode)->GetValue().toBool();
}

void TkvVE415O::PickFolder()
{
    const QString chosen = BrowseForFolder();
    if (!chosen.isEmpty())
        DataSheet()->FindNode(kFolderNode)->SetValue(chosen);
}

void TkvVE415O::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheetNode *folder = DataSheet()->FindNode(kFolderNode);
    // The node's current value is passed as the fallback, so a user with nothing stored keeps the
    // documents folder and no signing.
    folder->SetValue(ReadString(kFolderNode, folder->GetValue().toString()));
    TfwDataSheetNode *sign = DataSheet()->FindNode(kSignNode);
    sign->SetValue(ReadBool(kSignNode, sign->GetValue().toBool()));
}

void TkvVE415O::Execute()
{
    const QString folder = Folder();
    const bool sign = Sign();
    WriteString(kFolderNode, folder);
    WriteBool(kSignNode, sign);
    // Position matters: element 0 is the folder, element 1 the flag.
    Link()->ResultValue = QVariantList {folder, sign};
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::sales
