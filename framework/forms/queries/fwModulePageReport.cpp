/*
 * Shows a page report's view, filters and options on a sheet and sends the report to its chosen
 * output. The shared window owns the report, creates the view store around it on demand, and on
 * showing runs LoadView, which restores the view and the user's values and then rebuilds the
 * sheet. A later Run reads the sheet back before RunReport executes the report. Sheet cells point
 * into the report's options, so the sheet is rebuilt after a view change and destroyed before the
 * report. The design dialog edits that same report in place; the window then saves the view and
 * rebuilds.
 */
#include "framework/forms/queries/fwModulePageReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"
#include "platform/core/MessageError.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwPageReportViews.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// A registered print-dialog service replaces the system dialog entirely. An empty result means the
// user cancelled.
std::optional<TfwPrinterChoice> askReportPrinter(QWidget *parent, int copies)
{
    if (const TfwReportPrintDialog ask = Service(&TfwServices::reportPrintDialog))
        return ask(parent, copies);
    QPrinter printer;
    // A count of zero or less is shown as 1, so the dialog starts with a usable number.
    printer.setCopyCount(copies > 0 ? copies : 1);
    // RunReport holds an hourglass while it calls this, so the normal cursor is put back for the
    // time the dialog is open.
    TfwNormalCursorWhileAsking arrow;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TfwPrinterChoice choice;
    // The position in the list of available printers, or -1 when the chosen printer's name is not
    // in it.
    choice.PrinterIndex = QPrinterInfo::availablePrinterNames().indexOf(printer.printerName());
    choice.Copies = printer.copyCount();
    return choice;
}

// The dialog keeps a bare pointer to the report and changes it directly. That works because the
// dialog lives on this stack frame and is modal, so the caller's report outlives it. A registered
// designer service takes its place.
void runPageReportDesign(QWidget *parent, IfwQueryPageReport &report, const QString &caption)
{
    if (const TfwPageReportDesigner design = Service(&TfwServices::pageReportDesigner)) {
        design(parent, report, caption);
        return;
    }
    TfwModulePageReportDesign dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.QueryReport = &report;
    dialog.Execute();
}

// As Tag is stored only as a property, changing it does not change what a click runs; the handlers
// pass their own number to Run. Auto-default is off so that focus alone does not make a button the
// dialog's default.
QPushButton *reportFootButton(QWidget *parent, const QString &name, const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setProperty("Tag", tag);
    return button;
}

// The catalogue text of a report field: the source's caption, "." and the
// field's display name; empty when the report has no such field.
QString reportFieldText(IfwQueryPageReport &report, const QString &tableName, const QString &fieldName)
{
    if (tableName.isEmpty())
        return QString();
    // An unknown table, or a source without a data set, gives an empty text rather than an error.
    TfwQuerySource *source = report.GetSources().FindByTable(tableName);
    if (!source || !source->DataComponent->DataSet())
        return QString();
    for (dataset::Field *field : source->DataComponent->DataSet()->Fields()) {
        // A hidden or calculated field counts as absent, so a filter or order on it is left out of
        // the design dialog's lists.
        if (!field->Visible() || field->IsCalculated())
            continue;
        // Field names match without regard to case. A source captioned "Clientes" with a field
        // displayed as "Nombre" gives "Clientes.Nombre".
        if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return source->GetCaption() + u'.' + field->DisplayName();
    }
    return QString();
}

} // namespace

// ---- shared window

