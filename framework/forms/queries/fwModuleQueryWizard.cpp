/*
 * Runs a query in steps on one window: a sheet collects filters and options, a read-only grid
 * shows the rows to tick, and a last sheet takes options before the ticked rows are processed.
 * m_page holds the current step and decides what the next and prior buttons do. m_designMaker
 * holds the design that views load and save, while m_runMaker holds the query whose rows are
 * shown. Ticks are bookmark texts in m_selection and m_selectionTotal is their sum, so both belong
 * to one opened result and are rebuilt when it is reopened. The view is read on the first show,
 * and user values are saved only after that.
 */
#include "framework/forms/queries/fwModuleQueryWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDBSear.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/queries/fwModuleQueryDesign.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

namespace {

constexpr TColor kWizardFixedColor = TColor(0xE9E9E9);
constexpr TColor kWizardCurrentRow = TColor(0xC4FFFF);

QColor wizardBgr(unsigned bgr)
{
    // The number holds blue in its high byte and red in its low one, the reverse of QColor's
    // argument order: 0x0000FF gives QColor(255, 0, 0), red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void paintWizardPanel(QWidget *w, unsigned bgr)
{
    // Without this flag a plain widget does not paint its Window colour, and the palette change
    // below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, wizardBgr(bgr));
    w->setPalette(p);
}

TfwDataSheet *makeWizardSheet(QWidget *parent, const QString &name)
{
    auto *sheet = new TfwDataSheet(parent);
    sheet->setObjectName(name);
    sheet->SetFixedColor(wizardBgr(0xE9E9E9));
    QFont captionFont = sheet->font();
    sheet->SetFixedFont(captionFont);
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->SetCaptionWidth(200);
    // The options are added to those the sheet already has, so its defaults stay on.
    sheet->SetSheetOptions(sheet->SheetOptions() | soSeparator | soTreeLines | soButtons | soIndentTop);
    return sheet;
}

} // namespace

TfwModuleQueryWizard::TfwModuleQueryWizard(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_runMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_designMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_options(std::make_unique<TfwInputFields>())
    , m_finishOptions(std::make_unique<TfwInputFields>())
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
    , m_gridSource(new dataset::DataSource(this))
{
    m_runMaker->SetInheritFieldProperties(true);
    // The selection marks rows of the run query, so it is made from that query and only after the
    // maker exists.
    m_selection = std::make_unique<TfwBookmarkList>(m_runMaker->GetQuery());
    // The form's own Esc handling is switched off because Esc depends on the focus here: on the
    // grid it goes back a page, elsewhere FormKeyDown closes the window.
    CloseOnEscape = false;
    if (BottomBar())
        BottomBar()->hide();

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panDesign = new QWidget(ClientArea());
    panDesign->setObjectName(QStringLiteral("panDesign"));
    layout->addWidget(panDesign, 1);
    auto *designLayout = new QVBoxLayout(panDesign);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);

    // The pages are added in the order filters, grid, finish. The Show...Page methods select them
    // by the indexes 0, 1 and 2, so a page inserted between them shifts those numbers.
    m_notebook = new QStackedWidget(panDesign);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    designLayout->addWidget(m_notebook, 1);

    auto *panDataSheet = new QWidget(m_notebook);
    panDataSheet->setObjectName(QStringLiteral("panDataSheet"));
    paintWizardPanel(panDataSheet, 0xE9E9E9);
    auto *filtersLayout = new QVBoxLayout(panDataSheet);
    filtersLayout->setContentsMargins(0, 0, 0, 0);
    m_filterSheet = makeWizardSheet(panDataSheet, QStringLiteral("DataSheet"));
    filtersLayout->addWidget(m_filterSheet);
    m_notebook->addWidget(panDataSheet);

    auto *panGrid = new QWidget(m_notebook);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    auto *gridLayout = new QVBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(panGrid);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_gridSource);
    // These callbacks capture this window, which is why the destructor takes them off again.
    m_gridPanel->OnBeforePrint = [this] { BeforePrintGrid(); };
    m_gridPanel->OnPrintFilter = [this](dataset::DataSet &ds) { return PrintRowFilter(ds); };
    gridLayout->addWidget(m_gridPanel);
    m_notebook->addWidget(panGrid);

