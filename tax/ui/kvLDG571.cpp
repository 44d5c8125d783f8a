/*
 * Asks for a year, then calculates that year's cash collections and lists them for sending to the
 * SII. The options form checks that the SII is active and that the year is positive, stores the
 * year and opens the list modally. The list's Fill hands the year to the engine and runs the
 * calculation. The engine's own dataset is both the window's main dataset and the grid's, so what
 * the engine calculates is what the user sees, and Send works through that same engine.
 */
#include "tax/ui/kvLDG571.h"

#include <QDate>
#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/CompanyParameters.h"
#include "tax/dmLDGSII.h"
#include "tax/kvLDGCobrosMetalicoSII.h"

namespace talvo::tax {

namespace {

const QString kYearNode = QStringLiteral("Ejercicio");

} // namespace

void TkvLDG571L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cobros en Metálico - Sistema SII"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    m_engine = new TkvLDGCobrosMetalicoSII(this, static_cast<TfwConnection *>(SessionConnection), SessionContext());
    m_engine->Ask = WindowAsk();
    // Points at a member of this window, so the engine must not run after the window is gone.
    m_engine->Progress = &m_progress;
    dataset::DataSet *list = m_engine->List()->DataSet();
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
    SetDefaultColumns(QStringLiteral("NIF;Nombre;ImporteTotal;SII_ImporteTotal;Estado;SII_EstadoHacienda;Incidencia;"
                                     "SII_CSV;SII_TimestampPresentacion;SII_TimestampUltimaModificacion;"));
    PaintSIIList(*this);
    QMenu *sii = AddMenu(QStringLiteral("SII"), QStringLiteral("SIIItem"));
    AddAction(QStringLiteral("Enviar"), sii, 0, -1, QStringLiteral("EnviarItem"), QStringLiteral("F10"),
        [this](QAction *) { Send(); });
}

void TkvLDG571L::Fill(int year)
{
    QString caption = QStringLiteral("Cobros en Metálico - Sistema SII - ") + QString::number(year);
    if (m_engine->IsTestMode())
        caption += TkvLDGBaseComunicacionSII::TestModeCaptionSuffix();
    SetModuleCaption(caption);
    // Calculate takes no argument, so the year has to be in the engine before the call.
    m_engine->Year = year;
    TSIIProgressRun run(m_progress, 0, QStringLiteral("Cobros en Metálico"));
    m_engine->Calculate();
}

void TkvLDG571L::Send()
{
    TfwHourglass hourglass;
    TSendGuard guard(*this);
    m_engine->SendAll();
}

void TkvLDG571::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Envío Cobros en Metálico SII (Anual)"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Ejercicio"), kYearNode, ntInteger)->SetValue(QDate::currentDate().year());
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Calcular"));
}

void TkvLDG571::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheetNode *year = DataSheet()->FindNode(kYearNode);
    // The node still holds the current year set in mfOnCreate, which is passed as the value to
    // fall back on.
    year->SetValue(ReadInteger(kYearNode, year->GetValue().toInt()));
}

void TkvLDG571::Execute()
{
    CheckSIIActive(kvRegistroEmpresaActiva());
    const int year = DataSheet()->FindNode(kYearNode)->GetValue().toInt();
    // toInt gives 0 for an empty or non-numeric value, so this one test covers those as well as
    // zero and negative years.
    if (year < 1)
        RaiseStop(QStringLiteral("Debe Introducir un Ejercicio"));
    WriteInteger(kYearNode, year);
    auto *list = qobject_cast<TkvLDG571L *>(CreateModule(QStringLiteral("TkvLDG571L")));
    // The inner braces end the hourglass as soon as Fill returns, before the callback itself does.
    ShowModuleModalOwned(list, [&] {
        {
            TfwHourglass hourglass;
            list->Fill(year);
        }
    });
}

void RegisterSIICashCollectionWindows()
{
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG571"), {}};
    RegisterModuleClass<TkvLDG571>(QStringLiteral("TkvLDG571"), rule);
    // The list opens from its options only, with their rights.
    RegisterModuleClass<TkvLDG571L>(QStringLiteral("TkvLDG571L"), rule);
}

} // namespace talvo::tax
