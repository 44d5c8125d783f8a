/*
 * Drives a listing's window: a sheet of filters and options above a foot bar whose buttons and
 * menus start the report. The active view's name is read with the user data, and LoadView then
 * loads its design, restores the user's values into the report and rebuilds the sheet from it. A
 * run goes the other way: StartReport picks the output and reads the sheet back into the report,
 * and RunReport asks for a file if one is needed and runs it. The report must be set before views
 * or values are used, and m_running bars a second start and closing meanwhile.
 */
#include "reports/ui/fwModLRep.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwUtilsFiles.h"
#include "reports/fwQueryReportViews.h"
#include "reports/ui/ReportsWindowServices.h"
#include "reports/ui/fwModLRepDsg.h"

namespace talvo::reports {

namespace {

// The "Tag" property carries the output code that StartReport takes. Auto-default is off so that a
// focused foot button does not take Enter away from the one marked as default.
QPushButton *footButton(QWidget *parent, const QString &name, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    button->setAutoDefault(false);
    return button;
}

bool endsWithNoCase(const QString &text, const QString &end)
{
    return text.endsWith(end, Qt::CaseInsensitive);
}

// Spreadsheets are written as .xlsx: a typed ".xls" grows to ".xlsx".
QString withXlsxExtension(const QString &name)
{
    if (endsWithNoCase(name, QStringLiteral(".xlsx")))
        return name;
    if (endsWithNoCase(name, QStringLiteral(".xls")))
        return name + u'x';
    // Any other ending counts as part of the name: "Ventas 1.5" becomes "Ventas 1.5.xlsx", not
    // "Ventas 1.xlsx".
    return name + QStringLiteral(".xlsx");
}

const QString kExportKey = QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Exportar");
const QString kPdfKey = QStringLiteral("\\Software\\TALVO\\PDF");

// "caption - company" as a file name without its extension: a company
// ending in "S.L." does not leave a dot before the extension ("S.L..xlsx").
QString linesReportBaseName(const QString &caption, const QString &company)
{
    QString name = CleanFileName(caption + QStringLiteral(" - ") + company);
    // The loop removes dots and blanks in any mix, so an ending such as "S.L. ." is cut down to
    // "S.L".
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name;
}

} // namespace

// If cleaning changes nothing, the caption "Ventas" and the company "Norte S.L." give "Ventas -
// Norte S.L" as base and "Ventas - Norte S.L.xlsx" as result.
QString TfwModuleLinesReport::ProposedExcelName(const QString &caption, const QString &company)
{
    return withXlsxExtension(linesReportBaseName(caption, company));
}

QString TfwModuleLinesReport::ProposedPdfName(const QString &caption, const QString &company)
{
    QString name = linesReportBaseName(caption, company);
    if (!endsWithNoCase(name, QStringLiteral(".pdf")))
        name += QStringLiteral(".pdf");
    return name;
}

// Builds the controls only. The two popup menus do not exist yet: the click handlers read
// m_printMenu and m_viewMenu when clicked, and AfterConstruction has to create them before that.
TfwModuleLinesReport::TfwModuleLinesReport(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE9, 0xE9, 0xE9));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *sheetPanel = new QWidget(ClientArea());
    sheetPanel->setObjectName(QStringLiteral("panSheet"));
    auto *sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(8, 8, 8, 8);
    auto *line = new TfwShape(sheetPanel);
    static_cast<QFrame *>(line)->setFrameShape(QFrame::HLine);
    sheetLayout->addWidget(line);
    m_sheet = new TfwDataSheet(sheetPanel);
    m_sheet->setObjectName(QStringLiteral("Sheet"));
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    QFont fixed = m_sheet->FixedFont();
    m_sheet->SetFixedFont(fixed);
    m_sheet->SetCaptionWidth(200);
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | 0x79);
    // Enter in the sheet runs the listing on screen, as the default button does. The key comes by
    // reference and is cleared, so the sheet does not go on to handle it as well.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            guarded([this] { StartReport(0); });
        }
    };
    sheetLayout->addWidget(m_sheet, 1);
    layout->addWidget(sheetPanel, 1);

    auto *foot = new QFrame(ClientArea());
    foot->setObjectName(QStringLiteral("panFoot"));
    foot->setFixedHeight(36);
    QPalette footPal = foot->palette();
    footPal.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    foot->setPalette(footPal);
    foot->setAutoFillBackground(true);
    auto *bar = new QHBoxLayout(foot);
    bar->setContentsMargins(4, 4, 0, 4);
    m_btnHelp = footButton(foot, QStringLiteral("btnHelp"), QStringLiteral("?"), 0);
    m_btnHelp->setFlat(true);
    m_btnExport = footButton(foot, QStringLiteral("btnExport"), QStringLiteral("Excel"), 2);
    m_btnStart = footButton(foot, QStringLiteral("btnStart"), QStringLiteral("&Visualizar"), 0);
    m_btnStart->setDefault(true);
    m_btnPrint = footButton(foot, QStringLiteral("btnPrint"), QStringLiteral("&Imprimir"), 1);
    m_btnExecuteOwner = footButton(foot, QStringLiteral("btnExecuteOwner"), QString(), 3);
    QFont bold = m_btnExecuteOwner->font();
    bold.setBold(true);
    m_btnExecuteOwner->setFont(bold);
    // This button starts without a caption, hidden and disabled; its tag 3 selects the lroOwner
    // output when it is clicked.
    m_btnExecuteOwner->hide();
    m_btnExecuteOwner->setEnabled(false);
    m_btnView = footButton(foot, QStringLiteral("btnView"), QStringLiteral("Vista"), 0);
    bar->addWidget(m_btnHelp);
    bar->addWidget(m_btnView);
    bar->addStretch(1);
    bar->addWidget(m_btnExecuteOwner);
    bar->addWidget(m_btnExport);
    bar->addWidget(m_btnPrint);
    bar->addWidget(m_btnStart);
    TSizeGripPanel::AddToBar(foot, bar);
    layout->addWidget(foot);

    // The tag is read at the click, not when connecting, so changing a button's "Tag" property
    // later also changes the output it starts.
    auto startFrom = [this](QPushButton *button) {
        connect(button, &QPushButton::clicked, this,
            [this, button] { guarded([this, button] { StartReport(button->property("Tag").toInt()); }); });
    };
    startFrom(m_btnExport);
    startFrom(m_btnStart);
    startFrom(m_btnExecuteOwner);
    connect(m_btnPrint, &QPushButton::clicked, this,
        [this] { m_printMenu->popup(m_btnPrint->mapToGlobal(QPoint(0, m_btnPrint->height()))); });
    connect(m_btnView, &QPushButton::clicked, this,
        [this] { m_viewMenu->popup(m_btnView->mapToGlobal(QPoint(m_btnView->width(), 0))); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] {
        guarded([this] {
            auto *help = new TfrmHelpFilters(this);
            help->exec();
        });
    });
}