TfwCustomPageReportForm::TfwCustomPageReportForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    // The sheet's panel takes all the stretch, so resizing the window changes the sheet and leaves
    // the foot at its own height.
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panDesign = new QWidget(ClientArea());
    panDesign->setObjectName(QStringLiteral("panDesign"));
    layout->addWidget(panDesign, 1);
    auto *designLayout = new QVBoxLayout(panDesign);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);

    m_panDataSheet = new QWidget(panDesign);
    m_panDataSheet->setObjectName(QStringLiteral("panDataSheet1"));
    designLayout->addWidget(m_panDataSheet, 1);
    // Derived windows cast this layout to QVBoxLayout to append their own parts, so its type must
    // not change.
    auto *sheetLayout = new QVBoxLayout(m_panDataSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    auto *shape2 = new TfwShape(m_panDataSheet);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setFrameShape(QFrame::HLine);
    sheetLayout->addWidget(shape2);
    auto *panel3 = new QWidget(m_panDataSheet);
    panel3->setObjectName(QStringLiteral("Panel3"));
    sheetLayout->addWidget(panel3, 1);
    auto *panelLayout = new QVBoxLayout(panel3);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(panel3);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    QFont fixed = m_sheet->FixedFont();
    m_sheet->SetFixedFont(fixed);
    m_sheet->SetCaptionWidth(200);
    // The bits are ORed in so that the options the sheet already has stay on.
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | 0x71);
    panelLayout->addWidget(m_sheet, 1);

    auto *shape1 = new TfwShape(panDesign);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFrameShape(QFrame::HLine);
    designLayout->addWidget(shape1);
    m_panFoot = new QFrame(panDesign);
    m_panFoot->setObjectName(QStringLiteral("panFoot"));
    designLayout->addWidget(m_panFoot);
    // Derived constructors cast this layout to QHBoxLayout to add their buttons, so it must stay
    // horizontal and exist before they run.
    auto *foot = new QHBoxLayout(m_panFoot);
    foot->setContentsMargins(4, 4, 0, 4);
}

// Left to Qt, the sheet would be deleted as a child widget in the base destructors, after the
// members, the report among them, were already gone.
TfwCustomPageReportForm::~TfwCustomPageReportForm()
{
    // The sheet's option cells point into the report's options: they go first.
    delete m_sheet;
    m_sheet = nullptr;
}

void TfwCustomPageReportForm::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    // The window's own foot holds its buttons and grip.
    BottomBar()->hide();
    TSizeGripPanel::AddToBar(m_panFoot, m_panFoot->layout());

    // The menu does not exist yet while derived constructors run, so their button handlers must
    // ask for ViewMenu() at click time instead of capturing it. The commands go through guarded,
    // like the button clicks.
    TfwViewMenuCommands commands;
    commands.Design = [this] { DesignView(); };
    commands.NewView = [this] { NewView(); };
    commands.SaveViewAs = [this] { SaveViewAs(); };
    commands.DeleteView = [this] { DeleteView(); };
    commands.Import = [this] { ImportViews(); };
    commands.Export = [this] { ExportViews(); };
    commands.Properties = [this] { ShowProperties(); };
    m_viewMenu = CreateViewsMenu(
        this, HasDesignRight(), commands, [this](const std::function<void()> &command) { guarded(command); });
    m_viewMenu->setObjectName(QStringLiteral("ViewMenu"));
}

// The order follows the pointers: the commands use the view store, and the store was built around
// the old report. Both are made again by the next Views() call. The sheet is not rebuilt here;
// LoadView does that.
void TfwCustomPageReportForm::SetReport(std::unique_ptr<IfwQueryPageReport> report)
{
    m_commands.reset();
    m_views.reset();
    m_report = std::move(report);
}

TfwFieldFilters *TfwCustomPageReportForm::GetPresetFilters()
{
    if (!m_presetFilters)
        m_presetFilters = std::make_unique<TfwFieldFilters>();
    return m_presetFilters.get();
}

