/*
 * Asks for the data of an export to A3 and runs it on a connection of the window's own. The sheet
 * built at creation holds the input, which Execute reads by node name and hands over in one call.
 * Only the destination folder is kept between sessions, under the same name as its node. If the
 * export throws, the closing message and the closing of the window are skipped, so the user can
 * try again.
 */
#include "interchange/ui/kvLDG589.h"

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/LedgerA3Export.h"

namespace talvo::interchange {

namespace {

const QString kLDG589Year = QStringLiteral("Ejercicio");
const QString kLDG589Company = QStringLiteral("EmpresaDestino");
const QString kLDG589Digits = QStringLiteral("LongCuentaDestino");
const QString kLDG589Folder = QStringLiteral("CarpetaDatos");

} // namespace

void TkvLDG589::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Exportar Empresa a A3"));
    m_connection = new TfwConnection(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    // The current year is proposed each time the window opens; it is not stored.
    sheet->AddNode(QStringLiteral("Ejercicio"), kLDG589Year, ntInteger)->SetValue(QDate::currentDate().year());
    sheet->AddNode(QStringLiteral("Nº Empresa Destino"), kLDG589Company, ntString);
    TfwDataSheetNode *digits = sheet->AddNode(QStringLiteral("Dígitos Cuenta Destino"), kLDG589Digits, ntInteger);
    digits->Items()
        = {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};
    digits->SetValue(0);
    TfwDataSheetNode *folder = sheet->AddNode(QStringLiteral("Carpeta Destino"), kLDG589Folder, ntString);
    folder->ButtonStyle = 1;
    folder->OnButtonClick = [](TfwDataSheetNode *node) {
        const QString chosen = BrowseForFolder();
        // A cancelled dialog gives an empty path, which must not wipe the folder already entered.
        if (!chosen.isEmpty())
            node->SetValue(chosen);
    };
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
}

void TkvLDG589::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    DataSheet()->FindNode(kLDG589Folder)->SetValue(ReadString(kLDG589Folder, QString()));
}

void TkvLDG589::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    const QString folder = sheet->FindNode(kLDG589Folder)->GetValue().toString().trimmed();
    // Stored trimmed and before the export, so the folder is remembered even if the export fails.
    WriteString(kLDG589Folder, folder);
    {
        TfwHourglass hourglass;
        // A second attempt after a failure may find the connection already open.
        if (!m_connection->Connected())
            m_connection->Open();
        // The callback shows the export's messages on the status bar while this call runs; it
        // returns before the final message appears.
        ExportCompanyToA3(*m_connection, SessionContext(),
            {.Ejercicio = sheet->FindNode(kLDG589Year)->AsInteger(),
                .EmpresaDestino = sheet->FindNode(kLDG589Company)->GetValue().toString().trimmed(),
                .LongCuentaDestino = sheet->FindNode(kLDG589Digits)->AsInteger(),
                .Carpeta = folder},
            [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); });
    }
    ShowInformation(QStringLiteral("Exportación Finalizada"));
    CloseModule();
}

} // namespace talvo::interchange