TfwModuleLinesReport::~TfwModuleLinesReport() = default;

void TfwModuleLinesReport::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    // The foot panel takes the place of the standard bottom bar.
    BottomBar()->hide();
    buildMenus();
}

// Has to run before the sheet is first built, since BuildSheet hands m_viewMenu to the view node.
// The right to design is read once here for the menu; DesignView checks it again when called.
void TfwModuleLinesReport::buildMenus()
{
    TfwViewMenuCommands commands;
    commands.Design = [this] { DesignView(); };
    commands.NewView = [this] { NewView(); };
    commands.SaveViewAs = [this] { SaveViewAs(); };
    commands.DeleteView = [this] { DeleteView(); };
    commands.Import = [this] { ImportDesign(QString(), kLineReportKind); };
    commands.Export = [this] { ExportDesign(QString(), kLineReportKind); };
    commands.Properties = [this] { ShowProperties(); };
    m_viewMenu = CreateViewsMenu(
        this, HasDesignRight(), commands, [this](const std::function<void()> &command) { guarded(command); });

    auto add = [this](QMenu *menu, const QString &caption, std::function<void()> run) {
        QAction *action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] { guarded(run); });
        return action;
    };
    // These entries pass their codes straight to StartReport: 1 for the printer, 4 for PDF. The
    // same number is kept as the action's data, so an entry can be found by its output.
    m_printMenu = new QMenu(this);
    add(m_printMenu, QStringLiteral("Impresora"), [this] { StartReport(1); })->setData(1);
    add(m_printMenu, QStringLiteral("PDF"), [this] { StartReport(4); })->setData(4);
}