// Returns null until a report is set, so callers test either the result or the report first. The
// store and its commands are created together, so a non-null result also means m_commands is
// ready.
TfwQueryViews *TfwCustomPageReportForm::Views()
{
    if (!m_views && m_report) {
        m_views = std::make_unique<TfwQueryViews>(StoreConnection(), ModuleId(), PageReportViewDesign(m_report.get()),
            TfwQueryViewStyle::Query(), kPageReportViewKind);
        m_commands = std::make_unique<TfwViewCommands>(this, m_views.get());
        m_commands->SaveAsCaption = QStringLiteral("Guardar Vista Como");
        m_commands->ActiveView = [this] { return m_activeView; };
        m_commands->SaveUserValues = [this] { StoreUserData(); };
        // The qualified call passes over the stricter version in TfwModulePageReport, which
        // ignores a name that is not stored yet.
        m_commands->SetActiveView = [this](const QString &name) { TfwCustomPageReportForm::SetActiveView(name); };
        m_commands->SwitchView = [this](const QString &name) { SwitchView(name); };
        m_commands->DesignQuery = [this] { DesignView(); };
        m_commands->AfterDelete = [this] {
            // With no view left the window keeps its name and the format it holds.
            const QString first = m_views->FirstViewName();
            SwitchView(first);
            m_sheet->setFocus();
        };
    }
    return m_views.get();
}

void TfwCustomPageReportForm::closeAfterPrint()
{
    // Not from inside the button's own click: the window goes with its buttons.
    RunAfterEvent(this, [this] { CloseModule(); });
}

void TfwCustomPageReportForm::popupAtRight(QMenu *menu, QWidget *button)
{
    // The menu opens at the button's top right corner: for a button 80 wide, local point (80, 0).
    // popup() returns at once, so nothing here waits for the choice.
    menu->popup(button->mapToGlobal(QPoint(button->width(), 0)));
}

// ---- user data

void TfwCustomPageReportForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    m_activeView = ReadString(QStringLiteral("ActiveModel"), QStringLiteral("Estandard"));
    // The default is the width the constructor set, so a window without a stored value keeps its
    // own. The value is remembered so that SaveUserData can tell whether the user changed it.
    m_storedCaptionWidth = ReadInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_storedCaptionWidth);
}

void TfwCustomPageReportForm::SaveUserData()
{
    // Runs before the base saves, while the sheet and the report still hold what the user typed.
    guarded([this] { StoreUserData(); });
    if (m_sheet->CaptionWidth() != m_storedCaptionWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    TfwModuleStoreForm::SaveUserData();
}

void TfwCustomPageReportForm::StoreUserData()
{
    // Before a view was read the sheet holds nothing of the user's.
    if (!m_viewLoaded || !m_report || m_activeView.isEmpty() || !UserStore())
        return;
    // The typed values must be in the report before its text is made below.
    ReadSheet();
    // An empty sheet has no selection, so the last known node is kept.
    if (m_sheet->ItemCount() > 0)
        m_currentNode = m_sheet->GetSelectedItem();
    // The values are stored under a name derived from the active view, so each view has its own
    // set. Anyone switching views must therefore store before the active name changes.
    WriteObjectText(
        Views()->UserValuesName(m_activeView), PageReportUserValuesText(*m_report, m_currentNode, KeptUserValues()));
}

void TfwCustomPageReportForm::UpdateCaption()
{
    TfwModuleStoreForm::UpdateCaption();
}

void TfwCustomPageReportForm::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
        NewCommand();
        return;
    case 1:
        SaveActiveView();
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwCustomPageReportForm::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    {
        // The block ends the status text before the sheet takes the focus.
        TfwStatusText status(QStringLiteral("Leyendo Datos..."));
        guarded([this] { LoadView(); });
    }
    m_sheet->setFocus();
}

bool TfwCustomPageReportForm::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    // m_running is true only while the report executes. A close request arriving then is refused,
    // because closing would take the report away in the middle of its run.
    if (!m_running)
        return true;
    BringToFrontIfOpen();
    ShowInformation(PageReportBusyText(windowTitle()));
    return false;
}

// ---- views

void TfwCustomPageReportForm::SetActiveView(const QString &name)
{
    m_activeView = name;
    // The name is written at once, so the next opening starts on this view. Nothing is loaded
    // here; that is left to SwitchView or LoadView.
    WriteString(QStringLiteral("ActiveModel"), name);
    UpdateCaption();
}