    auto *panOptions = new QWidget(m_notebook);
    panOptions->setObjectName(QStringLiteral("panDataSheetOptions"));
    auto *optionsLayout = new QVBoxLayout(panOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_finishSheet = makeWizardSheet(panOptions, QStringLiteral("DataSheetOptions"));
    optionsLayout->addWidget(m_finishSheet);
    m_notebook->addWidget(panOptions);

    // The bottom bar.
    auto *panel1 = new QWidget(panDesign);
    panel1->setObjectName(QStringLiteral("Panel1"));
    paintWizardPanel(panel1, 0xDDDDDD);
    panel1->setFixedHeight(38);
    auto *barLayout = new QVBoxLayout(panel1);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    m_topLine = new TfwShape(panel1);
    m_topLine->setObjectName(QStringLiteral("Shape1"));
    m_topLine->setFixedHeight(1);
    paintWizardPanel(m_topLine, 0xC0C0C0);
    barLayout->addWidget(m_topLine);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 0, 0, 0);
    barLayout->addLayout(buttons, 1);
    auto button = [panel1](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, panel1);
        b->setObjectName(name);
        // Keeps Enter from pressing whichever button Qt would pick as the default; Enter on the
        // sheets is handled by enterClicksNext instead.
        b->setAutoDefault(false);
        return b;
    };
    m_btnUser = button(QStringLiteral("btnUser"), QString());
    // Hidden until SetUserButton supplies a handler; applyControls then shows it or not according
    // to the page.
    m_btnUser->hide();
    m_btnUser->setEnabled(false);
    m_btnView = button(QStringLiteral("btnView"), QStringLiteral("Vista"));
    m_chkAll = new QCheckBox(QStringLiteral("&Todo"), panel1);
    m_chkAll->setObjectName(QStringLiteral("chkAll"));
    m_chkAll->hide();
    m_btnDetalle = button(QStringLiteral("btnDetalle"), QStringLiteral("Detalle..."));
    m_panTotales = new QWidget(panel1);
    m_panTotales->setObjectName(QStringLiteral("panTotales"));
    auto *totals = new QHBoxLayout(m_panTotales);
    totals->setContentsMargins(8, 0, 8, 0);
    auto *label1 = new QLabel(QStringLiteral("TOTAL:"), m_panTotales);
    label1->setObjectName(QStringLiteral("Label1"));
    m_lblTotal = new QLabel(QStringLiteral("0.00"), m_panTotales);
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblTotal->setMinimumWidth(90);
    totals->addWidget(label1);
    totals->addWidget(m_lblTotal);
    m_panTotales->hide();
    m_btnPrior = button(QStringLiteral("btnPrior"), QStringLiteral("< Anterior"));
    m_btnNext = button(QStringLiteral("btnNext"), QStringLiteral("Siguiente >"));
    m_btnFinish = button(QStringLiteral("btnFinish"), QStringLiteral("Finalizar"));
    buttons->addWidget(m_btnUser);
    buttons->addWidget(m_btnView);
    buttons->addWidget(m_chkAll);
    buttons->addWidget(m_btnDetalle);
    buttons->addWidget(m_panTotales);
    buttons->addStretch(1);
    buttons->addWidget(m_btnPrior);
    buttons->addWidget(m_btnNext);
    buttons->addWidget(m_btnFinish);
    if (!embedded)
        TSizeGripPanel::AddToBar(panel1, buttons)->setObjectName(QStringLiteral("SizeGrip"));
    designLayout->addWidget(panel1);

    connect(m_btnNext, &QPushButton::clicked, this, [this] { guarded([this] { btnNextClick(); }); });
    connect(m_btnFinish, &QPushButton::clicked, this, [this] { guarded([this] { btnFinishClick(); }); });
    connect(m_btnPrior, &QPushButton::clicked, this, [this] { guarded([this] { btnPriorClick(); }); });
    connect(m_btnDetalle, &QPushButton::clicked, this, [this] { guarded([this] { btnDetalleClick(); }); });
    connect(m_chkAll, &QCheckBox::clicked, this, [this] { guarded([this] { chkAllClick(); }); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { btnViewClick(); });
    // The menu gets its actions as callbacks, and the design right is looked up once, when the
    // menu is made. DesignQuery checks the right again for itself.
    TfwViewMenuCommands commands;
    commands.Design = [this] { DesignQuery(); };
    commands.NewView = [this] { NewView(); };
    commands.SaveViewAs = [this] { SaveViewAs(); };
    commands.DeleteView = [this] { DeleteView(); };
    commands.Import = [this] { ImportView(); };
    commands.Export = [this] { ExportView(); };
    commands.Properties = [this] { ShowProperties(); };
    m_viewsMenu = CreateViewsMenu(
        this, HasDesignRight(), commands, [this](const std::function<void()> &command) { guarded(command); });
    m_viewsMenu->setObjectName(QStringLiteral("ViewsMenu"));
    // The handler is looked up at the click, not at connection time, so SetUserButton can replace
    // it at any moment.
    connect(m_btnUser, &QPushButton::clicked, this, [this] {
        if (m_userHandler)
            guarded(m_userHandler);
    });

    // Enter on either sheet goes on, as "Siguiente >" does.
    auto enterClicksNext = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == QLatin1Char('\r')) {
            // The key is blanked so the sheet does not act on the Enter as well, even when the
            // button is disabled and nothing is clicked.
            key = QChar();
            if (m_btnNext->isEnabled())
                m_btnNext->click();
        }
    };
    m_filterSheet->OnKeyPress = enterClicksNext;
    m_finishSheet->OnKeyPress = enterClicksNext;
    // The filter lets Esc reach FormKeyDown before the sheet can use the key itself.
    m_filterSheet->installEventFilter(this);
    m_finishSheet->installEventFilter(this);

    TfwDBGrid *grid = Grid();
    grid->setObjectName(QStringLiteral("gridQuery"));
    grid->SetReadOnly(true);
    // Adds the grid lines and removes both editing options while keeping the other options: rows
    // are ticked and opened here, not edited.
    grid->SetOptions((grid->Options() | dgColLines | dgRowLines) & ~(dgEditing | dgAlwaysShowEditor));
    grid->SetFixedColor(kWizardFixedColor);
    grid->SetColor(colors::clWhite);
    grid->CurrentRowColor = kWizardCurrentRow;
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    // With default drawing off, OnDrawColumnCell must paint every cell. Data columns go to
    // DrawCellText, and only the check column is painted by hand.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell
        = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState state) {
              if (column != m_checkColumn) {
                  g.DrawCellText(p, r, column);
                  return;
              }
              // The row being painted is the data set's read position, not its current row.
              bool ticked = false;
              if (dataset::DataSet *ds = g.DataSet()) {
                  // A negative read position means no row is being read, and the current row is
                  // used. While row 3 is painted with row 0 current, readPosition is 3 and the
                  // tick shown is that of row 3.
                  const int row = ds->readPosition() >= 0 ? ds->readPosition() : ds->currentPosition();
                  const QString bm = ds->BookmarkAt(row).toText();
                  // A tick is stored nowhere in the data: a row counts as ticked when its bookmark
                  // text is found in m_selection.
                  ticked = !bm.isEmpty() && m_selection->Find(bm, nullptr);
              }
              p.fillRect(r, GridQColor((state & (gdSelected | gdFocused)) ? g.CurrentRowColor : column->Color()));
              drawCheckCell(p, r, ticked, false);
          };
    // The grid stays hidden until ShowResult binds a data set.
    grid->hide();
    grid->installEventFilter(this);
    // In a Qt scroll area the keys arrive at the grid and the mouse events at its viewport, so
    // eventFilter has to watch both.
    grid->viewport()->installEventFilter(this);
}