// A report without a parent is adopted and dies with the window; one that has a parent keeps its
// owner. Null just clears the pointer. Set the report before the first call to Views, which passes
// the pointer of that moment to the view store and does not refresh it later.
void TfwModuleLinesReport::SetReport(TfwQueryLineReport *report)
{
    m_report = report;
    if (!report)
        return;
    report->CompanyName = CurrentCompanyName();
    if (!report->parent())
        report->setParent(this);
}

// Created on first request. BuildSheet passes the bare pointer, which is null as long as nobody
// has called this method.
TfwFieldFilters *TfwModuleLinesReport::FieldFilters()
{
    if (!m_fieldFilters)
        m_fieldFilters = std::make_unique<TfwFieldFilters>();
    return m_fieldFilters.get();
}

// The view store and the commands are made together on the first call and kept. The commands hold
// callbacks into this window, so that saving values, switching and designing go through the same
// methods the sheet uses.
TfwQueryViews *TfwModuleLinesReport::Views()
{
    if (!m_views) {
        m_views = CreateLineReportViews(StoreConnection(), ModuleId(), m_report);
        m_commands = std::make_unique<TfwViewCommands>(this, m_views.get());
        m_commands->ActiveView = [this] { return m_activeView; };
        m_commands->SaveUserValues = [this] { SaveViewUserData(); };
        m_commands->SetActiveView = [this](const QString &name) { SetActiveView(name); };
        m_commands->SwitchView = [this](const QString &name) { SelectView(name); };
        m_commands->DesignQuery = [this] { DesignView(); };
        // The deleted view was the active one as far as the window knows, so the first remaining
        // view is selected and loaded in its place.
        m_commands->AfterDelete = [this] {
            SelectView(FindDefaultView());
            m_sheet->setFocus();
        };
    }
    return m_views.get();
}

// ---- per-user values

void TfwModuleLinesReport::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    m_activeView = ReadString(QStringLiteral("ActiveModel"), QStringLiteral("Estandard"));
    // The width is remembered as loaded so that SaveUserData can tell whether the user moved the
    // divider: 200 loaded and 200 at the end writes nothing. The view's name is only noted here;
    // ModuleShown loads the view itself.
    m_sheetCaptionWidth = ReadInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_sheetCaptionWidth);
}

void TfwModuleLinesReport::SaveUserData()
{
    guarded([this] { SaveViewUserData(); });
    if (m_sheet->CaptionWidth() != m_sheetCaptionWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    TfwModuleStoreForm::SaveUserData();
}

void TfwModuleLinesReport::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
        NewCommand();
        return;
    case 1:
        SaveViewDesign();
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwModuleLinesReport::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    {
        // The inner block ends the status text's life once the view is loaded, before the focus
        // moves to the sheet.
        TfwStatusText status(QStringLiteral("Leyendo Datos..."));
        guarded([this] { LoadView(); });
    }
    m_sheet->setFocus();
}

void TfwModuleLinesReport::HandleAction(QAction *action)
{
    TfwModuleStoreForm::HandleAction(action);
    // The first test matters when DesignAction is unset: a null action would otherwise equal it
    // and open the designer.
    if (action && action == DesignAction)
        DesignView();
}

void TfwModuleLinesReport::InstallStatusText()
{
    ReportsServices::Replace(
        &TReportsServices::queryReportStatus,
        [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); }, "the listings' status text");
}

// Events handled during a run can ask the window to close while Run is still on the stack and
// using the report. The request is then refused, with the window brought forward to say why.
bool TfwModuleLinesReport::CanClose()
{
    if (!m_running)
        return TfwModuleStoreForm::CanClose();
    BringToFrontIfOpen();
    ShowInformation(QStringLiteral("Espere a que ") + ModuleCaption() + QStringLiteral(" termine."));
    return false;
}

// ---- views

QString TfwModuleLinesReport::FindDefaultView()
{
    return Views()->FirstViewName();
}