void TfwCustomPageReportForm::SaveView(const QString &name)
{
    // With no name or no report there is nothing to save, and the call does nothing.
    if (!name.isEmpty() && Views())
        Views()->SaveView(name);
}

void TfwCustomPageReportForm::SaveActiveView()
{
    SaveView(m_activeView);
}

// A blank name keeps the current view and just reads it again. User values are not stored here, so
// the caller must do that first if they are to be kept.
void TfwCustomPageReportForm::SwitchView(const QString &name)
{
    if (!name.trimmed().isEmpty())
        TfwCustomPageReportForm::SetActiveView(name);
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadView();
}

void TfwCustomPageReportForm::LoadView()
{
    if (!m_report)
        return;
    if (!m_activeView.isEmpty()) {
        const QString loaded = Views()->LoadView(m_activeView);
        // The store may load a different view from the one asked for. The window then takes that
        // name, and it must do so before the next step, which reads the user's values by view
        // name. An empty answer leaves the name alone.
        if (!loaded.isEmpty() && loaded != m_activeView)
            TfwCustomPageReportForm::SetActiveView(loaded);
    }
    const QString stored = UserStore() ? ReadObjectText(Views()->UserValuesName(m_activeView), QString()) : QString();
    // Only unreadable text is swallowed, and m_currentNode then keeps its earlier value. Other
    // errors go on to the caller and the sheet is not rebuilt.
    try {
        m_currentNode = RestorePageReportUserValues(stored, *m_report, KeptUserValues());
    } catch (const FormTextError &) {
        // Unreadable values of a user: the view starts with none.
    }
    // The hook sits between restoring and rebuilding, so option values it changes appear on the
    // new sheet.
    AfterLoadView();
    RebuildSheet();
    // Set last, so a first load that fails leaves StoreUserData switched off and the stored values
    // are not overwritten from an unfilled sheet.
    m_viewLoaded = true;
    m_sheet->TrySelectItem(LoadedNode());
}

void TfwCustomPageReportForm::RebuildSheet()
{
    // BuildSheet is called through the object, so the derived window's version fills the sheet.
    m_sheet->Rebuild([this] { BuildSheet(); });
}

void TfwCustomPageReportForm::BuildSheet()
{
    // The chosen name is copied into the delayed call, since the reference passed to this handler
    // may no longer be valid when that call runs.
    TfwDataSheetNode *node = AddViewNode(m_sheet, m_activeView, m_viewMenu, [this](const QString &name) {
        // The sheet is rebuilt by the switch: not from inside its own node's event.
        RunAfterEvent(this, [this, name] {
            guarded([&] {
                // Must come before the switch: afterwards the active name is the new view's, and
                // the old view's values would be stored under it.
                StoreUserData();
                SwitchView(name);
            });
        });
    });
    node->LookupClass = QStringLiteral("TluVistasPageReport");
}

void TfwCustomPageReportForm::DesignView()
{
    CheckDesignRight();
    if (!m_report)
        return;
    {
        TfwHourglass hourglass;
        runPageReportDesign(this, *m_report, windowTitle() + QStringLiteral(" - Diseñar"));
    }
    // The dialog reports no outcome and changes the report directly, so the active view is saved
    // however the dialog was closed. The rebuild then brings the sheet in line with the report's
    // current filters and options.
    SaveActiveView();
    RebuildSheet();
}

void TfwCustomPageReportForm::NewView()
{
    // The test does more than guard: calling Views() is what creates m_commands on first use.
    if (Views())
        m_commands->NewView();
}

void TfwCustomPageReportForm::SaveViewAs()
{
    if (Views())
        m_commands->SaveViewAs();
}

void TfwCustomPageReportForm::DeleteView()
{
    if (Views())
        m_commands->DeleteView();
}

void TfwCustomPageReportForm::ImportViews()
{
    ImportDesign(QString(), kPageReportViewKind);
}

void TfwCustomPageReportForm::ExportViews()
{
    ExportDesign(QString(), kPageReportViewKind);
}

