/*
 * Collects the look of an on-screen grid and prints it, or writes it to a file, for a period
 * picked in a one-field dialog. SetGrid and SetOutputKind must come before Execute, which runs the
 * report and then closes with mrOk. RunReport settles the output and file name first, then copies
 * titles, fonts, colours and widths from the grid into a plain setup record. That record, the
 * grid's data set and the period text go to the printout object created in mfOnCreate, which does
 * the actual run.
 */
#include "accounting/ui/kvLDG531P2.h"

#include "accounting/StatementPrint.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportEngine.h"
#include "reports/ui/fwModLRep.h"

namespace talvo {

namespace {

const QString kPeriodNode = QStringLiteral("Periodo");

// Left and any other alignment fall through to 0, so a right-aligned amount gives 1 and a centred
// tick column 2.
int alignmentCode(TColumnTitle::TAlignment a)
{
    return a == TColumnTitle::taRightJustify ? 1 : a == TColumnTitle::taCenter ? 2 : 0;
}

} // namespace

void TkvLDG531P2::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetButtonsKind(reports::bkDialog);
    m_printout = new TLDGExtractoReport(this);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *period = sheet->AddNode(QStringLiteral("Periodo"), kPeriodNode, ntString);
    period->Items() = PeriodNames();
    sheet->EndUpdate();
    SetOutputKind(reports::TLineReportOutput::roPrinter);
}

// The grid is read only when the report runs, so its columns are taken as they stand then. The
// title also serves as the proposed Excel file name.
void TkvLDG531P2::SetGrid(TfwCustomDBGrid *grid, const QString &title)
{
    m_grid = grid;
    m_title = title;
}

void TkvLDG531P2::SetOutputKind(reports::TLineReportOutput kind)
{
    m_output = kind;
    SetModuleCaption(kind == reports::TLineReportOutput::roXLS ? QStringLiteral("Exportar Extracto a Excel")
                                                               : QStringLiteral("Imprimir Extracto"));
}

void TkvLDG531P2::SetPeriod(const QString &text)
{
    DataSheet()->FindNode(kPeriodNode)->SetValue(text);
}

QString TkvLDG531P2::Period() const
{
    return DataSheet()->FindNode(kPeriodNode)->GetValue().toString();
}

void TkvLDG531P2::Execute()
{
    RunReport();
    CloseWithResult(mrOk);
}

void TkvLDG531P2::RunReport()
{
    // Clearing the pointer matters because the return below can leave without creating a new
    // report.
    delete m_report;
    m_report = nullptr;
    if (!m_grid || !m_grid->DataSet())
        return;
    auto *report = new reports::TLineReport(this);
    m_report = report;
    report->SetOutput(m_output);
    QString fileName = m_fileName;
    if (m_output == reports::TLineReportOutput::roPrinter) {
        report->AskPrinter = true;
    } else if (m_output != reports::TLineReportOutput::roScreen) {
        // A preset name skips the question. Without one, only the Excel output can ask, starting
        // from the title; a refusal, or any other file format, ends the run here.
        if (fileName.isEmpty()) {
            fileName = m_title;
            if (m_output != reports::TLineReportOutput::roXLS || !reports::AskExcelExportFileName(fileName))
                return;
        }
        report->ExportFileSettings().SetFileName(fileName);
        report->ExportFileSettings().AskFileName = false;
    }

    TLDGExtractoImpresion setup;
    setup.Title = m_title;
    setup.CompanyLine = QString::number(int(CurrentCompany)) + QStringLiteral(" - ") + QString(CurrentCompanyName);
    setup.UserName = CurrentUserName;
    setup.Font = m_grid->font();
    setup.TitleFont = m_grid->TitleFont()->toQFont(m_grid->font());
    // Columns with no field are skipped, so positions in the setup can differ from the grid's:
    // five columns with the second unbound give four entries, and grid column 2 (counting from 0)
    // becomes entry 1.
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        TColumn *column = m_grid->ColumnAt(i);
        const dataset::Field *field = m_grid->ColumnField(column);
        if (!field)
            continue;
        TLDGExtractoColumna c;
        c.FieldName = field->FieldName();
        c.Font = m_grid->CellFont(column);
        // The default window colour is not copied, so the entry keeps its initial Color; the title
        // colour below works alike.
        if (column->Color() != colors::clWindow)
            c.Color = GridQColor(column->Color());
        c.Width = m_grid->ColumnWidth(column);
        c.Alignment = alignmentCode(m_grid->ColumnAlignment(column));
        c.Caption = m_grid->TitleCaption(column);
        c.TitleFont = m_grid->TitleQFont(column);
        c.TitleAlignment = alignmentCode(column->Title()->Alignment());
        if (column->Title()->Color() != colors::clBtnFace)
            c.TitleColor = GridQColor(column->Title()->Color());
        setup.Columns.push_back(c);
    }
    m_printout->Run(*report, m_grid->DataSet(), setup, Period());
    // Uses the local name, which holds the one settled above even when m_fileName is empty.
    if (m_output == reports::TLineReportOutput::roXLS && !fileName.isEmpty())
        OpenWrittenFile(fileName);
}

void RegisterStatementPrintWindow()
{
    RegisterModuleClass<TkvLDG531P2>(QStringLiteral("TkvLDG531P2"));
}

} // namespace talvo
