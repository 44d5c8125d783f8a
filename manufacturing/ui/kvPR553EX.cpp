/*
 * Implements the two option dialogs opened from the pallets window, one writing the packing list
 * to a spreadsheet and one transferring the output between warehouses. Each builds its data sheet
 * in mfOnCreate, fills in remembered values in LoadUserData, and reads the nodes back by name in
 * Execute. The output line arrives as the link's master and supplies connection, company and key
 * to the library function that does the work. Without that line Execute returns at once.
 */
#include "manufacturing/ui/kvPR553EX.h"

#include <QDate>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvExcelPackingList.h"
#include "manufacturing/kvPR553EX.h"
#include "manufacturing/kvPR553T.h"
#include "reports/DocumentOutputSources.h"

namespace talvo::manufacturing {

namespace {

// Each constant names both a data sheet node and the stored setting behind it; changing one loses
// the value users have saved.
const QString kFolderSetting = QStringLiteral("CarpetaDestino");
const QString kDestinationSetting = QStringLiteral("AlmacenDestino");

// Gives null when the form has no link, no master, or a master of another type, so callers have to
// test the result.
TdcOrdenesProduccionEnt *outputLinesOf(TfwModuleForm *form)
{
    return qobject_cast<TdcOrdenesProduccionEnt *>(form->Link() ? form->Link()->Master.data() : nullptr);
}

TfwDataSheetNode *palletDialogNode(const reports::TfwModuleOptionsForm *form, const QString &name)
{
    return form->DataSheet()->FindNode(name);
}

TfwDataSheetNode *addPalletWarehouseNode(TfwDataSheet *sheet, const QString &caption, const QString &name)
{
    TfwDataSheetNode *node = sheet->AddNode(caption, name, ntString);
    node->LookupClass = QStringLiteral("TluAlmacenes");
    return node;
}

} // namespace

// ---- TkvPR553EX

TkvPR553EX::TkvPR553EX(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR553EX::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Excel"));
    SetButtonsKind(reports::bkDialog);
    m_lines = outputLinesOf(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *folder = sheet->AddNode(PackingListFolderCaption(), kFolderSetting, ntString);
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        // Leaving the folder dialog without a choice returns an empty string, which must not wipe
        // the folder already entered.
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
    sheet->EndUpdate();
}

void TkvPR553EX::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // The common setting is one value shared by all users, unlike the transfer's destination,
    // which goes through ReadString.
    palletDialogNode(this, kFolderSetting)->SetValue(ReadCommonString(kFolderSetting, QString()));
}

void TkvPR553EX::Execute()
{
    if (!m_lines)
        return;
    const QString folder = palletDialogNode(this, kFolderSetting)->GetValue().toString();
    const QString numero = m_lines->Numero->AsString().trimmed();
    {
        TfwHourglass hourglass;
        // The virtual SecondLayout() is the only difference between the two spreadsheet dialogs.
        // The returned file name is kept because the mail below attaches it and WrittenFile()
        // hands it out.
        m_written = WritePackingList(
            m_lines->Connection(), m_lines->Company(), numero, m_lines->Linea->AsInteger(), folder, SecondLayout());
    }
    // The mail is optional: after a "no" the file stays written and the dialog still closes with
    // OK.
    if (ConfirmYes(QStringLiteral("¿Enviar por EMail?"), QString(), 1))
        SendMail(reports::MailThroughAccount(), QString(), QString(),
            PackingListMailSubject(numero, SessionIdentity().CompanyName), QStringLiteral("Palets_OP_") + numero,
            m_written);
    // Stored only after the writing has returned, so a folder that made it throw isn't remembered
    // for everybody.
    WriteCommonString(kFolderSetting, folder.trimmed());
    CloseDialogWithOk(this);
}

// ---- TkvPR553T

TkvPR553T::TkvPR553T(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvPR553T::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Generar Traspaso"));
    SetButtonsKind(reports::bkDialog);
    m_lines = outputLinesOf(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Traspaso"), QStringLiteral("FechaTraspaso"), ntDate)
        ->SetValue(QDate::currentDate());
    TfwDataSheetNode *origin
        = addPalletWarehouseNode(sheet, QStringLiteral("Almacen Origen"), QStringLiteral("AlmacenOrigen"));
    // The origin starts as the line's own warehouse but stays editable; without a line it is left
    // empty.
    if (m_lines)
        origin->SetValue(m_lines->Almacen->AsString());
    addPalletWarehouseNode(sheet, QStringLiteral("Almacen Destino"), kDestinationSetting);
    sheet->EndUpdate();
}

void TkvPR553T::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    palletDialogNode(this, kDestinationSetting)->SetValue(ReadString(kDestinationSetting, QString()));
}

void TkvPR553T::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    WriteString(kDestinationSetting, palletDialogNode(this, kDestinationSetting)->GetValue().toString());
}

// Makes the transfer from the entered values. Success stores the destination, opens the new
// transfer and closes the dialog; a refusal shows the reasons and keeps the dialog open with its
// values, so the user can change them and try again.
void TkvPR553T::Execute()
{
    if (!m_lines)
        return;
    const QVariant date = palletDialogNode(this, QStringLiteral("FechaTraspaso"))->GetValue();
    // The date node may hold a plain date or a date with time. Both are reduced to the day: a
    // value at 14:30 gives that same day without the hour.
    const TPalletTransferRequest request {.Company = m_lines->Company(),
        .Numero = m_lines->Numero->AsString(),
        .Linea = m_lines->Linea->AsInteger(),
        .Fecha = date.typeId() == QMetaType::QDate ? date.toDate() : date.toDateTime().date(),
        .AlmacenOrigen = palletDialogNode(this, QStringLiteral("AlmacenOrigen"))->GetValue().toString(),
        .AlmacenDestino = palletDialogNode(this, kDestinationSetting)->GetValue().toString()};
    TPalletTransferResult result;
    {
        TfwHourglass hourglass;
        result = TransferPalletOutput(m_lines->Connection(), request);
    }
    // Zero is the mark of a run that made no transfer; any other number is the new transfer's.
    if (result.NumeroTraspaso == 0) {
        // The stock check's message abandoned the run: nothing was written.
        TfwIncidenceCollection incidences;
        for (const QString &text : result.Incidences)
            incidences.Add(text, ikError);
        // A refusal without texts ends silently instead of showing an empty list.
        if (incidences.Count() > 0)
            incidences.Show();
        return;
    }
    m_transfer = result.NumeroTraspaso;
    SaveUserData();
    OpenModuleWindow(QStringLiteral("TkvPR335"), m_transfer, true);
    // Hands the new number to whoever opened the dialog, and has to be set before the close.
    Link()->ResultValue = m_transfer;
    CloseDialogWithOk(this);
}

} // namespace talvo::manufacturing
