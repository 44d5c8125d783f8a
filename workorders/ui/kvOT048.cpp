/*
 * Provides a punch report window and an options window that opens a report filtered by a chosen
 * anomaly. The choice is an index into PunchAnomalyChoices and is also passed to
 * PunchAnomalyFilters, so the two must keep the same order.
 */
#include "workorders/ui/kvOT048.h"

#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "workorders/PunchCard.h"
#include "workorders/kvOT048.h"

namespace talvo::workorders {

namespace {
// Used both as the sheet node's name and as the key of the saved setting, so changing it loses the
// stored choice.
const QString kChoice = QStringLiteral("Buscar");
} // namespace

void TkvOT048::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(caption());
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_report = new kvOT048::TqrOT(connection, SessionContext(), this);
    SetReport(m_report);
}

// ---- the anomaly search

void TkvOT049::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Incidencias Marcajes"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *node = sheet->AddNode(QStringLiteral("Bucar Marcajes"), kChoice, ntList);
    // The list is filled before the value is set, as the value is a position in it.
    node->Items() = PunchAnomalyChoices();
    node->SetValue(0);
    sheet->EndUpdate();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Seguir >"));
}

void TkvOT049::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    // With nothing saved, the first choice is used.
    SetChoice(ReadInteger(kChoice, 0));
}

int TkvOT049::Choice() const
{
    return DataSheet()->FindNode(kChoice)->AsInteger();
}

void TkvOT049::SetChoice(int index)
{
    DataSheet()->FindNode(kChoice)->SetValue(index);
}

void TkvOT049::Execute()
{
    const int choice = Choice();
    // Saved before the report is created, so the choice is remembered even if creation fails, in
    // which case this window stays open.
    WriteInteger(kChoice, choice);
    TfwModuleForm *report = CreateModule(reportClass());
    if (!report)
        return;
    // Filters are added before the report is shown.
    if (TfwFieldFilters *presets = PresetFiltersOf(report))
        for (const TPunchReportFilter &f : PunchAnomalyFilters(choice))
            presets->Add(f.Table, f.Field, f.Expression);
    report->ShowModule();
    CloseModule();
}

} // namespace talvo::workorders