void TfwModuleLinesReport::LoadView()
{
    if (!m_report)
        return;
    if (!m_activeView.isEmpty()) {
        // The store answers with the name of the view it really loaded. If that differs from the
        // one asked for, the active view follows it, so that later saves go under the right name.
        const QString loaded = Views()->LoadView(m_activeView);
        if (!loaded.isEmpty() && loaded != m_activeView)
            SetActiveView(loaded);
    }
    // The order counts: the user's values go into the report after its design is loaded, and the
    // sheet is built last, from both. Setting m_viewLoaded opens the way for SaveViewUserData, and
    // the row is selected once the rebuilt sheet has its nodes.
    LoadViewUserData();
    m_viewLoaded = true;
    DoViewLoaded();
    RebuildSheet();
    m_sheet->TrySelectItem(m_currentNode);
}

// BuildSheet only adds nodes, so it is run through Rebuild and not called directly.
void TfwModuleLinesReport::RebuildSheet()
{
    m_sheet->Rebuild([this] { BuildSheet(); });
}

void TfwModuleLinesReport::BuildSheet()
{
    TfwDataSheetNode *view = AddViewNode(m_sheet, m_activeView, m_viewMenu, [this](const QString &name) {
        // The sheet is rebuilt by the switch: not from inside its own node's event.
        RunAfterEvent(this, [this, name] {
            guarded([&] {
                // The old view's values are saved first, because SelectView changes m_activeView
                // and they would then be stored under the new view's name.
                SaveViewUserData();
                SelectView(name);
            });
        });
    });
    view->LookupClass = QStringLiteral("TluVistasLineReport");
    if (!m_report)
        return;
    // A report fed from events gets no filter nodes, only its options; ReadSheet makes the same
    // distinction when reading back.
    if (!m_report->FeedFromEvents) {
        FillFilterNodesEx(
            m_sheet, m_report->GetSources(), *m_report->Filters(), m_report->ExpressionColumns(), m_fieldFilters.get());
        AddMoreFiltersNode(m_sheet, [this] { guarded([this] { chooseMoreFilters(); }); });
    }
    FillOptionNodes(m_sheet, *m_report->Options());
}

void TfwModuleLinesReport::chooseMoreFilters()
{
    TfwHourglass hourglass;
    // The selected row is noted before the selector can change the filters, to return to it after
    // the rebuild.
    const int node = m_sheet->ItemCount() > 0 ? m_sheet->GetSelectedItem() : 0;
    TfwFiltersSelectorEx selector;
    selector.Sources = &m_report->GetSources();
    selector.CalculatedCols = m_report->ExpressionColumns();
    // A cancelled selector skips both the save and the rebuild.
    if (!selector.Execute(*m_report->Filters()))
        return;
    SaveViewDesign();
    RebuildSheet();
    // The sheet may have shrunk: with row 7 noted and 5 rows left, the test fails and the last
    // row, 4, is selected.
    if (node >= 0 && node < m_sheet->ItemCount())
        m_sheet->TrySelectItem(node);
    else
        m_sheet->TrySelectItem(m_sheet->ItemCount() - 1);
}

// Copies what the user typed from the sheet into the report's filters and options. Saving and
// running both work from the report, so they call this first.
void TfwModuleLinesReport::ReadSheet()
{
    if (m_report && !m_report->FeedFromEvents)
        ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
}

// Stores the report's design under the active view. Without a view name or a report it returns
// quietly, which lets callers use it without checking.
void TfwModuleLinesReport::SaveViewDesign()
{
    if (m_activeView.isEmpty() || !m_report)
        return;
    Views()->SaveView(m_activeView);
}

void TfwModuleLinesReport::SaveViewUserData()
{
    // Before a view was read the sheet holds nothing of the user's.
    if (!m_viewLoaded || !m_report || m_activeView.isEmpty())
        return;
    // The stored text is made from the report, not from the sheet, so the sheet has to be read
    // first. The selected row goes into the same text and comes back through LoadViewUserData.
    ReadSheet();
    m_currentNode = m_sheet->ItemCount() > 0 ? m_sheet->GetSelectedItem() : 0;
    // UserValuesName turns the view's name into the storage key, and LoadViewUserData asks for the
    // same key; the two have to stay in step.
    WriteObjectText(Views()->UserValuesName(m_activeView), LineReportUserValuesText(*m_report, m_currentNode));
}