// ---- run

bool TfwCustomPageReportForm::RunReport()
{
    // Expects a report and an m_output already set by Run. Returns false when the printer choice
    // was cancelled and true when Execute ended without an exception.
    m_report->SetOutput(m_output);
    m_report->ReadOptions();
    if (m_output == proPrinter && AskPrinter) {
        std::optional<TfwPrinterChoice> choice;
        {
            TfwHourglass hourglass;
            choice = askReportPrinter(this, m_report->GetCopies());
        }
        // Leaving here keeps the report's printer and copies as they were, and nothing has been
        // executed.
        if (!choice)
            return false;
        m_report->SetPrinterIndex(choice->PrinterIndex);
        // Bounded before the cast to one byte: 300 becomes 255, where the bare cast would wrap it
        // to 44, and -1 becomes 0.
        m_report->SetCopies(quint8(qBound(0, choice->Copies, 255)));
    }
    if (m_output == proPDF)
        m_report->SetDocumentTitle(PageReportDocumentTitle(windowTitle(), CurrentCompanyName()));
    m_running = true;
    // The flag has to be cleared on the error path too, otherwise CanClose would go on refusing to
    // close the window.
    try {
        m_report->Execute();
    } catch (...) {
        m_running = false;
        throw;
    }
    m_running = false;
    return true;
}

// ---- page-report window

TfwModulePageReport::TfwModulePageReport(QWidget *owner, bool embedded, QObject *master)
    : TfwCustomPageReportForm(owner, embedded, master)
{
    AskPrinter = true;
    auto *foot = static_cast<QHBoxLayout *>(FootPanel()->layout());
    m_btnView = reportFootButton(FootPanel(), QStringLiteral("btnView"), QStringLiteral("Vista"), 0);
    m_btnStart = reportFootButton(FootPanel(), QStringLiteral("btnStart"), QStringLiteral("&Visualizar"), 1);
    m_btnPrint = reportFootButton(FootPanel(), QStringLiteral("btnPrint"), QStringLiteral("&Imprimir"), 0);
    m_btnPDF = reportFootButton(FootPanel(), QStringLiteral("btnPDF"), QStringLiteral("&PDF"), 2);
    foot->addWidget(m_btnView);
    foot->addStretch(1);
    foot->addWidget(m_btnStart);
    foot->addWidget(m_btnPrint);
    foot->addWidget(m_btnPDF);

    m_outputMenu = new QMenu(this);
    m_outputMenu->setObjectName(QStringLiteral("OutputMenu"));
    QAction *printer = m_outputMenu->addAction(QStringLiteral("Impresora"));
    QAction *pdf = m_outputMenu->addAction(QStringLiteral("PDF"));
    connect(printer, &QAction::triggered, this, [this] { guarded([this] { Run(0); }); });
    connect(pdf, &QAction::triggered, this, [this] { guarded([this] { Run(2); }); });

    connect(m_btnStart, &QPushButton::clicked, this, [this] { guarded([this] { Run(1); }); });
    connect(m_btnPDF, &QPushButton::clicked, this, [this] { guarded([this] { Run(2); }); });
    // The print button runs nothing itself; it opens the menu whose entries call Run with 0 for
    // the printer or 2 for PDF.
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { popupAtRight(m_outputMenu, m_btnPrint); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { popupAtRight(ViewMenu(), m_btnView); });

    // Enter acts as a click on the print button, so here it opens the output menu instead of
    // printing straight away.
    Sheet()->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            m_btnPrint->click();
        }
    };
}

TfwModulePageReport::~TfwModulePageReport() = default;

void TfwModulePageReport::AfterConstruction()
{
    TfwCustomPageReportForm::AfterConstruction();
}

TfwPageReportUserValues TfwModulePageReport::KeptUserValues() const
{
    return {true, true, true};
}

