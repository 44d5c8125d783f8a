/*
 * Runs a query window of two pages: a filter sheet and a grid that edits the result in place.
 * Loading takes the stored view, then the user's values, then rebuilds the sheet from both. Run
 * reads the sheet back into filters and options, clears the run query, lets BuildQuery fill it and
 * turns to the grid. The result reaches the grid through one data source, and SetResultDataSet is
 * its gate: unbinding may ask about pending edits and abort, so callers unbind before they change
 * the view name, the filters or the page. Work that rebuilds the sheet at the request of one of
 * its own nodes waits until the current event is over.
 */
#include "framework/forms/queries/fwModuleQueryBrowse.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/data/fwDBSear.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPendingEdits.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/queries/fwModuleQueryDesign.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

namespace {

// Takes a colour with red in the lowest byte, so 0xC08040 gives red 64, green 128 and blue 192.
// The greys used in this window have three equal bytes and read the same in either order; a tinted
// value would not.
QColor browseBgr(unsigned bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void paintBrowsePanel(QWidget *w, unsigned bgr)
{
    // A plain child QWidget leaves its background unpainted by default, so without this the
    // palette colour would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, browseBgr(bgr));
    w->setPalette(p);
}

} // namespace

// Builds both pages, the bar and the menu, but reads no view and runs no query; that waits for the
// first show. The page order is fixed: the filter page is added first and gets index 0, the result
// page index 1, and ResultShown, ShowResultPage and ShowFilterPage use these numbers.
TfwModuleQueryBrowse::TfwModuleQueryBrowse(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_runMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_designMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_options(std::make_unique<TfwInputFields>())
    , m_sqlConstructor(std::make_unique<TfwSQLQueryConstructor>())
    , m_gridSource(new dataset::DataSource(this))
{
    m_runMaker->SetInheritFieldProperties(true);
    // Escape has two meanings here, back to the filters from the grid and close from elsewhere, so
    // eventFilter and FormKeyDown decide between them.
    CloseOnEscape = false;
    if (BottomBar())
        BottomBar()->hide();
    paintBrowsePanel(this, 0xE9E9E9);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panDesign = new QWidget(ClientArea());
    panDesign->setObjectName(QStringLiteral("panDesign"));
    layout->addWidget(panDesign, 1);
    auto *designLayout = new QVBoxLayout(panDesign);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);
    m_topLine = new TfwShape(panDesign);
    m_topLine->setObjectName(QStringLiteral("Shape3"));
    m_topLine->setFixedHeight(1);
    paintBrowsePanel(m_topLine, 0xC0C0C0);
    designLayout->addWidget(m_topLine);

    m_notebook = new QStackedWidget(panDesign);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    designLayout->addWidget(m_notebook, 1);

    // Page "Default": the filter sheet in a frame.
    m_panDataSheet = new QWidget(m_notebook);
    m_panDataSheet->setObjectName(QStringLiteral("panDataSheet"));
    auto *filterLayout = new QVBoxLayout(m_panDataSheet);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    auto *panGrid = new QWidget(m_panDataSheet);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    filterLayout->addWidget(panGrid);
    auto *panGridLayout = new QVBoxLayout(panGrid);
    panGridLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = new TfwFrame(panGrid);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->SetColor(browseBgr(0xE1E1E1));
    m_frame->SetFrameColor(browseBgr(0xE9E9E9));
    panGridLayout->addWidget(m_frame);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_frame);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(browseBgr(0xE9E9E9));
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(200);
    m_sheet->SetSheetOptions(
        m_sheet->SheetOptions() | soSeparator | soCurrentBold | soTreeLines | soButtons | soIndentTop);
    // Enter in the sheet runs the query. The key comes by reference and is blanked before Run, so
    // the sheet gets back a null character whatever Run does to page and focus.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == QLatin1Char('\r')) {
            key = QChar();
            guarded([this] { Run(); });
        }
    };
    m_sheet->installEventFilter(this);
    frameLayout->addWidget(m_sheet);
    m_notebook->addWidget(m_panDataSheet);

    // Page "Result": the editable grid.
    auto *panel1 = new QWidget(m_notebook);
    panel1->setObjectName(QStringLiteral("Panel1"));
    paintBrowsePanel(panel1, 0xDDDDDD);
    auto *resultLayout = new QVBoxLayout(panel1);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(panel1);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    // The grid is tied to this source once; later only the source's dataset changes.
    m_gridPanel->SetDataSource(m_gridSource);
    resultLayout->addWidget(m_gridPanel);
    m_notebook->addWidget(panel1);

    // The bottom bar.
    auto *panel2 = new QWidget(panDesign);
    panel2->setObjectName(QStringLiteral("Panel2"));
    paintBrowsePanel(panel2, 0xDDDDDD);
    panel2->setFixedHeight(41);
    auto *barLayout = new QVBoxLayout(panel2);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    auto *shape1 = new TfwShape(panel2);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFixedHeight(1);
    paintBrowsePanel(shape1, 0xC0C0C0);
    barLayout->addWidget(shape1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 0, 0);
    barLayout->addLayout(buttons, 1);
    auto button = [panel2](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, panel2);
        b->setObjectName(name);
        // In a dialog an auto-default button takes over Enter when it gets the focus. Switched
        // off, the default stays with btnExecute.
        b->setAutoDefault(false);
        return b;
    };
    m_btnUser = button(QStringLiteral("btnUser"), QStringLiteral(" "));
    m_btnUser->hide();
    m_btnView = button(QStringLiteral("btnView"), QStringLiteral("Vista"));
    m_btnHelp = button(QStringLiteral("btnHelp"), QStringLiteral("?"));
    m_btnFiltros = button(QStringLiteral("btnFiltros"), QStringLiteral("< &Atras"));
    m_btnFiltros->setToolTip(QStringLiteral("Para volver atrás pulsar la tecla ESC"));
    m_btnExecute = button(QStringLiteral("btnExecute"), QStringLiteral("&Buscar >"));
    m_btnExecute->setDefault(true);
    buttons->addWidget(m_btnUser);
    buttons->addWidget(m_btnView);
    buttons->addWidget(m_btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(m_btnFiltros);
    buttons->addWidget(m_btnExecute);
    if (!embedded)
        TSizeGripPanel::AddToBar(panel2, buttons)->setObjectName(QStringLiteral("SizeGrip"));
    designLayout->addWidget(panel2);

    connect(m_btnExecute, &QPushButton::clicked, this, [this] { guarded([this] { Run(); }); });
    connect(m_btnFiltros, &QPushButton::clicked, this, [this] { guarded([this] { ShowFilterPage(); }); });
    connect(m_btnUser, &QPushButton::clicked, this, [this] { guarded([this] { btnUserClick(); }); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { guarded([this] { btnHelpClick(); }); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { btnViewClick(); });
    TfwViewMenuCommands commands;
    commands.Design = [this] { DesignQuery(); };
    commands.NewView = [this] { NewView(); };
    commands.SaveViewAs = [this] { SaveViewAs(); };
    commands.DeleteView = [this] { DeleteView(); };
    commands.Import = [this] { ImportView(); };
    commands.Export = [this] { ExportView(); };
    commands.Properties = [this] { ShowProperties(); };
    // The last argument wraps the menu's commands in guarded, which is why the lambdas above call
    // their methods bare. The design right is asked once here, when the menu is built; DesignQuery
    // checks it again on each call.
    m_viewsMenu = CreateViewsMenu(
        this, HasDesignRight(), commands, [this](const std::function<void()> &command) { guarded(command); });
    m_viewsMenu->setObjectName(QStringLiteral("ViewsMenu"));

    TfwDBGrid *grid = Grid();
    grid->setObjectName(QStringLiteral("gridQuery"));
    grid->SetOptions(grid->Options() | dgEditing | dgAlwaysShowEditor | dgColLines | dgRowLines);
    grid->SetColor(colors::clWhite);
    grid->SetFixedColor(TColor(0xE9E9E9));
    // Stays hidden until SetResultDataSet binds a dataset.
    grid->hide();
    grid->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport and key events at the widget itself, so
    // eventFilter needs both.
    grid->viewport()->installEventFilter(this);
}

TfwModuleQueryBrowse::~TfwModuleQueryBrowse()
{
    // The grid is a child widget and is deleted only in the QWidget destructor, after this class's
    // part is gone. A layout change in that span would otherwise call the lambda of
    // AfterConstruction on an object that no longer exists as this type.
    if (TfwDBGrid *grid = Grid())
        grid->OnLayoutChanged = nullptr;
}

void TfwModuleQueryBrowse::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    m_activeView = ReadString(QStringLiteral("ActiveModel"), QStringLiteral("Estandard"));
    // Attached only now, so the grid set-up in the constructor does not overwrite the stored
    // layout.
    Grid()->OnLayoutChanged = [this] { WriteObjectText(QStringLiteral("Grid"), m_gridPanel->LayoutText()); };
}

// Created on first use and then kept. It works on m_designMaker, the same design the sheet is
// built from, so a view that is read shows up at the next RebuildSheet.
TfwQueryViews *TfwModuleQueryBrowse::Views()
{
    if (!m_views)
        m_views
            = std::make_unique<TfwQueryViews>(StoreConnection(), ModuleId(), m_designMaker, TfwQueryViewStyle::Query());
    return m_views.get();
}

// Null while there is no panel. The sheet's event filter is installed before the panel is created,
// so eventFilter has to test the result.
TfwDBGrid *TfwModuleQueryBrowse::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

TfwFieldFilters *TfwModuleQueryBrowse::GetPresetFilters()
{
    if (!m_presetFilters)
        m_presetFilters = std::make_unique<TfwFieldFilters>();
    return m_presetFilters.get();
}

bool TfwModuleQueryBrowse::ResultShown() const
{
    return m_notebook->currentIndex() == 1;
}

void TfwModuleQueryBrowse::SetDefaultColumns(const QString &fields)
{
    m_gridPanel->DefaultColumns = fields;
}

QString TfwModuleQueryBrowse::GetDefaultColumns() const
{
    return m_gridPanel->DefaultColumns;
}

// ---------------------------------------------------------------------------
// Result

bool TfwModuleQueryBrowse::AskSavePending()
{
    Grid()->CloseEditor();
    // The member hides the free function of the same name, so the call needs its full
    // qualification. False means the caller must stop: CanClose then refuses and SetResultDataSet
    // aborts.
    return ::talvo::AskSavePending(m_gridSource->dataSet(), ModuleCaption(), WindowAsk());
}

// Binds a result to the grid, or unbinds it when ds is null. Only unbinding asks about pending
// edits; passing a new dataset replaces the old one without a question.
void TfwModuleQueryBrowse::SetResultDataSet(dataset::DataSet *ds)
{
    // Abort leaves by exception, so a refused question keeps the result bound and also stops the
    // caller, such as ShowFilterPage or SetActiveView, before it changes anything.
    if (!ds && m_gridSource->dataSet() && !AskSavePending())
        Abort();
    TfwDBGrid *grid = Grid();
    TDBGridColumns &cols = grid->Columns();
    // Fewer than two columns counts as no layout, and one column per field is added. A layout of
    // two columns over a dataset of five fields stays at two.
    if (ds && cols.count() < 2) {
        for (dataset::Field *f : ds->Fields()) {
            TColumn *c = cols.add();
            c->setFieldName(f->FieldName());
            switch (f->Alignment()) {
            case dataset::Alignment::Right:
                c->setAlignment(TColumnTitle::taRightJustify);
                break;
            case dataset::Alignment::Center:
                c->setAlignment(TColumnTitle::taCenter);
                break;
            case dataset::Alignment::Left:
                c->setAlignment(TColumnTitle::taLeftJustify);
                break;
            }
        }
    }
    // Going through null makes the next call a real change even when ds is the dataset already
    // bound.
    m_gridSource->setDataSet(nullptr);
    m_gridSource->setDataSet(ds);
    if (ds) {
        // Drops columns whose field the new dataset lacks, which can be told only once it is
        // bound. The loop runs downwards because a removal shifts the later indices: of columns 0
        // to 3 with 2 lacking its field, it visits 3, removes 2, then visits 1 and 0, skipping
        // none.
        for (int i = cols.count() - 1; i >= 0; --i)
            if (!grid->ColumnField(cols.item(i)))
                cols.removeAt(i);
    }
    grid->LayoutChanged();
    if (ds && grid->ColumnCount() > 0)
        grid->SetSelectedIndex(0);
    grid->setVisible(ds != nullptr);
    if (ds)
        grid->SetOptions(grid->Options() | dgEditing | dgAlwaysShowEditor);
}

// The sheet is read first, so that BuildQuery sees the values as they stand on screen, and Clear
// drops what the previous run left in m_runMaker. The page turns last: if BuildQuery throws, the
// user stays on the filters.
void TfwModuleQueryBrowse::Run()
{
    ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
    TfwHourglass wait;
    m_runMaker->Clear();
    BuildQuery();
    ShowResultPage();
}

// Turns the page but binds nothing. The dataset must have gone through SetResultDataSet by now,
// else the grid is still hidden and cannot take the focus.
void TfwModuleQueryBrowse::ShowResultPage()
{
    m_notebook->setCurrentIndex(1);
    Grid()->setFocus();
    // A new run has to go back through ShowFilterPage, which settles pending edits and unbinds the
    // old result.
    m_btnExecute->setEnabled(false);
    m_btnFiltros->setEnabled(true);
    m_btnView->hide();
    m_btnHelp->hide();
    m_topLine->hide();
}

// Unbinding comes first: if the user refuses, the exception leaves the result page and its buttons
// as they were. On the first show no result is bound and nothing is asked.
void TfwModuleQueryBrowse::ShowFilterPage()
{
    SetResultDataSet(nullptr);
    m_notebook->setCurrentIndex(0);
    m_btnExecute->setEnabled(true);
    m_btnExecute->setDefault(true);
    m_btnFiltros->setEnabled(false);
    m_btnView->show();
    m_btnHelp->show();
    m_topLine->show();
    m_sheet->setFocus();
}

void TfwModuleQueryBrowse::btnUserClick()
{
    // Done before the filters are cleared, so a refused question leaves them untouched.
    // ShowFilterPage unbinds again, but finds no dataset by then and does not ask twice.
    SetResultDataSet(nullptr);
    ClearFilterNodes(m_sheet);
    ShowFilterPage();
}

void TfwModuleQueryBrowse::btnHelpClick()
{
    // The query window's own help: the same filters, the same examples.
    ShowInformation(TfwModuleQuery::FilterHelpText());
}

// ---------------------------------------------------------------------------
// Sheet and views

void TfwModuleQueryBrowse::RebuildSheet()
{
    m_sheet->Rebuild([this] { BuildSheet(); });
}

void TfwModuleQueryBrowse::BuildSheet()
{
    // The values are saved while m_activeView still holds the old name, so they go to the view
    // being left. The name is captured by value because the change runs after this callback has
    // returned.
    AddViewNode(m_sheet, m_activeView, m_viewsMenu, [this](const QString &name) {
        guarded([this] { SaveUserValues(); });
        // The sheet is rebuilt: not from inside its own node's change.
        RunAfterEvent(this, [this, name] { guarded([this, name] { ChangeView(name); }); });
    });
    // The last argument is null unless GetPresetFilters was called before, since only that creates
    // the preset filters.
    FillFilterNodesEx(m_sheet, m_designMaker->Sources(), m_designMaker->Filters(), &m_designMaker->CalculatedCols(),
        m_presetFilters.get());
    // Deferred for the same reason as the view change: AddMoreFilters rebuilds the sheet this node
    // belongs to.
    AddMoreFiltersNode(m_sheet, [this] { RunAfterEvent(this, [this] { guarded([this] { AddMoreFilters(); }); }); });
    FillOptionNodes(m_sheet, *m_options);
}

void TfwModuleQueryBrowse::AddMoreFilters()
{
    ChooseMoreFilters(m_sheet, *m_designMaker, [this] {
        RebuildSheet();
        SaveView();
    });
}

// Built on first use and shared by NewView, SaveViewAs and DeleteView. It reaches the window only
// through the callbacks set here.
TfwViewCommands *TfwModuleQueryBrowse::viewCommands()
{
    if (!m_viewCommands) {
        // "Nueva Vista" and "Guardar Vista como"; after a delete the default
        // view, found as when loading.
        m_viewCommands = std::make_unique<TfwViewCommands>(this, Views());
        TfwViewCommands &c = *m_viewCommands;
        c.ActiveView = [this] { return m_activeView; };
        c.SaveUserValues = [this] { SaveUserValues(); };
        // SetActiveView only takes over and stores the name; SwitchView below also reads the view
        // and rebuilds the sheet.
        c.SetActiveView = [this](const QString &name) { SetActiveView(name); };
        c.SwitchView = [this](const QString &name) { ChangeView(name); };
        c.DesignQuery = [this] { DesignQuery(); };
    }
    return m_viewCommands.get();
}

void TfwModuleQueryBrowse::NewView()
{
    viewCommands()->NewView();
}

void TfwModuleQueryBrowse::SaveViewAs()
{
    viewCommands()->SaveViewAs();
}

void TfwModuleQueryBrowse::DeleteView()
{
    viewCommands()->DeleteView();
}

void TfwModuleQueryBrowse::DesignQuery()
{
    CheckDesignRight();
    TfwHourglass wait;
    // The dialog gets m_designMaker itself, not a copy, so its changes are already in the design
    // when Execute returns; the flags below only tell what has to be redrawn.
    TfwModuleQueryDesign dialog(m_designMaker, this);
    {
        TfwNormalCursorWhileAsking arrow;
        dialog.Execute();
    }
    // Clearing the columns brings the count to zero, so the next SetResultDataSet creates them
    // anew from the fields of the changed query.
    if (dialog.ColumnsChanged) {
        SetResultDataSet(nullptr);
        Grid()->Columns().clear();
        Grid()->LayoutChanged();
    }
    if (dialog.FiltersChanged)
        RebuildSheet();
    SaveView();
}

void TfwModuleQueryBrowse::ImportView()
{
    ImportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQueryBrowse::ExportView()
{
    ExportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQueryBrowse::btnViewClick()
{
    // Opens at the button's top right corner: for a button 75 wide, the point (75, 0) in its own
    // coordinates. popup returns at once and does not wait for a choice.
    m_viewsMenu->popup(m_btnView->mapToGlobal(QPoint(m_btnView->width(), 0)));
}

void TfwModuleQueryBrowse::ReadView()
{
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadView();
}

// The steps build on each other: the view fills the design, its name selects the user's values,
// and the sheet is rebuilt from the result. The node is selected last because a rebuild replaces
// the nodes.
void TfwModuleQueryBrowse::LoadView()
{
    if (!m_activeView.isEmpty()) {
        // Without any stored view the design the subclass set up stays.
        const QString read = Views()->LoadView(m_activeView);
        // The store may answer with another view than the one asked for. If "Ventas" is asked for
        // and "Estandard" comes back, the window takes over "Estandard", so the user's values
        // below are read for the view really loaded.
        if (!read.isEmpty() && read != m_activeView)
            SetActiveView(read);
        RestoreUserValues();
    }
    RebuildSheet();
    // Set only after the sheet is built. If the first load fails earlier, it stays false and
    // SaveUserValues writes nothing over the stored values.
    m_viewLoaded = true;
    // A remembered node the sheet no longer has: the first stays current.
    m_sheet->TrySelectItem(m_currentNode);
}

void TfwModuleQueryBrowse::SetActiveView(const QString &name)
{
    // Unbinding the result may ask about a pending edit and stop here.
    SetResultDataSet(nullptr);
    m_activeView = name;
    WriteString(QStringLiteral("ActiveModel"), name);
    UpdateCaption();
}

// A blank name keeps the active view and just reads it again; the trimming is only for this test,
// and the name is passed on unchanged.
void TfwModuleQueryBrowse::ChangeView(const QString &name)
{
    if (!name.trimmed().isEmpty())
        SetActiveView(name);
    ReadView();
}

void TfwModuleQueryBrowse::RestoreUserValues()
{
    // Reset first, so that after a failure below LoadView selects the first node and not one of
    // the previous view.
    m_currentNode = 0;
    try {
        // A stored layout of one column is replaced by the default columns.
        const QString layout = ReadObjectText(QStringLiteral("Grid"), QString());
        // The layout is kept under a key without the view's name, while the values below are kept
        // per view. Both share one try block, so a layout that fails also skips the values.
        if (!layout.isEmpty())
            m_gridPanel->SetLayoutText(layout);
        if (UserStore())
            m_currentNode = Views()->RestoreUserValues(*UserStore(), m_activeView, m_options.get(), nullptr);
    } catch (...) {
        // Values that no longer fit the view are left behind.
    }
}

void TfwModuleQueryBrowse::SaveUserValues()
{
    // Before a view was read the sheet holds nothing of the user's.
    if (!m_viewLoaded || !UserStore() || m_activeView.isEmpty())
        return;
    // Filters and options are brought up to date from the sheet first, since SaveUserValues stores
    // those objects and not the sheet's nodes.
    ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
    m_currentNode = m_sheet->GetSelectedItem();
    Views()->SaveUserValues(*UserStore(), m_activeView, m_options.get(), nullptr, m_currentNode);
}

void TfwModuleQueryBrowse::SaveView()
{
    if (!m_activeView.isEmpty())
        Views()->SaveView(m_activeView);
}

// ---------------------------------------------------------------------------
// Window operations

void TfwModuleQueryBrowse::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The width read is remembered so that SaveUserData writes only a change: with 200 read and
    // the caption dragged to 240, 240 is written; left at 200, nothing is.
    m_sheetWidth = ReadInteger(QStringLiteral("DataSheetWidth"), 200);
    m_sheet->SetCaptionWidth(m_sheetWidth);
    m_splitterTop = ReadInteger(QStringLiteral("SplitterTop"), -1);
}

void TfwModuleQueryBrowse::SaveUserData()
{
    // A failure here is reported and not passed on, so the widths and the base class's data are
    // still saved.
    try {
        SaveUserValues();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    if (m_sheetWidth != -1 && m_sheet->CaptionWidth() != m_sheetWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    if (m_splitterTop != -1 && m_panDataSheet->height() != m_splitterTop)
        WriteInteger(QStringLiteral("SplitterTop"), m_panDataSheet->height());
    TfwModuleStoreForm::SaveUserData();
}

void TfwModuleQueryBrowse::UpdateCaption()
{
    setWindowTitle(ModuleCaption());
}

// Without an open result, commands 1 and 4 do nothing, and they still do not reach the base class.
// Only codes not listed here go on to it.
void TfwModuleQueryBrowse::ExecuteCommand(int code)
{
    dataset::DataSet *ds = m_gridSource->dataSet();
    const bool open = ds && ds->Active();
    switch (code) {
    case 1:
        // Posting applies only to a record being edited or inserted; otherwise the command has no
        // effect.
        if (open && IsInEditState(ds)) {
            Grid()->CloseEditor();
            ds->Post();
        }
        return;
    case 4:
        if (open) {
            TfwHourglass wait;
            ds->Refresh();
        }
        return;
    case 7:
    case 8:
    case 9:
    case 10:
        MoveByCommand(ds, code);
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

// The focused grid comes first, even one other than the result grid. With the focus in the result
// grid's cell editor the cast fails and gridHasFocus finds the grid instead; with the focus in the
// filter sheet nothing is searched.
void TfwModuleQueryBrowse::Find()
{
    auto *grid = dynamic_cast<TfwCustomDBGrid *>(QApplication::focusWidget());
    if (!grid && gridHasFocus())
        grid = Grid();
    if (!grid || !grid->DataSource() || !grid->DataSet())
        return;
    if (!m_search)
        m_search = new TfwDBSearch(this);
    // The search object is kept between calls, so it is pointed at the current dataset each time.
    m_search->SetDataSet(grid->DataSet());
    m_search->Execute();
}

bool TfwModuleQueryBrowse::CanClose()
{
    return AskSavePending();
}

void TfwModuleQueryBrowse::showEvent(QShowEvent *event)
{
    TfwModuleStoreForm::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // must not reload the view over the user's input.
    if (m_viewRead || event->spontaneous())
        return;
    // Set before reading, so another show event during the load, while a message is open for
    // instance, does not start a second one.
    m_viewRead = true;
    guarded([this] { ReadView(); });
    // Guarded on its own, so the filter page is set up even when reading the view failed.
    guarded([this] { ShowFilterPage(); });
}

bool TfwModuleQueryBrowse::gridHasFocus() const
{
    // The grid's in-place editor is part of it.
    QWidget *focused = QApplication::focusWidget();
    TfwDBGrid *grid = Grid();
    // isAncestorOf is false for the widget itself, hence the separate comparison.
    return grid && focused && (focused == grid || grid->isAncestorOf(focused));
}

// Returns true when the key was used up. In the grid Escape is left alone here, since there it
// means going back to the filters.
bool TfwModuleQueryBrowse::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape && !gridHasFocus()) {
        // Closing waits until the key event is finished, because the widget that received it
        // belongs to this window.
        RunAfterEvent(this, [this] { CloseModule(); });
        return true;
    }
    return false;
}

void TfwModuleQueryBrowse::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out, so it does not count as a modifier. This path gets only the
    // keys a focused child did not accept.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    TfwModuleStoreForm::keyPressEvent(event);
}

bool TfwModuleQueryBrowse::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (watched == m_sheet && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Taken before the sheet sees it, so Escape closes the window from any node of the sheet.
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier && FormKeyDown(ke->key()))
            return true;
    }
    if (grid && watched == grid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Keeps only Shift, Ctrl and Alt, so other flags such as the keypad's do not spoil the
        // comparisons below.
        const auto mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (ke->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            // The grid never receives this Escape. Going back unbinds the result, so pending edits
            // are asked about on the way.
            guarded([this] { ShowFilterPage(); });
            return true;
        }
        if (ke->key() == Qt::Key_B && mods == Qt::ControlModifier) {
            guarded([this] { Find(); });
            return true;
        }
    }
    // Returning true keeps the grid's own double-click handling from running after GridDblClick.
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { GridDblClick(); });
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

} // namespace talvo