void TfwModuleLinesReport::LoadViewUserData()
{
    if (!m_report)
        return;
    const QString text = ReadObjectText(Views()->UserValuesName(m_activeView), QString());
    // Only a text that cannot be parsed is forgiven here; any other exception goes on to the
    // caller.
    try {
        m_currentNode = RestoreLineReportUserValues(*m_report, text);
    } catch (const FormTextError &) {
        // Unreadable values of an older program: the view starts empty.
        m_currentNode = 0;
    }
}

// Records the name, stores it for the user and renews the caption, but loads nothing. Use
// SelectView to switch the sheet and the report as well.
void TfwModuleLinesReport::SetActiveView(const QString &name)
{
    m_activeView = name;
    WriteString(QStringLiteral("ActiveModel"), name);
    UpdateCaption();
}

// A blank name means the current view, which is then loaded again.
void TfwModuleLinesReport::SelectView(const QString &name)
{
    SetActiveView(name.trimmed().isEmpty() ? m_activeView : name);
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadView();
}

void TfwModuleLinesReport::DesignView()
{
    // The result is not tested, so a missing right stops the method only by an exception. It
    // stands first so that no designer opens and nothing is saved in that case.
    CheckDesignRight();
    {
        TfwHourglass hourglass;
        // A designer installed through the window services takes the place of the built-in dialog.
        // Both lead to the same save and rebuild below, as either may change the report's columns
        // or filters.
        if (const auto runner = ReportsWindowServices::Get(&TReportsWindowServices::linesReportDesigner)) {
            runner(*this);
        } else {
            TfwModuleLinesReportDesign designer(this);
            designer.setWindowTitle(ModuleCaption() + QStringLiteral(" - Diseñar"));
            designer.Execute(m_report);
        }
    }
    SaveViewDesign();
    RebuildSheet();
}

void TfwModuleLinesReport::NewView()
{
    // Views is called for its side effect: its first call creates m_commands, which is null until
    // then. SaveViewAs and DeleteView rely on the same step.
    Views();
    m_commands->NewView();
}

void TfwModuleLinesReport::SaveViewAs()
{
    Views();
    m_commands->SaveViewAs();
}

void TfwModuleLinesReport::DeleteView()
{
    Views();
    m_commands->DeleteView();
}

// ---- running

void TfwModuleLinesReport::StartReport(int tag)
{
    m_sheet->setFocus();
    // The codes come from the foot buttons' tags and the print menu. Any code not listed, such as
    // the 0 of the default button and of Enter, means the screen.
    switch (tag) {
    case 1:
        m_output = TfwLineReportOutput::lroPrinter;
        break;
    case 2:
        m_output = TfwLineReportOutput::lroExcel;
        break;
    case 3:
        m_output = TfwLineReportOutput::lroOwner;
        break;
    case 4:
        m_output = TfwLineReportOutput::lroPDF;
        break;
    default:
        m_output = TfwLineReportOutput::lroScreen;
    }
    // A start during a run, or without a report, ends here before the sheet is read.
    if (m_running || !m_report)
        return;
    // The sheet is read before BeforeRunReport, so that hook finds the user's current values in
    // the report and can still adjust them before the run.
    ReadSheet();
    BeforeRunReport();
    RunReport();
}

