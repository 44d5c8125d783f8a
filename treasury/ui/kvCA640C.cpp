#include "treasury/ui/kvCA640C.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwSheetNodeValues.h"

namespace talvo {

namespace {

const QString kFolderNode = QStringLiteral("CarpetaDestino");
const QString kDateNode = QStringLiteral("FechaAsiento");
const QString kDebtsNode = QStringLiteral("GenerarDeudasPorEfectos");

} // namespace

// ---- destination folder

TkvCA640C::TkvCA640C(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvCA640C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Remesa Báncaria"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino"), kFolderNode, ntString);
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
    sheet->EndUpdate();
}

void TkvCA640C::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    SetFolder(ReadString(kFolderNode, QString()));
}

QString TkvCA640C::GetFolder() const
{
    return DataSheet()->FindNode(kFolderNode)->GetValue().toString();
}

void TkvCA640C::SetFolder(const QString &folder)
{
    DataSheet()->FindNode(kFolderNode)->SetValue(folder);
}

void TkvCA640C::Execute()
{
    WriteString(kFolderNode, GetFolder());
    CloseDialogWithOk(this);
}

// ---- posting of a collection remittance

TkvCA640D::TkvCA640D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvCA640D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contabilizar Remesa"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Asiento"), kDateNode, ntDate);
    sheet->AddNode(QStringLiteral("Crear Apuntes Deudas Entidades de Credito (520)"), kDebtsNode, ntBoolean)
        ->SetValue(false);
    sheet->EndUpdate();
}

QDateTime TkvCA640D::GetFecha() const
{
    return NodeDateTime(DataSheet()->FindNode(kDateNode));
}

void TkvCA640D::SetFecha(const QDateTime &date)
{
    DataSheet()->FindNode(kDateNode)->SetValue(date);
}

bool TkvCA640D::GetDeudas() const
{
    return DataSheet()->FindNode(kDebtsNode)->GetValue().toBool();
}

void TkvCA640D::SetDeudas(bool on)
{
    DataSheet()->FindNode(kDebtsNode)->SetValue(on);
}

void TkvCA640D::Execute()
{
    CloseDialogWithOk(this);
}

// ---- posting of a payment remittance

TkvCA340D::TkvCA340D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvCA340D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contabilizar Pagos"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Asiento"), kDateNode, ntDate);
    sheet->EndUpdate();
}

QDateTime TkvCA340D::GetFecha() const
{
    return NodeDateTime(DataSheet()->FindNode(kDateNode));
}

void TkvCA340D::SetFecha(const QDateTime &date)
{
    DataSheet()->FindNode(kDateNode)->SetValue(date);
}

void TkvCA340D::Execute()
{
    CloseDialogWithOk(this);
}

} // namespace talvo