TfwModuleQueryWizard::~TfwModuleQueryWizard()
{
    // The grid is a child widget, destroyed by the QWidget base after this class's members are
    // gone. A late paint or layout change must not reach callbacks that use m_selection or the
    // store.
    if (m_gridPanel) {
        m_gridPanel->OnBeforePrint = nullptr;
        m_gridPanel->OnPrintFilter = nullptr;
        if (TfwDBGrid *grid = Grid()) {
            grid->OnDrawColumnCell = nullptr;
            grid->OnLayoutChanged = nullptr;
        }
    }
}

void TfwModuleQueryWizard::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    m_activeView = ReadString(QStringLiteral("ActiveModel"), QStringLiteral("Estandard"));
    // Set only here, so the grid settings made in the constructor do not overwrite the user's
    // stored layout. From now on each layout change is written at once.
    Grid()->OnLayoutChanged = [this] { WriteObjectText(QStringLiteral("Grid"), m_gridPanel->LayoutText()); };
}

TfwQueryViews *TfwModuleQueryWizard::Views()
{
    // Made on first use and then shared by loading, saving and the view commands, all of which
    // work on the same m_designMaker.
    if (!m_views)
        m_views = std::make_unique<TfwQueryViews>(
            StoreConnection(), ModuleId(), m_designMaker, TfwQueryViewStyle::Wizard());
    return m_views.get();
}

TfwDBGrid *TfwModuleQueryWizard::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

TfwFieldFilters *TfwModuleQueryWizard::GetPresetFilters()
{
    if (!m_presetFilters)
        m_presetFilters = std::make_unique<TfwFieldFilters>();
    return m_presetFilters.get();
}

void TfwModuleQueryWizard::SetUserButton(const QString &caption, std::function<void()> handler)
{
    m_userHandler = std::move(handler);
    // An empty handler takes the button away. The flag is kept because applyControls needs it each
    // time the page changes.
    m_userButtonSet = bool(m_userHandler);
    if (m_userButtonSet)
        m_btnUser->setText(caption);
    // The button shows only on the filters page.
    const bool show = m_userButtonSet && m_page == TfwWizardPage::Filters;
    m_btnUser->setVisible(show);
    m_btnUser->setEnabled(show);
}

// ---------------------------------------------------------------------------
// Pages

void TfwModuleQueryWizard::applyControls(TfwWizardPage page)
{
    // m_page is set before anything else because the navigation handlers and SetUserButton go by
    // it, not by the notebook's index.
    m_page = page;
    const TfwWizardControls c = WizardControls(page, HasFinishPage, ShowTotals, m_userButtonSet);
    m_btnNext->setEnabled(c.nextEnabled);
    m_btnPrior->setEnabled(c.priorEnabled);
    m_btnFinish->setEnabled(c.finishEnabled);
    m_btnUser->setVisible(c.userVisible);
    m_btnUser->setEnabled(c.userEnabled);
    m_btnView->setVisible(c.viewVisible);
    // The page allows the detail button, but a subclass or caller can still turn it off with
    // ShowDetailButton.
    m_btnDetalle->setVisible(c.detailVisible && ShowDetailButton);
    m_panTotales->setVisible(c.totalsVisible);
    m_chkAll->setVisible(c.checkAllVisible);
    m_topLine->setVisible(c.topLineVisible);
}

void TfwModuleQueryWizard::setCheckAllSilently(bool ticked)
{
    // blockSignals returns the former state, which is put back afterwards, so a block set by a
    // caller outlasts this call.
    const bool blocked = m_chkAll->blockSignals(true);
    m_chkAll->setChecked(ticked);
    m_chkAll->blockSignals(blocked);
}

