/*
 * Builds a dialog with two options, a file name and a swap flag, whose state lives in the nodes of
 * the data sheet. The getters and setters go straight to those nodes, so mfOnCreate must have
 * added them first. LoadUserData fills the nodes from stored values and Execute writes them back
 * before closing.
 */
#include "treasury/ui/kvLDG551I.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

namespace {

// Names both the sheet node and the stored user value; after a rename, values saved under the old
// name are no longer read.
const QString kFileNode = QStringLiteral("Fichero");
const QString kSwapNode = QStringLiteral("Intercambiar");

} // namespace

TkvLDG551I::TkvLDG551I(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvLDG551I::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Importar Fichero Norma C43"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *file = sheet->AddNode(QStringLiteral("Nombre Fichero"), kFileNode, ntString);
    file->ButtonStyle = 1;
    file->OnButtonClick = [](TfwDataSheetNode *node) {
        TfwFileRequest request;
        request.kind = TfwFileRequest::Open;
        request.fileName = node->GetValue().toString();
        request.filter = QStringLiteral("Norma C43|*.*;*.C43;*.Q43;*.N43;*.*43;*.43|Todos|*.*");
        // A cancelled choice leaves the previous file name in place.
        if (const std::optional<QString> chosen = MessageService()->chooseFile(request))
            node->SetValue(*chosen);
    };
    sheet->AddNode(QStringLiteral("Intercambiar Debe/Haber"), kSwapNode, ntBoolean);
    sheet->EndUpdate();
}

void TkvLDG551I::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetFichero(ReadString(kFileNode, QString()));
    SetIntercambiar(ReadBool(kSwapNode, false));
}

QString TkvLDG551I::GetFichero() const
{
    return DataSheet()->FindNode(kFileNode)->GetValue().toString();
}

void TkvLDG551I::SetFichero(const QString &fileName)
{
    DataSheet()->FindNode(kFileNode)->SetValue(fileName);
}

bool TkvLDG551I::GetIntercambiar() const
{
    return DataSheet()->FindNode(kSwapNode)->GetValue().toBool();
}

void TkvLDG551I::SetIntercambiar(bool on)
{
    DataSheet()->FindNode(kSwapNode)->SetValue(on);
}

void TkvLDG551I::Execute()
{
    WriteString(kFileNode, GetFichero());
    WriteBool(kSwapNode, GetIntercambiar());
    SetModalResult(mrOk);
    // A modal window hands mrOk to its caller through the loop; otherwise the module closes
    // itself.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo
