/*
 * Builds the sheet for sending data to the handheld devices, keeps its values for the user and
 * runs the send with its progress shown in the status bar. The values travel as a
 * THandheldSendOptions: LoadUserData fills one and passes it to SetOptions, Execute takes one from
 * Options, checks it, stores it and runs it. The nodes are found by name, so mfOnCreate has to
 * come first.
 */
#include "pos/ui/kvTP011.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwProcessScope.h"
#include "pos/ui/PosExchangeOptions.h"

namespace talvo::pos {

namespace {

const QString kDispositivos = QStringLiteral("PDAS");
const QString kPeriodo = QStringLiteral("Periodo");
// A pattern for four keys: arg(3) gives "Tarifa3", the name of the node and of the stored value.
const QString kTarifa = QStringLiteral("Tarifa%1");

} // namespace

void TkvTP011::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Enviar a vOdu"));
    SetButtonsKind(reports::bkProcess);

    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *connection = sheet->AddNode(QStringLiteral("Conexion"), QStringLiteral("Conexion"), ntGroup);
    TfwDataSheetNode *folder
        = sheet->AddChildNode(connection, QStringLiteral("Carpeta Destino"), ntString, kExchangeFolderOption);
    folder->Items() = {QStringLiteral("/srv/vodu")};
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
    // Starts at 1, the same default LoadUserData uses when nothing is stored.
    sheet->AddChildNode(connection, QStringLiteral("Número de Dispositivos"), ntInteger, kDispositivos)->SetValue(1);
    TfwDataSheetNode *period
        = sheet->AddChildNode(connection, QStringLiteral("Periodo Histórico a Enviar"), ntString, kPeriodo);
    ListPeriodNames(period->Items());

    TfwDataSheetNode *tariffs
        = sheet->AddNode(QStringLiteral("Equivalencia Tarifas vOdu"), QStringLiteral("EquivalenciaTarifas"), ntGroup);
    // Tariff 1 is a fixed text for display. It is neither read by Options nor stored, which is why
    // the tariff loops start at 2.
    TfwDataSheetNode *standard = sheet->AddChildNode(tariffs, QStringLiteral("Tarifa 1"), ntString, kTarifa.arg(1));
    standard->SetValue(QStringLiteral("Estandard"));
    standard->ReadOnly = true;
    for (int n = 2; n <= 5; ++n)
        sheet->AddChildNode(tariffs, QStringLiteral("Tarifa %1").arg(n), ntString, kTarifa.arg(n))->LookupClass
            = QStringLiteral("TluTarifas");
    sheet->EndUpdate();
    sheet->FullExpand();
}

THandheldSendOptions TkvTP011::Options() const
{
    const TfwDataSheet *sheet = DataSheet();
    THandheldSendOptions o;
    o.Folder = sheet->FindNode(kExchangeFolderOption)->GetValue().toString();
    o.Devices = sheet->FindNode(kDispositivos)->AsInteger();
    o.Period = sheet->FindNode(kPeriodo)->GetValue().toString();
    // Tariff n lands at position n - 2 of the list: tariff 2 at 0, tariff 5 at 3. SetOptions and
    // Execute count on this order.
    for (int n = 2; n <= 5; ++n)
        o.Tariffs << sheet->FindNode(kTarifa.arg(n))->GetValue().toString();
    return o;
}

void TkvTP011::SetOptions(const THandheldSendOptions &o)
{
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kExchangeFolderOption)->SetValue(o.Folder);
    sheet->FindNode(kDispositivos)->SetValue(o.Devices);
    sheet->FindNode(kPeriodo)->SetValue(o.Period);
    // value() gives an empty text for a position past the end, so a shorter list clears the
    // remaining tariffs instead of failing.
    for (int n = 2; n <= 5; ++n)
        sheet->FindNode(kTarifa.arg(n))->SetValue(o.Tariffs.value(n - 2));
}

void TkvTP011::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    THandheldSendOptions o;
    o.Folder = ReadString(kExchangeFolderOption, QString());
    o.Devices = ReadInteger(kDispositivos, 1);
    o.Period = ReadString(kPeriodo, QString());
    for (int n = 2; n <= 5; ++n)
        o.Tariffs << ReadString(kTarifa.arg(n), QString());
    SetOptions(o);
}

void TkvTP011::Execute()
{
    DataSheet()->CommitEdit();
    const THandheldSendOptions o = Options();
    // Checked before anything is stored, so a refused run leaves the user's earlier values alone.
    // The trimming serves the test only: a folder of blanks is refused, any other goes on as
    // typed.
    if (o.Folder.trimmed().isEmpty())
        throw EStop(QStringLiteral("Debe rellenar la \"Carpeta Destino\""));
    WriteString(kExchangeFolderOption, o.Folder);
    WriteInteger(kDispositivos, o.Devices);
    WriteString(kPeriodo, o.Period);
    for (int n = 2; n <= 5; ++n)
        WriteString(kTarifa.arg(n), o.Tariffs.value(n - 2));
    {
        // The hourglass and the progress scope last for this block, so both have ended when
        // CloseModule is called, and they also end when Run throws.
        TfwHourglass hourglass;
        TfwProcessScope progress;
        TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
        // Runs on the session's connection, where TkvTP010 opens one of its own.
        THandheldSend send(*SessionConnection, SessionContext().Company);
        send.Ask = Ask;
        // Phase 3 is shown as "Fase 3 de" followed by kHandheldPhases.
        send.OnPhase = [&bar](int phase) {
            bar.SetProcessPhase(QStringLiteral("Fase %1 de %2").arg(phase).arg(kHandheldPhases));
        };
        send.OnTask = [&bar](const QString &task) { bar.SetProcessTask(task); };
        send.OnStep = [&bar] { bar.StepProgress(); };
        send.Run(o);
    }
    CloseModule();
}

} // namespace talvo::pos