void TfwModuleQueryWizard::ShowFiltersPage()
{
    setCheckAllSilently(false);
    applyControls(TfwWizardPage::Filters);
    m_notebook->setCurrentIndex(0);
    m_filterSheet->setFocus();
}

void TfwModuleQueryWizard::dropColumnsWithoutField()
{
    TfwDBGrid *grid = Grid();
    TDBGridColumns &cols = grid->Columns();
    // Goes backwards so that removing a column does not shift the ones still to be looked at.
    for (int i = cols.count() - 1; i >= 0; --i) {
        if (!grid->ColumnField(cols.item(i))) {
            // The check column has no field, so it is removed here too. Its pointer is cleared
            // first, as drawing and mouse handling compare columns with it.
            if (cols.item(i) == m_checkColumn)
                m_checkColumn = nullptr;
            cols.removeAt(i);
        }
    }
}

void TfwModuleQueryWizard::insertCheckColumn()
{
    TfwDBGrid *grid = Grid();
    TDBGridColumns &cols = grid->Columns();
    grid->MaterializeColumns();
    // Also removes the check column of an earlier visit, so showing the grid page again, for
    // instance after going back from the finish page, does not add a second one.
    dropColumnsWithoutField();
    m_checkColumn = cols.add();
    m_checkColumn->Title()->setCaption(QStringLiteral(" "));
    m_checkColumn->setReadOnly(true);
    m_checkColumn->setWidth(32);
    // A new column is added last and has to be moved to the front: with five data columns the
    // count is 6 and the call is move(5, 0).
    cols.move(cols.count() - 1, 0);
    grid->LayoutChanged();
}

void TfwModuleQueryWizard::ShowGridPage()
{
    // Ticks all rows each time the page is shown while SelectAllAfterRun is set. A caller that
    // wants other ticks, such as Refresh, has to set them after this call.
    if (SelectAllAfterRun) {
        setCheckAllSilently(true);
        SelectAll();
    }
    m_notebook->setCurrentIndex(1);
    applyControls(TfwWizardPage::Grid);
    insertCheckColumn();
    Grid()->setFocus();
}

void TfwModuleQueryWizard::ShowFinishPage()
{
    // Runs before the sheet is filled, so changes it makes to m_finishOptions appear in the nodes
    // built below.
    BeforeFinishPage();
    applyControls(TfwWizardPage::Finish);
    BuildOptionsSheet();
    m_notebook->setCurrentIndex(2);
    m_finishSheet->setFocus();
    // A finish sheet with fewer nodes keeps its first one current.
    m_finishSheet->TrySelectItem(2);
}

void TfwModuleQueryWizard::BuildOptionsSheet()
{
    m_finishSheet->Rebuild([this] { FillOptionNodes(m_finishSheet, *m_finishOptions); });
}

void TfwModuleQueryWizard::ShowResult(dataset::DataSet *ds)
{
    TfwDBGrid *grid = Grid();
    TDBGridColumns &cols = grid->Columns();
    // Columns are made from the fields only when the grid has none or a single one, which may be
    // just the check column. With two or more, the existing layout is kept. A check column found
    // here has no field and is dropped once the data set is bound.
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
    // m_runMaker returns its query each time, so a second run can bind the same object. Unbinding
    // first makes the next line a change from none to a data set, not a repeat of the same
    // pointer.
    m_gridSource->setDataSet(nullptr);
    m_gridSource->setDataSet(ds);
    // Has to follow the binding, as the columns are matched against the fields of the data set now
    // bound. Without a data set the columns stay as they are.
    if (ds)
        dropColumnsWithoutField();
    grid->LayoutChanged();
    if (ds && grid->ColumnCount() > 0)
        grid->SetSelectedIndex(0);
    // The total starts from zero with each result, so anything that ticks rows must run after
    // ShowResult.
    m_selectionTotal = Currency();
    ShowTotal();
    grid->setVisible(ds != nullptr);
    grid->CloseEditor();
}

// ---------------------------------------------------------------------------
// Sheet and view

void TfwModuleQueryWizard::ReadView()
{
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadView();
}

void TfwModuleQueryWizard::LoadView()
{
    if (m_activeView.isEmpty())
        return;
    // Without any stored view the design the subclass set up stays.
    const QString read = Views()->LoadView(m_activeView);
    if (!read.isEmpty() && read != m_activeView)
        SetActiveView(read);
    // The user's values are restored before the sheet is built, because the nodes are filled from
    // the options and filters as they are at that time.
    RestoreUserValues();
    RebuildSheet();
    // Set only when everything above succeeded; until then SaveUserValues does nothing and cannot
    // overwrite stored values with those of an unread sheet.
    m_viewLoaded = true;
    // A remembered node the sheet no longer has: the first stays current.
    m_filterSheet->TrySelectItem(m_currentNode);
}

void TfwModuleQueryWizard::SetActiveView(const QString &name)
{
    m_activeView = name;
    WriteString(QStringLiteral("ActiveModel"), name);
    // The rows shown came from the former view, so the result is unbound and the grid hidden until
    // the next run.
    ShowResult(nullptr);
    UpdateCaption();
}