// The name goes in as a proposal and comes out as the choice; on cancel it is left as it was and
// the result is false. Choosing "/datos/ventas.xls" returns "/datos/ventas.xlsx" and remembers
// "/datos" for the next export.
bool AskExcelExportFileName(QString &fileName)
{
    TfwFileRequest request;
    {
        TfwHourglass hourglass;
        const QString folder = TfwApplicationRegistry(kExportKey).ReadString(QStringLiteral("Carpeta"), QString());
        // Any folder in the proposal is dropped, because the remembered one takes its place when
        // there is one.
        const QString name = withXlsxExtension(CleanFileName(QFileInfo(fileName).fileName()));
        request.kind = TfwFileRequest::Save;
        request.title = QStringLiteral("Exportar a Archivo Excel");
        request.fileName = folder.isEmpty() ? name : QDir(folder).filePath(name);
        request.defaultExt = QStringLiteral("xlsx");
        request.filter = QStringLiteral("Excel (*.xlsx)|*.xlsx|Texto (*.txt)|*.txt");
        request.confirmOverwrite = true;
    }
    // The hourglass lives in the block above, so it has ended before the dialog waits for the
    // user.
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    // The dialog offers text files too: a ".txt" name keeps its extension
    // (the caller writes delimited text), never a workbook under that name.
    fileName = endsWithNoCase(*chosen, QStringLiteral(".txt")) ? *chosen : withXlsxExtension(*chosen);
    TfwApplicationRegistry(kExportKey).WriteString(QStringLiteral("Carpeta"), QFileInfo(fileName).absolutePath());
    return true;
}

// Works as the Excel question does, with the folder kept under its own key. The chosen name is
// returned unchanged: the extension is given to the dialog as a default and is not added here.
bool AskPdfExportFileName(QString &fileName)
{
    TfwFileRequest request;
    {
        TfwHourglass hourglass;
        TfwApplicationRegistry registry(kPdfKey);
        const QString folder = registry.ReadString(QStringLiteral("Carpeta"), QString());
        request.kind = TfwFileRequest::Save;
        request.title = QStringLiteral("Guardar Archivo PDF en");
        request.fileName = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
        request.defaultExt = QStringLiteral("pdf");
        request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
        request.confirmOverwrite = true;
    }
    const std::optional<QString> chosen = MessageService()->chooseFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    TfwApplicationRegistry(kPdfKey).WriteString(QStringLiteral("Carpeta"), QFileInfo(*chosen).absolutePath());
    fileName = *chosen;
    return true;
}

bool TfwModuleLinesReport::askExportFile(bool pdf)
{
    if (!pdf) {
        QString file = ProposedExcelName(ModuleCaption(), CurrentCompanyName());
        if (!AskExcelExportFileName(file))
            return false;
        // Only the report's own Output changes to text. m_output stays lroExcel, which is why
        // RunReport also opens a written text file at the end.
        if (endsWithNoCase(file, QStringLiteral(".txt")))
            m_report->Output = TfwLineReportOutput::lroTextFile;
        m_report->ExportFileName = file;
        return true;
    }
    QString file = ProposedPdfName(ModuleCaption(), CurrentCompanyName());
    if (!AskPdfExportFileName(file))
        return false;
    m_report->ExportFileName = file;
    return true;
}

void TfwModuleLinesReport::RunReport()
{
    // Set before the file question, because askExportFile may replace it with lroTextFile; the
    // other order would undo that choice.
    m_report->Output = m_output;
    if (m_output == TfwLineReportOutput::lroExcel && !askExportFile(false))
        return;
    if (m_output == TfwLineReportOutput::lroPDF && !askExportFile(true))
        return;
    // The printer setup is looked up when the engine asks. With none installed the answer is true
    // and printing goes on; otherwise its result decides.
    m_report->OnAskPrinter = [](TLineReport &engine) {
        const TLineReportPrinterSetup setup = LineReportPrinterSetup();
        return !setup || setup(engine);
    };
    // The callback stays in the report after the run, and a report owned by someone else can
    // outlive this window. QPointer turns null when the window is destroyed, so a late call does
    // nothing.
    QPointer<TfwModuleLinesReport> self(this);
    m_report->OnDesignColumnsChanged = [self](TfwQueryLineReport &) {
        if (self)
            self->SaveViewDesign();
    };
    m_running = true;
    try {
        m_report->Run();
    } catch (...) {
        // The flag must be cleared on failure too: left set, it would make StartReport ignore
        // further starts and CanClose refuse to close the window.
        m_running = false;
        throw;
    }
    m_running = false;
    // A run can end without a file, so its existence is tested before opening it. This covers the
    // Excel choice, text included; a PDF is not opened from here.
    if (m_output == TfwLineReportOutput::lroExcel && QFileInfo::exists(m_report->ExportFileName))
        OpenWrittenFile(m_report->ExportFileName);
}

} // namespace talvo::reports
