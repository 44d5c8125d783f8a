/*
 * Runs a query window with two pages: a sheet where the user fills in filters and options, and a
 * grid with the rows found. Two query makers carry the data: the design maker holds the active
 * view, and the run maker is cleared and refilled for a search, so what a run adds stays out of
 * the view. Showing the window loads the view's design, then the user's values, then builds the
 * sheet; RunQuery reads the sheet back, runs and turns the page. The file also has the list from
 * which a stored view is picked and a helper that returns or opens the chosen row.
 */
#include "framework/forms/queries/fwModuleQuery.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDBSear.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/queries/fwModuleQueryDesign.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

namespace {

QColor queryGrey(int level)
{
    return QColor(level, level, level);
}

// Auto-default is off so that focus does not change the default button; ShowFilterPage and
// ShowResultPage set it with setDefault.
QPushButton *queryBarButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// Left leaves the switch by break, so it shares the final return with a value outside the three
// cases.
TColumnTitle::TAlignment queryTitleAlignment(dataset::Alignment a)
{
    switch (a) {
    case dataset::Alignment::Right:
        return TColumnTitle::taRightJustify;
    case dataset::Alignment::Center:
        return TColumnTitle::taCenter;
    case dataset::Alignment::Left:
        break;
    }
    return TColumnTitle::taLeftJustify;
}

// The grid's viewport and its cell editors count as the grid too, because the focus or the event
// may be theirs. A null grid or widget gives false.
bool isQueryGrid(const QWidget *w, const QWidget *grid)
{
    return grid && w && (w == grid || grid->isAncestorOf(w));
}

} // namespace