void TfwModuleQueryWizard::ChangeView(const QString &name)
{
    // A blank name keeps the active view and just reads it again. Otherwise the name must be set
    // before ReadView, which loads whatever m_activeView says.
    if (!name.trimmed().isEmpty())
        SetActiveView(name);
    ReadView();
}

void TfwModuleQueryWizard::RestoreUserValues()
{
    // Reset first, so that the first node is selected when there is no user store or reading
    // fails.
    m_currentNode = 0;
    try {
        // A stored layout of one column counts as none.
        const QString layout = ReadObjectText(QStringLiteral("Grid"), QString());
        if (!layout.isEmpty())
            m_gridPanel->SetLayoutText(layout);
        if (UserStore())
            m_currentNode
                = Views()->RestoreUserValues(*UserStore(), m_activeView, m_options.get(), m_finishOptions.get());
    } catch (...) {
        // Values that no longer fit the view are left behind.
    }
    // Called even when restoring failed, so a subclass can rely on this step each time a view is
    // loaded.
    UserValuesRestored();
}

void TfwModuleQueryWizard::SaveUserValues()
{
    // Before a view was read the sheet holds nothing of the user's.
    if (!m_viewLoaded || !UserStore() || m_activeView.isEmpty())
        return;
    // The sheet's contents are moved into the options and filters first, since those objects, not
    // the sheet, are what gets stored.
    ReadSheet();
    m_currentNode = m_filterSheet->GetSelectedItem();
    Views()->SaveUserValues(*UserStore(), m_activeView, m_options.get(), m_finishOptions.get(), m_currentNode);
}

void TfwModuleQueryWizard::SaveView()
{
    if (!m_activeView.isEmpty())
        Views()->SaveView(m_activeView);
}

TfwViewCommands *TfwModuleQueryWizard::viewCommands()
{
    // Built once. The active view is passed as a function because its name changes while the
    // commands object lives on.
    if (!m_viewCommands) {
        m_viewCommands = std::make_unique<TfwViewCommands>(this, Views());
        TfwViewCommands &c = *m_viewCommands;
        c.NewViewCaption = QStringLiteral("Nuevo Vista");
        c.ActiveView = [this] { return m_activeView; };
        c.SaveUserValues = [this] { SaveUserValues(); };
        c.SetActiveView = [this](const QString &name) { SetActiveView(name); };
        c.SwitchView = [this](const QString &name) { ChangeView(name); };
        c.DesignQuery = [this] { DesignQuery(); };
        c.AfterDelete = [this] {
            // The last view gone: the active name and the design in memory stay.
            const QStringList remaining = Views()->ViewNames();
            if (!remaining.isEmpty())
                ChangeView(remaining.first());
            m_filterSheet->setFocus();
        };
    }
    return m_viewCommands.get();
}

void TfwModuleQueryWizard::NewView()
{
    viewCommands()->NewView();
}

void TfwModuleQueryWizard::SaveViewAs()
{
    viewCommands()->SaveViewAs();
}

void TfwModuleQueryWizard::DeleteView()
{
    viewCommands()->DeleteView();
}

void TfwModuleQueryWizard::DesignQuery()
{
    CheckDesignRight();
    TfwHourglass wait;
    TfwModuleQueryDesign dialog(m_designMaker, this);
    {
        // The hourglass covers the whole method, so the normal cursor is put back just while the
        // dialog waits for the user.
        TfwNormalCursorWhileAsking arrow;
        dialog.Execute();
    }
    if (dialog.ColumnsChanged) {
        // The old columns no longer match the design. The result is unbound and the grid emptied,
        // so the next ShowResult finds fewer than two columns and makes them from the fields.
        m_gridSource->setDataSet(nullptr);
        Grid()->Columns().clear();
        // clear() removed the check column with the others, so the pointer must not be kept.
        m_checkColumn = nullptr;
        Grid()->LayoutChanged();
    }
    if (dialog.FiltersChanged)
        RebuildSheet();
    // The design is stored whichever flags are set; a change of order needs nothing on the screen
    // and takes effect at the next run.
    SaveView();
}