void TfwModulePageReport::SetActiveView(const QString &name)
{
    // A name that is not stored, or a window without a report, leaves the active view unchanged.
    // On success only the name changes; the view is not loaded.
    if (!Views() || !Views()->Exists(name))
        return;
    TfwCustomPageReportForm::SetActiveView(name);
}

// The language doubles as a view name: a view stored under it becomes the active one, and
// otherwise the current view stays. The language is remembered even without a report. With one,
// translation is switched on and the language option is set if the report has it.
void TfwModulePageReport::SetLanguage(const QString &language)
{
    SetActiveView(language);
    m_language = language;
    if (!Report())
        return;
    if (!Report()->TranslateTexts())
        Report()->SetTranslateTexts(true);
    if (TfwInputField *option = Report()->Options().FindField(QString::fromUtf8(kLanguageOption)))
        option->SetValue(language);
}

// The calls fix the order of the nodes from top to bottom: view, filters, the entry for more
// filters, options.
void TfwModulePageReport::BuildSheet()
{
    TfwCustomPageReportForm::BuildSheet();
    if (!Report())
        return;
    FillSourceFilterNodes(Sheet(), Report()->GetSources(), Report()->Filters(), PresetFilters());
    AddMoreFiltersNode(Sheet(), [this] { guarded([this] { ChooseFilters(); }); });
    FillOptionNodes(Sheet(), Report()->Options());
}

void TfwModulePageReport::ReadSheet()
{
    ReadFilterNodes(Sheet());
    ReadOptionNodes(Sheet());
}

void TfwModulePageReport::ChooseFilters()
{
    // The position is taken before the rebuild, which replaces the nodes.
    const int current = Sheet()->GetSelectedItem();
    bool changed = false;
    {
        TfwHourglass hourglass;
        TfwFiltersSelectorEx selector;
        selector.Sources = &Report()->GetSources();
        changed = selector.Execute(Report()->Filters());
    }
    if (!changed)
        return;
    // The new choice of filters is saved into the active view itself, so it is there the next time
    // that view is loaded.
    SaveActiveView();
    RebuildSheet();
    const int before = Sheet()->ItemCount();
    // The list may have become shorter. With item 5 selected and only 4 items left, the last one,
    // item 3, is selected.
    Sheet()->TrySelectItem(current < before ? current : before - 1);
}

void TfwModulePageReport::Run(int tag)
{
    if (!Report())
        return;
    Sheet()->setFocus();
    // The second argument is true here, while the label windows pass false.
    m_output = PageReportOutputOfTag(tag, true);
    ReadSheet();
    BeforeRunReport();
    // The result is not looked at, so AfterRunReport also runs after a cancelled printer choice;
    // an exception skips it.
    RunReport();
    AfterRunReport();
}

// ---- design dialog