TfwModuleQuery::TfwModuleQuery(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_runMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_designMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_options(std::make_unique<TfwInputFields>())
{
    m_runMaker->SetInheritFieldProperties(true);
    // The window handles Esc itself.
    CloseOnEscape = false;

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *panDesign = new QWidget(ClientArea());
    panDesign->setObjectName(QStringLiteral("panDesign"));
    auto *designLayout = new QVBoxLayout(panDesign);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);
    layout->addWidget(panDesign, 1);

    auto *shape3 = new TfwShape(panDesign);
    shape3->setObjectName(QStringLiteral("Shape3"));
    shape3->setFrameShape(QFrame::HLine);
    designLayout->addWidget(shape3);
    m_notebook = new QStackedWidget(panDesign);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    designLayout->addWidget(m_notebook, 1);

    // Filter page.
    auto *pageDefault = new QWidget(m_notebook);
    pageDefault->setObjectName(QStringLiteral("Default"));
    auto *defaultLayout = new QVBoxLayout(pageDefault);
    defaultLayout->setContentsMargins(0, 0, 0, 0);
    m_panDataSheet = new QWidget(pageDefault);
    m_panDataSheet->setObjectName(QStringLiteral("panDataSheet"));
    defaultLayout->addWidget(m_panDataSheet, 1);
    auto *sheetLayout = new QVBoxLayout(m_panDataSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto *panGrid = new QWidget(m_panDataSheet);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    sheetLayout->addWidget(panGrid, 1);
    auto *gridLayout = new QVBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_frame = new TfwFrame(panGrid);
    m_frame->SetColor(queryGrey(0xE1));
    m_frame->SetFrameColor(queryGrey(0xE9));
    m_frame->SetFrameSizes({1, 0, 1, 0});
    gridLayout->addWidget(m_frame, 1);
    auto *frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 1, 1);
    m_sheet = new TfwDataSheet(m_frame);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(queryGrey(0xE9));
    m_sheet->SetCaptionWidth(200);
    // The bits are added with OR, so the options the sheet already has stay on.
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | 0x79);
    QFont fixed = m_sheet->FixedFont();
    m_sheet->SetFixedFont(fixed);
    // Enter in the sheet starts the search. The key comes by reference and is set to the null
    // character first, so the sheet does not get the '\r' back as typed input.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            guarded([this] { RunQuery(); });
        }
    };
    frameLayout->addWidget(m_sheet, 1);
    m_notebook->addWidget(pageDefault);

    // Result page.
    auto *pageResult = new QWidget(m_notebook);
    pageResult->setObjectName(QStringLiteral("Result"));
    auto *resultLayout = new QVBoxLayout(pageResult);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel1 = new QWidget(pageResult);
    panel1->setObjectName(QStringLiteral("Panel1"));
    resultLayout->addWidget(panel1, 1);
    auto *panelLayout = new QVBoxLayout(panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_source = new dataset::DataSource(this);
    m_gridPanel = new TfwGridPanel(panel1);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->SetColor(queryGrey(0xE9));
    m_gridPanel->SetFrameColor(queryGrey(0xDD));
    m_gridPanel->SetInnerEdges(0x0F);
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_source);
    m_gridPanel->OnShowColumns = [this] { guarded([this] { ChooseColumns(); }); };
    panelLayout->addWidget(m_gridPanel, 1);
    m_notebook->addWidget(pageResult);

    TfwDBGrid *grid = m_gridPanel->Grid();
    grid->setObjectName(QStringLiteral("gridQuery"));
    grid->SetReadOnly(true);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->SetFixedColor(TColor(0xE9E9E9));
    grid->SetColor(colors::clWhite);
    // Keeps the grid's other options, adds the column and row lines and takes out the permanent
    // editor, since the grid is read-only and a row is chosen, not edited.
    grid->SetOptions((grid->Options() | dgColLines | dgRowLines) & ~dgAlwaysShowEditor);
    grid->CurrentRowColor = TColor(0xC4FFFF);
    // Starts without columns: ShowResult makes them from the query's fields while there are fewer
    // than two.
    grid->Columns().clear();
    grid->hide();
    // Keys arrive at the grid and mouse events at its viewport, so both are watched. The window
    // also filters the whole application, so an event that eventFilter lets pass can come to it a
    // second time; a handled one must return true.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->OnLayoutChanged = [this] { storeGridLayout(); };

    // Bottom bar.
    auto *panel2 = new QFrame(ClientArea());
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bar = new QHBoxLayout(panel2);
    bar->setContentsMargins(4, 4, 0, 4);
    m_shape1 = new TfwShape(ClientArea());
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    static_cast<QFrame *>(m_shape1)->setFrameShape(QFrame::HLine);
    layout->addWidget(m_shape1);
    m_btnView = queryBarButton(panel2, QStringLiteral("btnView"), QStringLiteral("Vista"));
    m_btnUser = queryBarButton(panel2, QStringLiteral("btnUser"), QStringLiteral(" "));
    m_btnHelp = queryBarButton(panel2, QStringLiteral("btnHelp"), QStringLiteral("?"));
    m_btnFiltros = queryBarButton(panel2, QStringLiteral("btnFiltros"), QStringLiteral("< &Atras"));
    m_btnFiltros->setToolTip(QStringLiteral("Para volver atrás pulsar la tecla ESC"));
    m_btnExecute = queryBarButton(panel2, QStringLiteral("btnExecute"), QStringLiteral("&Buscar >"));
    m_btnSelect = queryBarButton(panel2, QStringLiteral("btnSelect"), QStringLiteral("Selecciona"));
    bar->addWidget(m_btnView);
    bar->addWidget(m_btnUser);
    bar->addWidget(m_btnHelp);
    bar->addStretch(1);
    bar->addWidget(m_btnFiltros);
    bar->addWidget(m_btnExecute);
    bar->addWidget(m_btnSelect);
    TSizeGripPanel::AddToBar(panel2, bar);
    layout->addWidget(panel2);

    connect(m_btnExecute, &QPushButton::clicked, this, [this] { guarded([this] { RunQuery(); }); });
    connect(m_btnUser, &QPushButton::clicked, this, [this] { guarded([this] { btnUserClick(); }); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { guarded([this] { btnHelpClick(); }); });
    connect(m_btnSelect, &QPushButton::clicked, this, [this] { guarded([this] { RowChosen(); }); });
    connect(m_btnFiltros, &QPushButton::clicked, this, [this] { guarded([this] { ShowFilterPage(); }); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { guarded([this] { btnViewClick(); }); });

    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

// The grid is a child widget and is destroyed by the QWidget base after this class's members are
// gone. Without the reset, a late layout change would call storeGridLayout on destroyed members.
TfwModuleQuery::~TfwModuleQuery()
{
    if (m_gridPanel && m_gridPanel->Grid())
        m_gridPanel->Grid()->OnLayoutChanged = nullptr;
}

void TfwModuleQuery::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    // The window's own bar holds its buttons and grip.
    BottomBar()->hide();
    buildViewMenu();
}

// The menu has two users: btnViewClick pops it up and BuildSheet hands it to the view's node. The
// last argument gives the menu a way to run its commands through guarded.
void TfwModuleQuery::buildViewMenu()
{
    TfwViewMenuCommands commands;
    commands.Design = [this] { DesignQuery(); };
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

// Until the first call there are no preset filters and BuildSheet passes null. Filters added after
// the sheet was built need a RebuildSheet to appear.
TfwFieldFilters *TfwModuleQuery::GetPresetFilters()
{
    if (!m_presetFilters)
        m_presetFilters = std::make_unique<TfwFieldFilters>();
    return m_presetFilters.get();
}

// Creates the view store and the view commands together on the first call, with the connection and
// module id of that moment. m_commands is null before that, so code that uses it must call Views()
// first. The callbacks let the commands act on the window without knowing its class.
TfwQueryViews *TfwModuleQuery::Views()
{
    if (!m_views) {
        m_views
            = std::make_unique<TfwQueryViews>(StoreConnection(), ModuleId(), m_designMaker, TfwQueryViewStyle::Query());
        m_commands = std::make_unique<TfwViewCommands>(this, m_views.get());
        m_commands->ActiveView = [this] { return m_activeView; };
        m_commands->SaveUserValues = [this] { SaveUserView(); };
        m_commands->SetActiveView = [this](const QString &name) { SetActiveView(name); };
        m_commands->SwitchView = [this](const QString &name) { SwitchView(name); };
        m_commands->DesignQuery = [this] { DesignQuery(); };
        // The deleted view can't stay active, so the window moves to the first view name. This
        // callback saves no user values, unlike a switch made from the view node.
        m_commands->AfterDelete = [this] {
            SwitchView(FirstViewName());
            m_sheet->setFocus();
        };
    }
    return m_views.get();
}

TfwCustomDBGrid *TfwModuleQuery::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

// Page 0 is the filter page and page 1 the result, in the order the constructor adds them to the
// notebook.
bool TfwModuleQuery::ResultPageShown() const
{
    return m_notebook->currentIndex() == 1;
}

QString TfwModuleQuery::FilterHelpText()
{
    const QString nl = QStringLiteral("\r\n");
    // Builds one example line: "100" with "Número 100." becomes " 100  :\tNúmero 100.\r\n". The
    // tab lines up the explanations.
    auto line = [&nl](const QString &example, const QString &text) -> QString {
        return u' ' + example + QStringLiteral("  :\t") + text + nl;
    };
    return QStringLiteral("Rellene las casillas de filtro con los datos que desea buscar. También puede usar algunos "
                          "símbolos especiales o expresiones. A continuación se detallan los distintos formatos que "
                          "se suelen utilizar:")
        + nl + nl
        + line(QStringLiteral("*casa"),
            QStringLiteral("Textos que contengan en cualquier parte de la frase la palabra \"casa\". "))
        + line(QStringLiteral("100"), QStringLiteral("Número 100."))
        + line(QStringLiteral("1..100"), QStringLiteral("Número del número 1 al 100 ambos inclusive."))
        + line(QStringLiteral("..100"), QStringLiteral("Número hasta el 100."))
        + line(QStringLiteral("100.."), QStringLiteral("Número desde el 100."))
        + line(QStringLiteral("<>Facturado"), QStringLiteral("Albaranes no Facturados"))
        + line(QStringLiteral("<1000"), QStringLiteral("Numeros menores de 1000"))
        + line(QStringLiteral(">1000"), QStringLiteral("Numeros mayores de 1000")) + nl + nl
        + QStringLiteral("También puede combinar los distintos formatos:") + nl + nl
        + line(QStringLiteral("*hotel*|*posada*"),
            QStringLiteral("Textos que contengan en cualquier parte la palabra \"hotel\" o \"posada\""))
        + line(QStringLiteral("..100|..200"),
            QStringLiteral("Incluye los registros que cuyo número sea menor o igual a 100 o  menor o igual a 200"))
        + line(QStringLiteral("<1000&&>5000"), QStringLiteral("Números mayores que 1000 y Superiores a 5000."))
        + line(QStringLiteral("Editado|Facturado"), QStringLiteral("Albaranes Editados o Facturados."))
        + QStringLiteral(" ...") + nl;
}

// ---- user data

void TfwModuleQuery::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // Sets the field directly: SetActiveView would write the name just read back to the store.
    m_activeView = ReadString(QStringLiteral("ActiveModel"), QStringLiteral("Estandard"));
    // Without a stored value the sheet's present width is taken, 200 from the constructor.
    // SaveUserData compares with this number and writes only a changed width.
    m_storedCaptionWidth = ReadInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_storedCaptionWidth);
    m_storedSheetHeight = ReadInteger(QStringLiteral("SplitterTop"), -1);
    if (m_storedSheetHeight > 0)
        m_panDataSheet->setMinimumHeight(m_storedSheetHeight);
}