void TfwModuleQueryWizard::ImportView()
{
    ImportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQueryWizard::ExportView()
{
    ExportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQueryWizard::btnViewClick()
{
    // Opens at the button's top right corner: the point (width, 0) of the button in screen
    // coordinates.
    m_viewsMenu->popup(m_btnView->mapToGlobal(QPoint(m_btnView->width(), 0)));
}

void TfwModuleQueryWizard::RebuildSheet()
{
    m_filterSheet->Rebuild([this] { BuildSheet(); });
}

void TfwModuleQueryWizard::BuildSheet()
{
    AddViewNode(m_filterSheet, m_activeView, m_viewsMenu, [this](const QString &name) {
        // Saved at once, while m_activeView still names the view being left; after ChangeView the
        // same values would be stored under the new view.
        guarded([this] { SaveUserValues(); });
        // The sheet is rebuilt: not from inside its own node's change.
        RunAfterEvent(this, [this, name] { guarded([this, name] { ChangeView(name); }); });
    });
    FillFilterNodesEx(m_filterSheet, m_designMaker->Sources(), m_designMaker->Filters(),
        &m_designMaker->CalculatedCols(), m_presetFilters.get());
    AddMoreFiltersNode(
        m_filterSheet, [this] { RunAfterEvent(this, [this] { guarded([this] { AddMoreFilters(); }); }); });
    // These are the options asked before the query. Those of the finish page live in
    // m_finishOptions and have a sheet of their own.
    FillOptionNodes(m_filterSheet, *m_options);
}

void TfwModuleQueryWizard::AddMoreFilters()
{
    ChooseMoreFilters(m_filterSheet, *m_designMaker, [this] {
        RebuildSheet();
        SaveView();
    });
}

void TfwModuleQueryWizard::ReadSheet()
{
    // Reads the first sheet only; Finish reads the finish sheet.
    ReadFilterNodes(m_filterSheet);
    ReadOptionNodes(m_filterSheet);
}

// ---------------------------------------------------------------------------
// Run and finish

void TfwModuleQueryWizard::Run()
{
    // The typed values must be read before BeforeQuery and BuildQuery, which would otherwise work
    // with the values of the previous run.
    ReadSheet();
    BeforeQuery();
    TfwHourglass wait;
    m_runMaker->Clear();
    // The bookmarks belong to the result being dropped and would not identify rows of the new one.
    m_selection->Clear();
    BuildQuery();
    // The order matters: ShowResult sets the total to zero, and ShowGridPage may tick all rows and
    // add them up again.
    ShowResult(m_runMaker->GetQuery());
    ShowGridPage();
}

void TfwModuleQueryWizard::RequireSelection()
{
    if (m_selection->Count() == 0) {
        ShowInformation(QStringLiteral("Ningun Registro Seleccionado"));
        // Callers go on to the finish step without testing a result, so they depend on Abort not
        // returning.
        Abort();
    }
}

QStringList TfwModuleQueryWizard::SelectedTexts(const QString &field) const
{
    QStringList texts;
    TfwQuery *q = m_runMaker->GetQuery();
    // A query that is not open gives an empty list, the same as having no ticked rows.
    if (!q || !q->Active())
        return texts;
    for (int i = 0; i < m_selection->Count(); ++i) {
        // Moves the query's current row. The texts come in the order of m_selection, and the query
        // is left on the last ticked row.
        q->GotoBookmark(dataset::Bookmark::fromText(m_selection->Items(i)));
        texts << q->FieldByName(field)->AsString();
    }
    return texts;
}

void TfwModuleQueryWizard::ReturnOrOpenCurrentRow(const QString &keyField, const QString &className)
{
    TfwQuery *q = m_runMaker->GetQuery();
    if (!q || !q->Active() || q->IsEmpty())
        return;
    const QVariant key = q->FieldByName(keyField)->Value();
    // Opened as a lookup, the window hands the key of the current row to its caller and closes.
    // Otherwise it stays open and the record is shown in a window of class className.
    if (Link()->Mode() == QLatin1String("LOOKUP")) {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(className, key);
}

QDate TfwModuleQueryWizard::FinishOptionDate(const QString &name) const
{
    const QVariant value = m_finishOptions->ValueOf(name);
    // The option may hold a date with time, a plain date or text. The time part is dropped, and
    // text is read as ISO: "2024-03-05" gives 5 March 2024, while text that is not a date gives an
    // invalid QDate that the caller has to check for.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString(), Qt::ISODate);
}

void TfwModuleQueryWizard::Finish()
{
    // Checked here as well as in btnNextClick, because Finish can be called without passing
    // through the finish page.
    RequireSelection();
    ReadOptionNodes(m_finishSheet);
    // Emptied first, so the collection holds only what the coming ProcessSelected reports.
    m_incidences->Clear();
    ProcessSelected();
}

void TfwModuleQueryWizard::ShowIncidences()
{
    // The window is an optional service; when none is registered the incidences stay in
    // m_incidences and nothing is shown.
    if (const auto window = Service(&TfwServices::incidencesWindow))
        window(*m_incidences, windowTitle());
}

QString TfwModuleQueryWizard::currentRowKey() const
{
    QStringList values;
    for (const auto &k : m_runMaker->KeyCols()) {
        // One key column without a field makes the whole key empty, since a partial key could
        // match several rows. Key values "A1" and "7" give the two texts joined by a tab. Having
        // no key columns gives an empty text too, which Refresh takes as no key.
        if (!k->Field())
            return QString();
        values << k->Field()->AsString();
    }
    return values.join(u'\t');
}

void TfwModuleQueryWizard::Refresh()
{
    TfwQuery *query = m_runMaker->GetQuery();
    if (!query->Active())
        return;
    TfwHourglass wait;
    // Reopening gives every row a new bookmark: the ticked rows are found
    // again by their key columns; without keys the ticks cannot follow them.
    QSet<QString> ticked;
    // Keeps the grid from following the cursor through the ticked rows and the reopening. Each
    // path out, also the one by exception, has to enable the controls again.
    query->DisableControls();
    try {
        for (int i = 0; i < m_selection->Count(); ++i) {
            const dataset::Bookmark b = dataset::Bookmark::fromText(m_selection->Items(i));
            // A bookmark that no longer points to a row is skipped, and that row's tick is lost.
            if (!query->BookmarkValid(b))
                continue;
            query->GotoBookmark(b);
            const QString key = currentRowKey();
            if (!key.isEmpty())
                ticked.insert(key);
        }
        // The keys above must be collected before this, as the old bookmarks mean nothing once the
        // query is closed.
        m_runMaker->Close();
        m_runMaker->Open();
    } catch (...) {
        query->EnableControls();
        throw;
    }
    query->EnableControls();
    ShowResult(query);
    ShowGridPage();
    // ShowGridPage may just have ticked every row, so the selection is emptied before the
    // remembered rows are ticked again.
    m_selection->Clear();
    Currency total;
    if (!ticked.isEmpty()) {
        query->DisableControls();
        try {
            // Rows are compared by key, so one that has left the result simply drops out. Of three
            // ticked rows with one gone, two are ticked again and the total is the sum of those
            // two, with their amounts as they are now.
            for (query->First(); !query->Eof(); query->Next()) {
                if (!ticked.contains(currentRowKey()))
                    continue;
                m_selection->setCurrentRowSelected(true);
                if (ShowTotals)
                    total += RowAmount();
            }
            query->First();
        } catch (...) {
            query->EnableControls();
            throw;
        }
        query->EnableControls();
    }
    // Assigned only here, because ShowResult and SelectAll have both changed m_selectionTotal in
    // the meantime.
    m_selectionTotal = total;
    ShowTotal();
    Grid()->viewport()->update();
}

void TfwModuleQueryWizard::btnNextClick()
{
    // The finish page has no case here: from there the user goes on with "Finalizar".
    if (m_page == TfwWizardPage::Filters) {
        Run();
    } else if (m_page == TfwWizardPage::Grid) {
        RequireSelection();
        ShowFinishPage();
    }
}

void TfwModuleQueryWizard::btnFinishClick()
{
    Finish();
}

void TfwModuleQueryWizard::btnPriorClick()
{
    if (m_page == TfwWizardPage::Finish)
        ShowGridPage();
    else if (m_page == TfwWizardPage::Grid)
        ShowFiltersPage();
}

// ---------------------------------------------------------------------------
// Selection and total

void TfwModuleQueryWizard::ToggleRow()
{
    dataset::DataSet *ds = m_gridSource->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    setCheckAllSilently(false);
    // Read before the tick changes, so an exception from RowAmount leaves selection and total in
    // step. Ticking rows of 10.00 and 5.50 gives 15.50, and unticking the second brings it back to
    // 10.00.
    const Currency amount = RowAmount();
    if (m_selection->CurrentRowSelected()) {
        m_selection->setCurrentRowSelected(false);
        m_selectionTotal -= amount;
    } else {
        m_selection->setCurrentRowSelected(true);
        m_selectionTotal += amount;
    }
    ShowTotal();
    // The data set did not change, so the grid has no reason of its own to repaint the tick.
    Grid()->viewport()->update();
}

void TfwModuleQueryWizard::SelectAll()
{
    TfwHourglass wait;
    m_selectionTotal = Currency();
    dataset::DataSet *ds = m_gridSource->dataSet();
    if (ds && ds->Active()) {
        ds->First();
        m_selection->Clear();
        // Ticking works on the current row, so the loop walks the whole result; with the controls
        // disabled the grid does not scroll along.
        ds->DisableControls();
        try {
            while (!ds->Eof()) {
                m_selection->setCurrentRowSelected(true);
                // Amounts are read only when totals are in use, which spares the call for each
                // row; otherwise the total stays zero.
                if (ShowTotals)
                    m_selectionTotal += RowAmount();
                ds->Next();
            }
        } catch (...) {
            ds->EnableControls();
            throw;
        }
        ds->EnableControls();
    }
    ShowTotal();
    Grid()->viewport()->update();
}

void TfwModuleQueryWizard::UnselectAll()
{
    TfwHourglass wait;
    if (dataset::DataSet *ds = m_gridSource->dataSet(); ds && ds->Active())
        ds->Last();
    m_selection->Clear();
    m_selectionTotal = Currency();
    ShowTotal();
    Grid()->viewport()->update();
}

void TfwModuleQueryWizard::chkAllClick()
{
    if (m_chkAll->isChecked())
        SelectAll();
    else
        UnselectAll();
}

void TfwModuleQueryWizard::ShowTotal()
{
    m_lblTotal->setText(SelectionTotalText(m_selectionTotal));
}

bool TfwModuleQueryWizard::PrintRowFilter(dataset::DataSet &ds)
{
    if (!PrintSelectedOnly)
        return true;
    // For printing the data set stands on the row to be printed, so its own bookmark is the one
    // looked up. A row without a bookmark is left out when only the selection is printed.
    const QString bm = ds.GetBookmark().toText();
    return !bm.isEmpty() && m_selection->Find(bm, nullptr);
}

void TfwModuleQueryWizard::drawCheckCell(QPainter &p, const QRect &r, bool ticked, bool)
{
    // The window's own picture holder, made on the first cell drawn.
    auto *images = findChild<TFrmETalvoImagenes *>(QString(), Qt::FindDirectChildrenOnly);
    if (!images)
        images = new TFrmETalvoImagenes(this);
    images->DrawCheck(p, r, ticked);
}

// ---------------------------------------------------------------------------
// Window operations

void TfwModuleQueryWizard::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The loaded widths are remembered so that SaveUserData can tell whether the user moved the
    // divider.
    m_sheetWidth = ReadInteger(QStringLiteral("DataSheetWidth"), 200);
    m_sheet2Width = ReadInteger(QStringLiteral("DataSheet2Width"), 200);
    m_filterSheet->SetCaptionWidth(m_sheetWidth);
    m_finishSheet->SetCaptionWidth(m_sheet2Width);
}

void TfwModuleQueryWizard::SaveUserData()
{
    // An error here is reported but does not stop the widths and the base class's data from being
    // saved.
    try {
        SaveUserValues();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
    // A value of -1 means there is no loaded width to compare with. With 200 loaded and 200 still
    // in use nothing is written; at 240 the new width is stored.
    if (m_sheetWidth != -1 && m_filterSheet->CaptionWidth() != m_sheetWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_filterSheet->CaptionWidth());
    if (m_sheet2Width != -1 && m_finishSheet->CaptionWidth() != m_sheet2Width)
        WriteInteger(QStringLiteral("DataSheet2Width"), m_finishSheet->CaptionWidth());
    TfwModuleStoreForm::SaveUserData();
}

void TfwModuleQueryWizard::UpdateCaption()
{
    setWindowTitle(ModuleCaption());
}

void TfwModuleQueryWizard::ExecuteCommand(int code)
{
    dataset::DataSet *ds = m_gridSource->dataSet();
    switch (code) {
    case 4:
        Refresh();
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

void TfwModuleQueryWizard::Find()
{
    // Searches the grid that has the focus, which need not be the result grid. Without a focused
    // grid that has data, the command does nothing.
    auto *grid = dynamic_cast<TfwCustomDBGrid *>(QApplication::focusWidget());
    if (!grid || !grid->DataSource() || !grid->DataSet())
        return;
    grid->CloseEditor();
    if (!m_search)
        m_search = new TfwDBSearch(this);
    m_search->SetDataSet(grid->DataSet());
    m_search->Execute();
}

void TfwModuleQueryWizard::showEvent(QShowEvent *event)
{
    TfwModuleStoreForm::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not reset the page.
    if (m_viewRead || event->spontaneous())
        return;
    // Set before reading, so another show event arriving meanwhile does not read the view a second
    // time.
    m_viewRead = true;
    guarded([this] { ReadView(); });
    ShowFiltersPage();
}

bool TfwModuleQueryWizard::FormKeyDown(int key)
{
    TfwDBGrid *grid = Grid();
    const bool onGrid = grid && QApplication::focusWidget() == grid;
    if (key == Qt::Key_Escape && !onGrid) {
        // Closing waits until the key event is over, because the widget that is still handling the
        // key belongs to this window.
        RunAfterEvent(this, [this] { CloseModule(); });
        return true;
    }
    if (key == Qt::Key_F5 && onGrid) {
        guarded([this] { Refresh(); });
        return true;
    }
    return false;
}

void TfwModuleQueryWizard::keyPressEvent(QKeyEvent *event)
{
    // Keys from the numeric pad carry KeypadModifier, which is ignored here so that they count as
    // unmodified.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && FormKeyDown(event->key())) {
        event->accept();
        return;
    }
    TfwModuleStoreForm::keyPressEvent(event);
}

bool TfwModuleQueryWizard::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    const bool sheet = watched == m_filterSheet || watched == m_finishSheet;
    if (sheet && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape && ke->modifiers() == Qt::NoModifier && FormKeyDown(ke->key()))
            return true;
    }
    if (grid && watched == grid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Only Shift, Ctrl and Alt count, so the keypad's Enter works like the main one.
        const auto mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::NoModifier) {
            switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                guarded([this] { ShowDetail(); });
                return true;
            case Qt::Key_Space:
                guarded([this] {
                    ToggleRow();
                    // Moves on to the next row after the toggle, so a run of rows can be ticked by
                    // pressing Space repeatedly.
                    if (dataset::DataSet *ds = m_gridSource->dataSet(); ds && ds->Active())
                        ds->Next();
                });
                return true;
            case Qt::Key_Escape:
                // Goes through the button, so Esc does nothing while the button is disabled for
                // the page.
                m_btnPrior->click();
                return true;
            case Qt::Key_F5:
                guarded([this] { Refresh(); });
                return true;
            default:
                break;
            }
        }
        if (ke->key() == Qt::Key_B && mods == Qt::ControlModifier) {
            guarded([this] { Find(); });
            return true;
        }
    }
    if (grid && watched == grid->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            guarded([this] { ShowDetail(); });
            return true;
        }
        // Acts on the release and does not return true, so the grid still gets the event and
        // finishes its own click handling.
        if (event->type() == QEvent::MouseButtonRelease && m_checkColumn) {
            const QModelIndex idx = grid->indexAt(static_cast<QMouseEvent *>(event)->pos());
            if (idx.isValid() && grid->ColumnAt(idx.column()) == m_checkColumn)
                guarded([this] { ToggleRow(); });
        }
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

} // namespace talvo