TfwModulePageReportDesign::TfwModulePageReportDesign(QWidget *parent)
    : QDialog(parent)
{
    // QueryReport is assigned after construction, so the lists stay empty here and Prepare fills
    // them.
    setWindowTitle(QStringLiteral("Personalizar Consulta"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(m_pages, 1);

    auto *tabFormato = new QWidget(m_pages);
    tabFormato->setObjectName(QStringLiteral("tabFormato"));
    auto *formatLayout = new QVBoxLayout(tabFormato);
    m_btnDesignReport = new QPushButton(QStringLiteral("Diseñar Informe"), tabFormato);
    m_btnDesignReport->setObjectName(QStringLiteral("btnDesignReport"));
    formatLayout->addWidget(m_btnDesignReport);
    formatLayout->addStretch(1);
    m_pages->addTab(tabFormato, QStringLiteral("Formato"));

    auto *tabFiltros = new QWidget(m_pages);
    tabFiltros->setObjectName(QStringLiteral("tabFiltros"));
    auto *filterLayout = new QVBoxLayout(tabFiltros);
    m_filters = new QListWidget(tabFiltros);
    m_filters->setObjectName(QStringLiteral("FiltersListBox"));
    filterLayout->addWidget(m_filters, 1);
    auto *btnSelectFilters = new QPushButton(QStringLiteral("&Seleccionar..."), tabFiltros);
    btnSelectFilters->setObjectName(QStringLiteral("btnSelectFilters"));
    filterLayout->addWidget(btnSelectFilters);
    m_pages->addTab(tabFiltros, QStringLiteral("Filtros"));

    auto *tabOrden = new QWidget(m_pages);
    tabOrden->setObjectName(QStringLiteral("TabSheet4"));
    auto *orderLayout = new QVBoxLayout(tabOrden);
    m_order = new QListWidget(tabOrden);
    m_order->setObjectName(QStringLiteral("OrderByListBox"));
    orderLayout->addWidget(m_order, 1);
    auto *selectOrder = new QPushButton(QStringLiteral("&Seleccionar..."), tabOrden);
    selectOrder->setObjectName(QStringLiteral("SelectOrderButton"));
    orderLayout->addWidget(selectOrder);
    m_pages->addTab(tabOrden, QStringLiteral("Orden"));

    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("btnCerrar"));
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Exceptions must not travel out through Qt's signal delivery, so each click hands them to the
    // application's handler. The helper is a local, which is why the connections copy it.
    auto guardedClick = [](const std::function<void()> &action) {
        try {
            action();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    };
    connect(m_btnDesignReport, &QPushButton::clicked, this, [this, guardedClick] {
        guardedClick([this] {
            if (QueryReport)
                QueryReport->DesignFormat();
        });
    });
    connect(btnSelectFilters, &QPushButton::clicked, this, [this, guardedClick] {
        guardedClick([this] {
            TfwHourglass hourglass;
            TfwFiltersSelectorEx selector;
            selector.Sources = &QueryReport->GetSources();
            // The selector works on the report's own filters, so a change takes effect at once and
            // closing this dialog does not undo it. The list is refilled only when something
            // changed.
            if (selector.Execute(QueryReport->Filters()))
                fillFilters();
        });
    });
    connect(selectOrder, &QPushButton::clicked, this, [this, guardedClick] {
        guardedClick([this] {
            TfwHourglass hourglass;
            TfwOrderSelectorEx selector;
            selector.Sources = &QueryReport->GetSources();
            selector.Execute(QueryReport->GetOrder());
            // The list is refilled whatever the selector's result, which costs little and shows
            // the report's current order.
            fillOrder();
        });
    });
}

TfwModulePageReportDesign::~TfwModulePageReportDesign() = default;

void TfwModulePageReportDesign::fillFilters()
{
    m_filters->clear();
    for (const auto &f : QueryReport->Filters()) {
        const QString text = reportFieldText(*QueryReport, f->TableName, f->FieldName);
        // Entries without a text are left out, so a row number in the list need not be the
        // filter's index in the report.
        if (!text.isEmpty())
            m_filters->addItem(text);
    }
}

void TfwModulePageReportDesign::fillOrder()
{
    m_order->clear();
    for (const auto &o : QueryReport->GetOrder()) {
        const QString text = reportFieldText(*QueryReport, o->TableName, o->FieldName);
        // Skipped entries stay in the report's order and still apply there; they are just not
        // listed.
        if (!text.isEmpty())
            m_order->addItem(text);
    }
}

// Refuses to go on without a report, which the selector buttons then use without testing it again.
// It also brings both lists up to date, enables the design button only where the report allows it,
// and returns to the first page.
void TfwModulePageReportDesign::Prepare()
{
    if (!QueryReport)
        throw MessageError(QStringLiteral("QueryReport is nil"));
    fillFilters();
    fillOrder();
    m_btnDesignReport->setEnabled(QueryReport->AllowDesign());
    m_pages->setCurrentIndex(0);
}

// Returns true however the dialog was closed, because changes are already in the report by then.
// The normal cursor covers callers that hold an hourglass.
bool TfwModulePageReportDesign::Execute()
{
    Prepare();
    TfwNormalCursorWhileAsking arrow;
    exec();
    return true;
}

} // namespace talvo