void TfwModuleQuery::SaveUserData()
{
    // SaveUserView comes first and checks by itself whether a view was loaded, so closing a window
    // whose view was never read stores no empty values.
    guarded([this] { SaveUserView(); });
    if (m_sheet->CaptionWidth() != m_storedCaptionWidth)
        WriteInteger(QStringLiteral("DataSheetWidth"), m_sheet->CaptionWidth());
    if (m_storedSheetHeight > 0 && m_panDataSheet->height() != m_storedSheetHeight)
        WriteInteger(QStringLiteral("SplitterTop"), m_panDataSheet->height());
    TfwModuleStoreForm::SaveUserData();
}

void TfwModuleQuery::UpdateCaption()
{
    TfwModuleStoreForm::UpdateCaption();
}

void TfwModuleQuery::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    {
        // The block ends the life of the status text as soon as the view is read. ShowFilterPage
        // follows the load because it puts the focus on the sheet built there.
        TfwStatusText status(QStringLiteral("Leyendo Datos..."));
        LoadQueryView();
    }
    ShowFilterPage();
}

// ---- views

void TfwModuleQuery::LoadQueryView()
{
    if (m_activeView.isEmpty())
        return;
    try {
        // LoadView answers with the name of the view it loaded, which may differ from the one
        // asked for. The active name must follow before the next step, because RestoreUserView
        // looks up the layout and the values by m_activeView.
        const QString loaded = Views()->LoadView(m_activeView);
        if (!loaded.isEmpty() && loaded != m_activeView)
            SetActiveView(loaded);
        // The order matters: the user's values are restored into the design maker and the options
        // first, then the sheet is built from them, and only then is there a node to select.
        m_currentNode = RestoreUserView();
        RebuildSheet();
        // Set after the sheet is complete. If the first load fails it stays false, and
        // SaveUserView will not overwrite stored values with those of an unfinished sheet.
        m_viewLoaded = true;
        m_sheet->TrySelectItem(m_currentNode);
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// Restores the grid layout and the values this user keeps for the active view, and returns the
// node that was current. The design must already be loaded.
int TfwModuleQuery::RestoreUserView()
{
    m_gridPanel->ApplyStoredLayout(ReadObjectText(Views()->GridValueName(m_activeView), QString()));
    // A layout with exactly one column goes to ApplyDefaultColumns. One with no columns is left
    // alone, since ShowResult will make them from the fields.
    if (Grid()->Columns().count() == 1)
        ApplyDefaultColumns(QString(), Grid());
    // Without a user store there are no values to restore, and node 0 becomes current.
    if (!UserStore())
        return 0;
    return Views()->RestoreUserValues(*UserStore(), m_activeView, m_options.get(), nullptr);
}

void TfwModuleQuery::RebuildSheet()
{
    m_sheet->Rebuild([this] { BuildSheet(); });
}

// Adds the nodes in a fixed order: view, filters, more filters, options. The filter nodes are
// built on the design maker, so typed values belong to the view's filters and reach the run maker
// when RunDesign copies them.
void TfwModuleQuery::BuildSheet()
{
    AddViewNode(m_sheet, m_activeView, m_viewMenu, [this](const QString &name) {
        // The sheet is rebuilt by the switch: not from inside its own node's event.
        RunAfterEvent(this, [this, name] {
            guarded([&] {
                // Must come before the switch, which changes m_activeView: saved afterwards, the
                // old view's values would land under the new view's name.
                SaveUserView();
                SwitchView(name);
            });
        });
    });
    FillFilterNodesEx(m_sheet, m_designMaker->Sources(), m_designMaker->Filters(), &m_designMaker->CalculatedCols(),
        m_presetFilters.get());
    AddMoreFiltersNode(m_sheet, [this] { guarded([this] { ChooseFilters(); }); });
    FillOptionNodes(m_sheet, *m_options);
}

// Changes and stores the name but loads nothing; SwitchView does both. The result is taken off the
// grid because it belongs to the view being left.
void TfwModuleQuery::SetActiveView(const QString &name)
{
    m_activeView = name;
    WriteString(QStringLiteral("ActiveModel"), name);
    ShowResult(nullptr);
    UpdateCaption();
}

// A blank name reloads the active view: "  " trims to empty, so m_activeView is used. User values
// are not saved here; a caller who wants to keep them calls SaveUserView first.
void TfwModuleQuery::SwitchView(const QString &name)
{
    SetActiveView(name.trimmed().isEmpty() ? m_activeView : name);
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    LoadQueryView();
}

// Stores the view's design; the user's own values for it go through SaveUserView.
void TfwModuleQuery::SaveView()
{
    if (!m_activeView.isEmpty())
        Views()->SaveView(m_activeView);
}

void TfwModuleQuery::SaveUserView()
{
    // Before a view was read the sheet holds nothing of the user's.
    if (!m_viewLoaded || m_activeView.isEmpty() || !UserStore())
        return;
    TfwHourglass hourglass;
    // The nodes are read first because the values are saved from the filters and m_options, not
    // from the sheet.
    ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
    // An empty sheet has no selection to ask for, so 0 is stored. LoadQueryView selects this node
    // again next time.
    m_currentNode = m_sheet->ItemCount() > 0 ? m_sheet->GetSelectedItem() : 0;
    Views()->SaveUserValues(*UserStore(), m_activeView, m_options.get(), nullptr, m_currentNode);
}

QString TfwModuleQuery::FirstViewName()
{
    return Views()->FirstViewName();
}

// ---- pages and results

void TfwModuleQuery::RunDesign(TfwDataComponent *keyOf, const std::function<void(TfwQueryMaker &run)> &conditions)
{
    TfwQueryMaker *run = RunMaker();
    TfwQueryMaker *design = DesignMaker();
    // The run maker is closed before its parts change. This method only adds, so the caller clears
    // the maker first, as RunQuery does; otherwise a second search would add the same sources
    // again.
    run->Close();
    for (const auto &s : design->Sources())
        run->Sources().Add(s->DataComponent, s->Alias);
    // The filters are copies, so conditions the callback adds or changes hold for this run and
    // don't end up in the saved view.
    run->Filters().AddCopiesOf(design->Filters());
    run->Cols().AddFieldsOf(design->Cols());
    run->Order().AddCopiesOf(design->Order());
    // Called when sources, filters, columns and order are in place but the statement is not yet
    // prepared, the last point at which a condition can still take part.
    if (conditions)
        conditions(*run);
    // These key columns are what PickRowOrOpenCard later reads to identify the chosen row.
    run->KeyCols().AssignKeyFields(keyOf);
    run->Prepare();
    run->Open();
}

// Takes what the sheet shows into the filters and options, then empties the run maker and lets
// BuildQuery fill it. The sheet must be read first, or the search would run with the values of the
// previous reading.
void TfwModuleQuery::RunQuery()
{
    ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
    TfwHourglass hourglass;
    m_runMaker->Clear();
    BuildQuery();
    // Comes before the page is turned: it makes the grid visible, and ShowResultPage then gives it
    // the focus.
    ShowResult(m_runMaker->QueryData());
    ShowResultPage();
}

// Connects the grid to a result, or empties and hides it when given null. A query that isn't open
// counts as null, so callers may pass one without checking.
void TfwModuleQuery::ShowResult(dataset::DataSet *query)
{
    TfwCustomDBGrid *grid = Grid();
    if (query && !query->Active())
        query = nullptr;
    // Fewer than two columns means there is no real layout, so the grid gets one column per field.
    // A stored layout with two or more is kept, and fields it lacks are not added.
    if (query && grid->Columns().count() < 2) {
        grid->Columns().clear();
        for (dataset::Field *f : query->Fields()) {
            TColumn *column = grid->Columns().add();
            column->setFieldName(f->FieldName());
            column->Title()->setAlignment(queryTitleAlignment(f->Alignment()));
        }
    }
    // Detached first, so that the same data set, reopened with other rows or fields, is attached
    // anew.
    m_source->setDataSet(nullptr);
    m_source->setDataSet(query);
    if (query) {
        // Drops columns whose field the query no longer has. It runs backwards because removal
        // shifts what follows: with A, B, C and both B and C gone, index 2 removes C and then
        // index 1 removes B; going forwards, C would slip to index 1 and be skipped.
        for (int i = grid->Columns().count() - 1; i >= 0; --i)
            if (!query->FindField(grid->Columns().item(i)->FieldName()))
                grid->Columns().removeAt(i);
    }
    grid->LayoutChanged();
    grid->setVisible(query != nullptr);
    m_btnSelect->setEnabled(query != nullptr);
    grid->CloseEditor();
}

void TfwModuleQuery::ShowResultPage()
{
    m_notebook->setCurrentIndex(1);
    Grid()->setFocus();
    m_btnExecute->setEnabled(false);
    m_btnFiltros->setEnabled(true);
    m_btnView->hide();
    m_btnExecute->setDefault(false);
    // Enter now chooses a row instead of starting the search; ShowFilterPage turns this round.
    m_btnSelect->setDefault(true);
    m_btnHelp->hide();
    m_shape1->hide();
}

void TfwModuleQuery::ShowFilterPage()
{
    m_notebook->setCurrentIndex(0);
    // Takes the result off the grid and disables the select button; the run maker itself is not
    // touched here.
    ShowResult(nullptr);
    m_btnExecute->setEnabled(true);
    m_btnSelect->setDefault(false);
    m_btnExecute->setDefault(true);
    m_btnFiltros->setEnabled(false);
    m_btnView->show();
    m_btnHelp->show();
    m_shape1->show();
    m_sheet->setFocus();
}

// Reads the same statement again without looking at the sheet, so filters edited since the search
// don't count. Does nothing when no query is open.
void TfwModuleQuery::RefreshResult()
{
    TfwQuery *query = m_runMaker->QueryData();
    if (!query || !query->Active())
        return;
    TfwHourglass hourglass;
    query->DisableControls();
    try {
        query->Close();
        query->Open();
        ShowResult(query);
    } catch (...) {
        // Disabled and enabled calls must pair up on both paths, or the controls would stay frozen
        // after a failed reopen. The exception then goes on to the caller.
        query->EnableControls();
        throw;
    }
    query->EnableControls();
}

void TfwModuleQuery::ExecuteCommand(int code)
{
    TfwQuery *query = m_runMaker->QueryData();
    switch (code) {
    case 4:
        RefreshResult();
        return;
    // The four codes share one call, which is given the code to tell the moves apart. Other codes
    // go to the base class.
    case 7:
    case 8:
    case 9:
    case 10:
        MoveByCommand(query, code);
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwModuleQuery::Find()
{
    // Any focused data grid is searched, not just the result grid. If neither test finds one, grid
    // stays null and findIn returns at once.
    auto *grid = dynamic_cast<TfwCustomDBGrid *>(QApplication::focusWidget());
    if (!grid && Grid() && Grid()->hasFocus())
        grid = Grid();
    findIn(grid);
}

void TfwModuleQuery::findIn(TfwCustomDBGrid *grid)
{
    if (!grid || !grid->DataSource() || !grid->DataSet())
        return;
    grid->CloseEditor();
    // One search object serves the window's whole life; it is pointed at the given grid's data set
    // on each call.
    if (!m_search) {
        m_search = new TfwDBSearch(this);
        m_search->SetOwnerForm(this);
    }
    m_search->SetDataSet(grid->DataSet());
    m_search->Execute();
}

// ---- buttons and menus

void TfwModuleQuery::btnUserClick()
{
    ShowResult(nullptr);
    ClearFilterNodes(m_sheet);
    ShowFilterPage();
}

void TfwModuleQuery::btnHelpClick()
{
    ShowInformation(FilterHelpText());
}

void TfwModuleQuery::btnViewClick()
{
    // Opens at the button's top right corner: for a button 80 pixels wide, that is its own point
    // (80, 0) turned into screen coordinates.
    m_viewMenu->popup(m_btnView->mapToGlobal(QPoint(m_btnView->width(), 0)));
}

void TfwModuleQuery::DesignQuery()
{
    // The right is checked before the dialog opens, because the dialog works directly on the
    // design maker, not on a copy.
    CheckDesignRight();
    TfwHourglass hourglass;
    TfwModuleQueryDesign dialog(m_designMaker, this);
    dialog.Execute();
    // Old columns would keep their shape and hide added fields, so they are thrown away; the next
    // ShowResult makes new ones.
    if (dialog.ColumnsChanged) {
        ShowResult(nullptr);
        Grid()->Columns().clear();
        Grid()->LayoutChanged();
    }
    // The filter nodes were made from the previous filters, so the sheet is built again.
    if (dialog.FiltersChanged)
        RebuildSheet();
    SaveView();
}

void TfwModuleQuery::NewView()
{
    // Called for its effect: it creates m_commands. The next two methods need it for the same
    // reason.
    Views();
    m_commands->NewView();
}

void TfwModuleQuery::SaveViewAs()
{
    Views();
    m_commands->SaveViewAs();
}

void TfwModuleQuery::DeleteView()
{
    Views();
    m_commands->DeleteView();
}

void TfwModuleQuery::ImportViews()
{
    ImportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQuery::ExportViews()
{
    ExportDesign(QString(), TfwQueryViews::kQueryKind);
}

void TfwModuleQuery::ChooseFilters()
{
    ChooseMoreFilters(m_sheet, *m_designMaker, [this] {
        RebuildSheet();
        SaveView();
    });
}

void TfwModuleQuery::ChooseColumns()
{
    CheckDesignRight();
    TfwHourglass hourglass;
    // A cancelled selection returns here, before anything is saved or run.
    if (!RunDesignSelector(TfwDesignPart::Columns, *m_designMaker))
        return;
    TfwCustomDBGrid *grid = Grid();
    // Columns the user already shaped keep their look.
    QMap<QString, QString> kept;
    // Each column's full text is kept under its field name in upper case. This must happen before
    // RunQuery, whose ShowResult removes columns without a field.
    for (int i = 0; i < grid->Columns().count(); ++i) {
        const TColumn *column = grid->Columns().item(i);
        kept.insert(column->FieldName().toUpper(), writeFormText(column));
    }
    SaveView();
    RunQuery();
    dataset::DataSet *query = m_source->dataSet();
    if (!query)
        return;
    // Rebuilt in field order. If the grid had A and B and the query now gives A and C, A gets its
    // kept text back, B is gone and C starts with its field's alignment and an adjusted default
    // width.
    grid->Columns().clear();
    for (dataset::Field *f : query->Fields()) {
        TColumn *column = grid->Columns().add();
        const QString text = kept.value(f->FieldName().toUpper());
        if (!text.isEmpty()) {
            // The kept text was written from the whole column, so it brings the field name along;
            // only new columns need it set.
            readFormText(text, column);
        } else {
            column->setFieldName(f->FieldName());
            column->Title()->setAlignment(queryTitleAlignment(f->Alignment()));
            column->setWidth(AdjustColumnWidth(f, grid->DefaultWidth(column)));
        }
    }
    grid->LayoutChanged();
    storeGridLayout();
}

void TfwModuleQuery::storeGridLayout()
{
    // Layout changes while the window is being constructed, or before the view store exists, are
    // not the user's and must not replace the stored layout.
    if (Constructing() || !m_gridPanel || !m_views)
        return;
    WriteObjectText(Views()->GridValueName(m_activeView), m_gridPanel->LayoutText());
}

// ---- keys

bool TfwModuleQuery::FormKeyDown(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is ignored, but Esc with Shift, Ctrl or Alt is left to others.
    if (key != Qt::Key_Escape || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Esc goes back one step: from the grid to the filter page, from elsewhere in the window to
    // closing it.
    if (isQueryGrid(target, Grid())) {
        guarded([this] { ShowFilterPage(); });
        return true;
    }
    // Closing waits until the key event is over, since the widget handling it belongs to this
    // window.
    RunAfterEvent(this, [this] { CloseModule(); });
    return true;
}

bool TfwModuleQuery::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        auto *ke = static_cast<QKeyEvent *>(event);
        // The filter is installed on the application, so keys for other windows pass here too;
        // isAncestorOf leaves those alone.
        if (target && isAncestorOf(target) && FormKeyDown(target, ke->key(), ke->modifiers()))
            return true;
        if (Grid() && watched == Grid()) {
            const QString text = ke->text();
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                guarded([this] { RowChosen(); });
                return true;
            }
            // Keys without exactly one character of text give the null character, which fails the
            // range test below.
            const QChar c = text.size() == 1 ? text.at(0) : QChar();
            const bool ctrlB = ke->key() == Qt::Key_B && (ke->modifiers() & Qt::ControlModifier);
            // Typing on the grid opens the search: "7" is 55 and falls within 32 to 124, while Tab
            // is 9 and passes on to the grid. Ctrl combinations pass too, except Ctrl+B.
            if (ctrlB || (c.unicode() >= 32 && c.unicode() <= 124 && !(ke->modifiers() & Qt::ControlModifier))) {
                guarded([this] { findIn(Grid()); });
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && Grid() && watched == Grid()->viewport()) {
        guarded([this] { RowChosen(); });
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

// ---- list of views

TfwModelList::TfwModelList(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TfwModelList::~TfwModelList() = default;

void TfwModelList::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lista Vistas"));
    // The connection is opened first because the store is created on it.
    m_connection = std::make_unique<TfwFormsConnection>();
    m_connection->Open();
    // The table is shared by the companies: the context names none.
    m_store
        = TfwDataComponent::Create<TfwDCFormStore>(this, QStringLiteral("Store"), m_connection.get(), TfwContext {});
    DataSets()->Add(m_store->DataSet());
    SetMainDataSet(m_store->DataSet());
    SetDefaultColumns(QStringLiteral("Name"));
    SetGridMode(1);
}

void TfwModelList::LoadData()
{
    // The class name is a value of the statement, never part of its text.
    m_store->SelectWhere(-1, QVariantList {QStringLiteral("ID"), QStringLiteral("Type")}, 0, QStringLiteral("Name"),
        QVariantList {ModuleClassName, ViewKind}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    // Without a name to look for, the cursor stays where the selection left it.
    if (ViewName.isEmpty())
        return;
    dataset::DataSet *ds = m_store->DataSet();
    // Stops on the first row, in name order, that begins with ViewName in any case: "ven" stops on
    // "Ventas". Returning from inside the loop leaves the cursor on that row.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (m_store->Name->AsString().startsWith(ViewName, Qt::CaseInsensitive))
            return;
    // With no match the loop ended past the last row, so the cursor goes back to the first.
    ds->First();
}

void TfwModelList::SelectRow()
{
    // A row is handed back only when the list was opened as a lookup and has rows; otherwise
    // choosing does nothing.
    if (Link()->Mode() != QStringLiteral("LOOKUP") || m_store->DataSet()->IsEmpty())
        return;
    Link()->ResultValue = m_store->Name->AsString();
    CloseWithResult(mrOk);
}

void InstallModelListForm()
{
    RegisterModuleClass<TfwModelList>(
        QStringLiteral("TfwModelList"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
}

// Acts on the current row of the result: a window opened modally or as a lookup returns the row's
// key and closes, another opens the card for it. With no open result or no rows it does nothing.
void PickRowOrOpenCard(TfwModuleQuery &window, const QString &cardClass)
{
    TfwQuery *result = window.RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    QVariant key;
    // The key columns come from the run maker, so they must have been assigned when the query was
    // built, as RunDesign does.
    window.RunMaker()->KeyCols().GetFieldValues(key);
    if (window.ModalLoop() || window.Link()->Mode() == QLatin1String("LOOKUP")) {
        window.Link()->SetResultKind(QStringLiteral("PK"));
        window.Link()->ResultValue = key;
        window.CloseWithResult(mrOk);
        return;
    }
    TfwModuleForm *card = CreateModule(cardClass);
    // The key is put on the card's link before the card is shown, so that it is there when the
    // card looks for its record.
    card->Link()->SetKeyKind(QStringLiteral("PK"));
    card->Link()->KeyValue = key;
    card->ShowModule();
}

} // namespace talvo
