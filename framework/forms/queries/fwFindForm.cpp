/*
 * Runs a search window in which criteria above a splitter produce a grid of rows below it. The
 * design maker holds the view being edited, and each search copies from it into the run maker,
 * which is closed, refilled and opened again. A search is driven by a link key, the simple text or
 * the filter sheet, in that order of preference, and its rows are detached from the connection
 * before the grid shows them. The active view's name ties together the stored query, the user's
 * filter values and the grid layout, so user values must be saved before that name changes.
 * Nothing of a view is written back until it has been loaded once.
 */
#include "framework/forms/queries/fwFindForm.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/queries/fwModuleQueryDesign.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwSelectors.h"
#include "framework/util/fwClass.h"
#include "platform/core/Color.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

namespace {

// These four name the values stored for the user. Renaming one leaves the old stored value unread,
// and the default applies again.
const QString kActiveModel = QStringLiteral("ActiveModel");
const QString kSearchMode = QStringLiteral("SearchMode");
const QString kPanViewHeight = QStringLiteral("PanViewHeight");
const QString kDataSheetWidth = QStringLiteral("DataSheetWidth");
// This is both the fallback name when no view is remembered and the name LoadFindView stores the
// built-in view under.
const QString kStandardView = QStringLiteral("Estandard");

// Brackets let a reserved word or a name with spaces stand as a column: Order becomes [Order].
QString sqlName(const QString &name)
{
    return u'[' + name + u']';
}

// Decides whether AddLinkKeyFilter writes a key bare or as quoted text. Boolean counts as a number
// here.
bool isNumberField(const dataset::Field *field)
{
    const FilterFieldType t = FilterTypeCode(field->DataType());
    return t == FilterFieldType::SmallInt || t == FilterFieldType::Integer || t == FilterFieldType::Word
        || t == FilterFieldType::Boolean || t == FilterFieldType::LargeInt || t == FilterFieldType::Float
        || t == FilterFieldType::Currency || t == FilterFieldType::BCD;
}

} // namespace

TfwModuleFind::TfwModuleFind(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_runMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_designMaker(new TfwQueryMaker(CurrentCompany, this))
    , m_options(std::make_unique<TfwInputFields>())
    , m_source(new dataset::DataSource(this))
    , m_timer(new QTimer(this))
{
    m_runMaker->SetInheritFieldProperties(true);
    m_runMaker->SetReadOnly(true);
    m_runMaker->SetForwardOnly(true);
    // The limit stays with the run maker between searches, so a larger one entered through the
    // message bar also holds for the searches after it.
    m_runMaker->Top = FindDefaultTop;

    // Enter and Esc are this window's own.
    EnterAsTab = false;
    CloseOnEscape = false;

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new QSplitter(Qt::Vertical, ClientArea());
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged down to nothing, so the criteria and the result both stay
    // reachable.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);
    layout->addWidget(m_splitter, 1);

    m_panView = new QWidget(m_splitter);
    m_panView->setObjectName(QStringLiteral("panView"));
    m_panView->setAutoFillBackground(true);
    QPalette viewPalette = m_panView->palette();
    viewPalette.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    m_panView->setPalette(viewPalette);
    auto *viewLayout = new QHBoxLayout(m_panView);
    viewLayout->setContentsMargins(4, 4, 4, 4);

    m_notebook = new QStackedWidget(m_panView);
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    auto *simplePage = new QWidget(m_notebook);
    simplePage->setObjectName(QStringLiteral("Simple"));
    auto *simpleLayout = new QVBoxLayout(simplePage);
    simpleLayout->setContentsMargins(0, 0, 0, 0);
    m_edtTexto = new QLineEdit(simplePage);
    m_edtTexto->setObjectName(QStringLiteral("edtTexto"));
    m_edtTexto->setFont(QFont(QStringLiteral("Verdana"), 10));
    simpleLayout->addWidget(m_edtTexto);
    simpleLayout->addStretch();
    // The order of the pages matters: SetSimpleMode picks the text page by index 0 and the filter
    // page by index 1.
    m_notebook->addWidget(simplePage);
    m_panFilters = new QWidget(m_notebook);
    m_panFilters->setObjectName(QStringLiteral("Avanced"));
    auto *filterLayout = new QVBoxLayout(m_panFilters);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_panFilters);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(200);
    m_sheet->SetSheetOptions(
        m_sheet->SheetOptions() | soSeparator | soCurrentBold | soTreeLines | soButtons | soIndentTop);
    // Enter in the sheet starts the search. The key is a reference and is blanked first, so the
    // sheet gets no character back to handle.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            Search();
        }
    };
    filterLayout->addWidget(m_sheet);
    m_notebook->addWidget(m_panFilters);
    viewLayout->addWidget(m_notebook, 1);

    auto *buttons = new QWidget(m_panView);
    buttons->setObjectName(QStringLiteral("Panel1"));
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_sbtHelp = new QToolButton(buttons);
    m_sbtHelp->setObjectName(QStringLiteral("sbtHelp"));
    m_sbtHelp->setText(QStringLiteral("?"));
    m_sbtHelp->hide();
    m_btnViewSimple = new QToolButton(buttons);
    m_btnViewSimple->setObjectName(QStringLiteral("btnViewSimple"));
    m_btnViewSimple->setArrowType(Qt::DownArrow);
    m_btnViewAvanced = new QToolButton(buttons);
    m_btnViewAvanced->setObjectName(QStringLiteral("btnViewAvanced"));
    m_btnViewAvanced->setArrowType(Qt::UpArrow);
    m_btnViewAvanced->hide();
    m_btnExecute = new QPushButton(QStringLiteral("Buscar"), buttons);
    m_btnExecute->setObjectName(QStringLiteral("btnExecute"));
    m_btnView = new QPushButton(QStringLiteral("Vista"), buttons);
    m_btnView->setObjectName(QStringLiteral("btnView"));
    // Without a focus policy, a click on this button leaves the keyboard focus in the text, the
    // sheet or the grid.
    m_btnView->setFocusPolicy(Qt::NoFocus);
    for (QWidget *w : {static_cast<QWidget *>(m_sbtHelp), static_cast<QWidget *>(m_btnViewSimple),
             static_cast<QWidget *>(m_btnViewAvanced), static_cast<QWidget *>(m_btnExecute),
             static_cast<QWidget *>(m_btnView)})
        buttonLayout->addWidget(w, 0, Qt::AlignTop);
    viewLayout->addWidget(buttons, 0, Qt::AlignTop);
    m_splitter->addWidget(m_panView);

    auto *panelResult = new QWidget(m_splitter);
    panelResult->setObjectName(QStringLiteral("panelResult"));
    auto *resultLayout = new QVBoxLayout(panelResult);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(panelResult);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_source);
    resultLayout->addWidget(m_gridPanel, 1);
    m_splitter->addWidget(panelResult);
    // Height gained when the window grows goes to the result pane, and the criteria keep theirs.
    m_splitter->setStretchFactor(1, 1);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { SplitterMoved(); });

    // Messages of this window (the row limit) show at its bottom.
    if (auto *formLayout = qobject_cast<QVBoxLayout *>(this->layout())) {
        // The bar is taken out before the bottom bar's position is looked up, because removing it
        // shifts the items behind it. It then goes just above the bottom bar, or to the end of the
        // layout when there is none.
        formLayout->removeWidget(MessageBar());
        const int bottom = BottomBar() ? formLayout->indexOf(BottomBar()) : -1;
        formLayout->insertWidget(bottom >= 0 ? bottom : formLayout->count(), MessageBar());
    }

    TfwDBGrid *grid = Grid();
    grid->setObjectName(QStringLiteral("gridQuery"));
    // An empty column list makes ShowResult build the columns from the fields of the first result,
    // unless a stored layout has supplied them by then.
    grid->Columns().clear();
    grid->SetFixedColor(TColor(0xDDDDDD));
    grid->SetColor(TColor(0xE9E9E9));
    grid->CurrentRowColor = TColor(0xC4FFFF);
    grid->SetOptions((grid->Options() | dgColLines | dgRowLines) & ~dgAlwaysShowEditor);
    grid->SetReadOnly(true);
    grid->setCursor(Qt::PointingHandCursor);
    grid->installEventFilter(this);
    // Two filters are needed because key events arrive at the grid itself while mouse events
    // arrive at its viewport.
    grid->viewport()->installEventFilter(this);
    // Set after the columns were cleared above, so that this first change does not count as a
    // layout of the user's.
    grid->OnLayoutChanged = [this] { saveGridLayout(); };
    grid->hide();

    m_edtTexto->installEventFilter(this);
    // Typed text does not search at once. It is only noted here, and the timer started on key
    // release decides later whether to search.
    connect(m_edtTexto, &QLineEdit::textChanged, this, [this] { m_typing.TextEdited(); });
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &TfwModuleFind::TimerTimer);
    connect(m_btnExecute, &QPushButton::clicked, this, [this] { Search(); });
    connect(m_btnViewSimple, &QToolButton::clicked, this, [this] { SetSimpleMode(!m_simpleMode); });
    connect(m_btnViewAvanced, &QToolButton::clicked, this, [this] { SetSimpleMode(!m_simpleMode); });
    connect(m_btnView, &QPushButton::clicked, this, [this] {
        // Failures are reported here, since Qt does not support exceptions that pass through its
        // signal delivery.
        try {
            ShowViewMenu();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    });
    connect(m_sbtHelp, &QToolButton::clicked, this, [this] { (new TfrmHelpFilters(this))->exec(); });

    QMenu *module = AddMenu(QStringLiteral("&Módulo"), QStringLiteral("ModuleMenuItem"));
    AddAction(QStringLiteral("Diseñar ..."), module, 0, -1, QStringLiteral("DesignItem"), QStringLiteral("Ctrl+F2"),
        [this](QAction *) {
            try {
                DesignViews();
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    AddAction(QStringLiteral("Propiedades"), module, 0, -1, QStringLiteral("PropertiesItem"), QString(),
        [this](QAction *) { ShowProperties(); });
}

// The grid is a child widget and outlives this class's own members during destruction. Dropping
// the callback keeps a late layout change from calling saveGridLayout on a half-destroyed window.
TfwModuleFind::~TfwModuleFind()
{
    if (Grid())
        Grid()->OnLayoutChanged = nullptr;
}

// Made on the first call, so the store connection and module id are not asked for while the window
// is being constructed. It works on the design maker, so loading a view changes that maker and
// leaves the run maker alone.
TfwQueryViews *TfwModuleFind::Views()
{
    if (!m_views)
        m_views
            = std::make_unique<TfwQueryViews>(StoreConnection(), ModuleId(), m_designMaker, TfwQueryViewStyle::Find());
    return m_views.get();
}

void TfwModuleFind::AfterConstruction()
{
    TfwModuleStoreForm::AfterConstruction();
    // The remembered view is only named here. Its content is loaded by ReadView when the window is
    // first shown.
    m_activeView = ReadString(kActiveModel, kStandardView);
    ShowBottomBar(true);
    UpdateCaption();
}

TfwDBGrid *TfwModuleFind::Grid() const
{
    return m_gridPanel->Grid();
}

// Asking for the filters creates the list, so a caller that only wants to know whether there are
// any uses HasPresetFilters, which creates nothing.
TfwFieldFilters *TfwModuleFind::GetPresetFilters()
{
    if (!m_presets)
        m_presets = new TfwFieldFilters(this);
    return m_presets;
}

bool TfwModuleFind::HasPresetFilters() const
{
    return m_presets && m_presets->Count() > 0;
}

bool TfwModuleFind::HasLinkKey() const
{
    const QVariant &k = Link()->KeyValue;
    return k.isValid() && !k.isNull();
}

// The user's wildcard becomes the SQL one: "ab*c" is returned as "ab%c". GetTypedSearchText gives
// the same text unchanged.
QString TfwModuleFind::GetSearchText() const
{
    QString text = m_edtTexto->text();
    text.replace(u'*', u'%');
    return text;
}

QString TfwModuleFind::GetTypedSearchText() const
{
    return m_edtTexto->text();
}

QAction *TfwModuleFind::AddSelectMenu()
{
    ShowBottomBar(true);
    // A second call returns the existing action, so the menu entry and its F4 shortcut are not
    // added twice.
    if (!m_selectAction)
        m_selectAction = AddAction(QStringLiteral(" Selecciona "), nullptr, 0, -1, QStringLiteral("SelectMenuItem"),
            QStringLiteral("F4"), [this](QAction *) {
                if (ResultOpen())
                    AcceptRow();
            });
    return m_selectAction;
}

void TfwModuleFind::ShowBottomBar(bool show)
{
    if (BottomBar())
        BottomBar()->setVisible(show);
}

void TfwModuleFind::SetMultiSelect(bool on)
{
    m_multiSelect = on;
    TfwDBGrid *grid = Grid();
    TDBGridOptions options = grid->Options();
    if (on) {
        options = (options & ~dgEditing) | dgMultiSelect;
        grid->ToggleSelectOnClick = true;
        // The current row takes the plain grid colour in this mode, so that it is not mistaken for
        // a selected one. Leaving the mode restores the highlight set in the constructor.
        grid->CurrentRowColor = grid->Color();
    } else {
        options = (options | dgEditing) & ~dgMultiSelect;
        grid->ToggleSelectOnClick = false;
        grid->CurrentRowColor = TColor(0xC4FFFF);
    }
    grid->SetOptions(options);
}

// Besides filling the argument, this sets the link's ResultValue, because keysOfRows does so.
// ReturnSelectedRows depends on that side effect.
void TfwModuleFind::GetSelectedKeys(QString &keys)
{
    TfwBookmarkList *selected = Grid()->SelectedRows();
    QStringList bookmarks;
    for (int i = 0; selected && i < selected->Count(); ++i)
        bookmarks << selected->Items(i);
    keys = keysOfRows(bookmarks);
}

// Visits the selected rows by bookmark and joins the trimmed values with a bar, as in "12|15". The
// result's current row is moved and stays on the last row visited. A closed result gives an empty
// text.
QString TfwModuleFind::SelectedColumnValues(const QString &column)
{
    QStringList values;
    dataset::DataSet *rows = m_runMaker->QueryData();
    TfwBookmarkList *selected = Grid()->SelectedRows();
    if (!rows->Active() || !selected)
        return QString();
    for (int i = 0; i < selected->Count(); ++i) {
        rows->GotoBookmark(dataset::Bookmark::fromText(selected->Items(i)));
        values << rows->FieldByName(column)->AsString().trimmed();
    }
    return values.join(u'|');
}

void TfwModuleFind::AcceptSelectedColumnValues(const QString &column)
{
    TfwHourglass hourglass;
    TfwBookmarkList *selected = Grid()->SelectedRows();
    if (!ResultOpen() || !selected || selected->Count() == 0)
        return;
    // Kind and value are put in the link before the window closes with mrOk, so they are in place
    // when the opener goes on. The kind stays "PK" even for several joined values.
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = SelectedColumnValues(column);
    CloseWithResult(mrOk);
}

// Same output and side effect as GetSelectedKeys, but the rows come in the order the user picked
// them.
void TfwModuleFind::GetSelectedKeysInSelectionOrder(QString &keys)
{
    TfwBookmarkList *selected = Grid()->SelectedRows();
    keys = keysOfRows(selected ? selected->SelectionOrder() : QStringList());
}

// Turns bookmarks into key text and stores it as the link's result. The current row moves to the
// last bookmark. Without an open result the row list is empty, and ResultValue is still
// overwritten.
QString TfwModuleFind::keysOfRows(const QStringList &bookmarks)
{
    QList<QStringList> rows;
    if (dataset::DataSet *ds = Result()) {
        for (const QString &bookmark : bookmarks) {
            ds->GotoBookmark(dataset::Bookmark::fromText(bookmark));
            // Tabs separate the parts of a compound key: values 1 and "A7" become "1\tA7" and then
            // the two entries "1" and "A7", ready for JoinSelectedKeys.
            rows.append(VariantToText(m_runMaker->KeyCols().FieldValues(), QStringLiteral("\t")).split(u'\t'));
        }
    }
    const QString keys = JoinSelectedKeys(rows);
    Link()->ResultValue = keys;
    return keys;
}

void TfwModuleFind::ReturnSelectedRows()
{
    TfwBookmarkList *selected = Grid()->SelectedRows();
    // Two or more selected rows return joined keys of kind "MS", whose value GetSelectedKeys has
    // already put in the link. With one or none selected, the key of the current row is returned
    // as "PK".
    if (selected && selected->Count() > 1) {
        QString keys;
        GetSelectedKeys(keys);
        Link()->SetResultKind(QStringLiteral("MS"));
    } else {
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = m_runMaker->KeyCols().FieldValues();
    }
    CloseWithResult(mrOk);
}

// The data set the grid shows, or null while none is attached or it is closed. Reading it from the
// data source rather than the run maker means a cleared result counts as closed even if the query
// object still exists.
dataset::DataSet *TfwModuleFind::Result() const
{
    dataset::DataSet *ds = m_source->dataSet();
    return ds && ds->Active() ? ds : nullptr;
}

bool TfwModuleFind::ResultOpen() const
{
    return Result() != nullptr;
}

int TfwModuleFind::ResultRowCount() const
{
    dataset::DataSet *ds = Result();
    return ds ? ds->RecordCount() : 0;
}

// Searching ---------------------------------------------------------------

void TfwModuleFind::ReadSheet()
{
    // Search and SaveUserValues call this first, so both work with what the sheet shows now,
    // including an entry just typed.
    ReadFilterNodes(m_sheet);
    ReadOptionNodes(m_sheet);
}

// The order is fixed: the sheet is read before BuildQuery can copy the design filters, and the run
// maker is closed and emptied before new filters go in. Without the clearing, the conditions of
// earlier searches would pile up and narrow the result each time.
void TfwModuleFind::Search()
{
    ReadSheet();
    TfwHourglass hourglass;
    m_runMaker->Close();
    m_runMaker->Filters().Clear();
    // The last result was let go of its connection: bind it again.
    TfwQuery *query = m_runMaker->QueryData();
    // A query that still has a connection but no session is in the state left by Detach in
    // ShowResult. Unsetting the connection lets it be bound afresh when the query is opened.
    if (query->DBConnection() && !query->session())
        query->SetDBConnection(nullptr);
    BuildQuery();
    // A BuildQuery that leaves the query closed shows nothing new and moves no focus.
    if (query->Active()) {
        ShowResult(query);
        // In simple mode the user can go on typing, since the arrow keys already move through the
        // rows from there. In filter mode the grid takes the focus, except in a search for a link
        // key.
        if (m_simpleMode)
            m_edtTexto->setFocus();
        else if (m_linkKey.isNull())
            Grid()->setFocus();
    }
}

void TfwModuleFind::RunSearch()
{
    TfwHourglass hourglass;
    DoSearch();
}

void TfwModuleFind::trimExtraRow(dataset::DataSet *dataSet, int shown)
{
    // The rows beyond the limit only tell that more exist; the copy is in
    // memory only (no connection), so dropping them writes nothing.
    auto *sqlData = qobject_cast<dataset::SqlDataSet *>(dataSet);
    // Deleting rows needs a lock type that allows changes. The previous type is put back on both
    // the normal and the failing path.
    const dataset::LockType lock = sqlData ? sqlData->LockType() : dataset::LockType::ReadOnly;
    if (sqlData)
        sqlData->setLockType(dataset::LockType::BatchOptimistic);
    dataSet->DisableControls();
    try {
        // Rows go from the end, so the first ones in the query's order remain: with 101 records
        // and a limit of 100, one row is deleted.
        while (dataSet->RecordCount() > shown) {
            dataSet->Last();
            dataSet->Delete();
        }
    } catch (...) {
        // DisableControls has to be matched even on failure, or the grid would stay frozen.
        dataSet->EnableControls();
        if (sqlData)
            sqlData->setLockType(lock);
        throw;
    }
    // The cursor returns to the top while the controls are still disabled, so the grid does not
    // follow the moves made by the deletions.
    dataSet->First();
    dataSet->EnableControls();
    if (sqlData)
        sqlData->setLockType(lock);
}

void TfwModuleFind::buildColumns(dataset::DataSet *dataSet)
{
    TfwDBGrid *grid = Grid();
    grid->Columns().clear();
    for (dataset::Field *f : dataSet->Fields()) {
        // Hidden fields get no column but remain in the data set, where code can still read them.
        if (!f->Visible())
            continue;
        TColumn *c = grid->Columns().add();
        c->setFieldName(f->FieldName());
        c->setAlignment(f->Alignment() == dataset::Alignment::Right ? TColumnTitle::taRightJustify
                : f->Alignment() == dataset::Alignment::Center      ? TColumnTitle::taCenter
                                                                    : TColumnTitle::taLeftJustify);
    }
}

void TfwModuleFind::dropColumnsWithoutField(dataset::DataSet *dataSet)
{
    TDBGridColumns &columns = Grid()->Columns();
    // Runs backwards because a removal shifts the columns behind it, and a forward loop would skip
    // one.
    for (int i = columns.count() - 1; i >= 0; --i)
        if (!dataSet->FindField(columns.item(i)->FieldName()))
            columns.removeAt(i);
}

// Shows an opened query, or with null empties and hides the grid. The rows are detached and
// trimmed before the grid is attached, and columns without a field are dropped after it. The
// message about further rows comes last, as the bar is cleared at the start.
void TfwModuleFind::ShowResult(dataset::DataSet *dataSet)
{
    ShowMessageBar(QString());
    m_moreRows = false;
    TfwDBGrid *grid = Grid();
    const int shown = ShownRowLimit(m_runMaker->Top);
    if (dataSet) {
        auto *sqlData = qobject_cast<dataset::SqlDataSet *>(dataSet);
        // From here on the rows live in memory only, and Search has to bind the query to its
        // connection again.
        if (sqlData)
            sqlData->Detach();
        // A limit of 0 never reports more rows. With a limit of 100, 101 fetched records set the
        // flag and 100 do not.
        m_moreRows = shown > 0 && dataSet->RecordCount() > shown;
        // Only a detached copy may lose rows: nothing can reach the server.
        if (m_moreRows && sqlData && !sqlData->session())
            trimExtraRow(dataSet, shown);
        // Fewer than two columns means there is no usable layout, the same rule RestoreUserValues
        // applies, so the columns come from the fields. Two or more are kept as the user arranged
        // them.
        if (grid->Columns().count() < 2)
            buildColumns(dataSet);
    }
    // Going through null makes the assignment a real change even when the same query object is
    // shown again. The column index is reset while nothing is attached.
    m_source->setDataSet(nullptr);
    grid->SetSelectedIndex(0);
    m_source->setDataSet(dataSet);
    if (dataSet) {
        // A stored layout can name columns that the present query does not return.
        dropColumnsWithoutField(dataSet);
        grid->LayoutChanged();
        if (SelectAllResults) {
            TfwHourglass hourglass;
            grid->SelectAllRows();
        }
        if (m_moreRows)
            ShowMessageBar(MoreRowsMessage(shown));
    }
    // A search that finds no rows still shows the empty grid. It is hidden only when there is no
    // data set at all.
    grid->setVisible(dataSet != nullptr);
    grid->CloseEditor();
}

void TfwModuleFind::ClearResult()
{
    ShowResult(nullptr);
}

// Asks for a new row limit and repeats the search. A cancelled prompt or an entry that gives no
// limit leaves both the limit and the rows as they are.
void TfwModuleFind::MessageBarClick()
{
    const std::optional<QString> entry
        = MessageService()->inputText(QString(), MoreRowsPrompt(), MoreRowsDefault(m_runMaker->Top));
    if (!entry)
        return;
    const std::optional<int> top = TopForMoreRowsEntry(*entry);
    if (!top)
        return;
    m_runMaker->Top = *top;
    Search();
}

// Repeats the search and returns to the same row and column. With a key the cursor goes to that
// row, and without one to the row that was current. When no result is open, a given key is
// searched for directly, and without a key nothing happens.
void TfwModuleFind::RefreshResult(const QVariant &key)
{
    dataset::DataSet *ds = Result();
    if (ds) {
        TfwHourglass hourglass;
        QVariant first = key;
        QVariant fallback = key;
        if (key.isNull() || !key.isValid()) {
            first = m_runMaker->KeyCols().FieldValues();
            try {
                // The row before the current one is remembered in case the current one has gone:
                // if row 12 was deleted and 11 stood above it, the cursor lands on 11. This must
                // happen before Search replaces the rows.
                ds->Prior();
                fallback = m_runMaker->KeyCols().FieldValues();
            } catch (...) {
                fallback = first;
            }
        }
        const TColumn *column = Grid()->SelectedColumn();
        // The field name is copied because the search may rebuild the columns, which would leave
        // the pointer dangling. The column is found again by name, as its index may have changed.
        const QString columnField = column ? column->FieldName() : QString();
        Search();
        dataset::DataSet *fresh = Result();
        if (!fresh)
            return;
        try {
            const QString keyFields = m_runMaker->KeyCols().KeyFieldNames();
            if (!fresh->Locate(keyFields, first))
                fresh->Locate(keyFields, fallback);
        } catch (...) {
            // A row that cannot be found again leaves the first one current.
        }
        for (int i = 0; i < Grid()->ColumnCount(); ++i)
            if (Grid()->ColumnAt(i)->FieldName() == columnField) {
                Grid()->SetSelectedIndex(i);
                break;
            }
        return;
    }
    if (key.isValid() && !key.isNull()) {
        // The key applies to this one search. A failure is caught so that the reset below is
        // reached, since a key left behind would filter the later searches too.
        m_linkKey = key;
        try {
            Search();
        } catch (...) {
        }
        m_linkKey = QVariant();
    }
}

// BuildQuery helpers ----------------------------------------------------------

void TfwModuleFind::AddLinkKeyFilter(const QString &tableName, const QString &fieldName)
{
    const QString keyText = VariantToText(m_linkKey, QStringLiteral("\t"));
    const QString column = sqlName(tableName) + u'.' + sqlName(fieldName);
    // A table, data set or field that cannot be found leaves this false, and the key is then
    // compared as quoted text.
    bool number = false;
    if (TfwQuerySource *s = m_runMaker->Sources().FindByTable(tableName))
        if (dataset::DataSet *ds = s->DataComponent->DataSet())
            if (dataset::Field *f = ds->FindField(fieldName))
                number = isNumberField(f);
    QString condition;
    if (!number) {
        // A number field gives [Cab].[Id] = 12, a text field [Cab].[Id] = 'A7'.
        condition = column + QStringLiteral(" = ") + sql::quotedString(keyText);
    } else if (const std::optional<qint64> n = StrictInteger(keyText.trimmed())) {
        condition = column + QStringLiteral(" = ") + QString::number(*n);
    } else {
        // A key that is no number finds no row.
        condition = QStringLiteral("1 = 0");
    }
    TfwQueryFilter *f = m_runMaker->Filters().Add(QString(), QString());
    // The condition already names its column, so the filter has no table or field and its
    // expression is used as written.
    f->Raw = true;
    f->Expression = condition;
}

void TfwModuleFind::AddSimpleSearchFilter(const QList<TfwSearchColumn> &columns, bool leadingPercent)
{
    AddSimpleSearchFilter(SimpleSearchCondition(columns, GetSearchText(), leadingPercent));
}

void TfwModuleFind::AddSimpleSearchFilter(const QString &condition)
{
    // An empty condition adds no filter, so an empty search text can list rows up to the limit.
    if (condition.isEmpty())
        return;
    TfwQueryFilter *f = m_runMaker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

// Filters are appended one by one as copies, so conditions added to the run maker during a search
// do not reach the view that gets saved.
void TfwModuleFind::CopyDesignFilters()
{
    for (const auto &d : m_designMaker->Filters()) {
        TfwQueryFilter *f = m_runMaker->Filters().Add(d->TableName, d->FieldName);
        f->Expression = d->Expression;
        f->Raw = d->Raw;
    }
}

// Assign replaces the run maker's lists, so columns and order do not pile up over repeated
// searches as appended filters would.
void TfwModuleFind::CopyDesignColumns()
{
    m_runMaker->Cols().Assign(m_designMaker->Cols());
    m_runMaker->CalculatedCols().Assign(m_designMaker->CalculatedCols());
    m_runMaker->Order().Assign(m_designMaker->Order());
}

void TfwModuleFind::BuildStandardQuery(const QString &keyTable, const QString &keyField,
    const QList<TfwSearchColumn> &columns, bool leadingPercent, const std::function<void()> &addFixedFilters)
{
    BuildStandardQuery(
        keyTable, keyField, SimpleSearchCondition(columns, GetSearchText(), leadingPercent), addFixedFilters);
}

// One source of conditions is used per search: the link key first, then the simple text, then the
// sheet's filters. A search by key therefore ignores whatever is typed.
void TfwModuleFind::BuildStandardQuery(const QString &keyTable, const QString &keyField, const QString &simpleCondition,
    const std::function<void()> &addFixedFilters)
{
    if (!m_linkKey.isNull() && m_linkKey.isValid())
        AddLinkKeyFilter(keyTable, keyField);
    else if (m_simpleMode)
        AddSimpleSearchFilter(simpleCondition);
    else
        CopyDesignFilters();
    // Fixed filters are added in all three cases, so even a link key cannot bring up a row they
    // exclude.
    if (addFixedFilters)
        addFixedFilters();
    CopyDesignColumns();
    // Filters, columns and order must all be in place by now, as the query is prepared and opened
    // from them.
    m_runMaker->Prepare();
    m_runMaker->Open();
}

// Views and the sheet -----------------------------------------------------------

void TfwModuleFind::SetActiveView(const QString &name)
{
    m_activeView = name;
    WriteString(kActiveModel, name);
    ClearResult();
    UpdateCaption();
}

void TfwModuleFind::LoadFindView()
{
    // With no active view nothing is loaded, and saving stays blocked as long as m_viewLoaded is
    // unset.
    if (m_activeView.isEmpty())
        return;
    // The returned name tells what happened: the same name means it was loaded, another name means
    // a different view was loaded in its place, and an empty one means none was found.
    const QString loaded = Views()->LoadView(m_activeView);
    if (loaded.isEmpty()) {
        // No view stored and none to import: the screen's own standard view.
        SetActiveView(kStandardView);
        // DefineStandardView adds to these lists, so what is left of an earlier view has to go
        // first. The name was switched before this, so SaveView stores the result under the
        // standard name.
        m_designMaker->Filters().Clear();
        m_designMaker->Order().Clear();
        m_designMaker->Cols().Clear();
        DefineStandardView();
        SaveView();
    } else if (loaded != m_activeView) {
        // Remembers the view that was really loaded, so the caption and the values stored below
        // match it.
        SetActiveView(loaded);
    }
    // User values must be restored before the sheet is built from the filters and options that
    // hold them. The selected node can be set only once the sheet has its nodes.
    RestoreUserValues();
    BuildSheet();
    // From now on SaveUserValues and saveGridLayout may write. Earlier they would have replaced
    // stored data with a half-built state.
    m_viewLoaded = true;
    m_sheet->TrySelectItem(m_currentNode);
}

// Reports a failed load instead of passing it on, so DoShow and ChangeView carry on with the
// window usable.
void TfwModuleFind::ReadView()
{
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    try {
        LoadFindView();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfwModuleFind::RestoreUserValues()
{
    // The layout is stored per view, so switching views also switches the column arrangement.
    m_gridPanel->ApplyStoredLayout(ReadObjectText(Views()->GridValueName(m_activeView), QString()));
    // One stored column counts as none: the next result brings its fields.
    if (Grid()->Columns().count() == 1)
        Grid()->Columns().clear();
    m_currentNode = UserStore() ? Views()->RestoreUserValues(*UserStore(), m_activeView, m_options.get(), nullptr) : 0;
}

// Writes the filter values and the selected node under the active view's name, so it has to run
// before that name changes. It does nothing before a view is loaded or without a user store.
void TfwModuleFind::SaveUserValues()
{
    if (!m_viewLoaded || m_activeView.isEmpty() || !UserStore())
        return;
    // Preset filters are the opener's, not the user's.
    if (HasPresetFilters() && !KeepUserValues)
        return;
    TfwHourglass hourglass;
    ReadSheet();
    // An empty sheet has no selection, and 0 is stored for it.
    m_currentNode = m_sheet->ItemCount() > 0 ? m_sheet->GetSelectedItem() : 0;
    Views()->SaveUserValues(*UserStore(), m_activeView, m_options.get(), nullptr, m_currentNode);
}

void TfwModuleFind::SaveView()
{
    if (!m_activeView.isEmpty())
        Views()->SaveView(m_activeView);
}

// Called by the grid whenever its layout changes. Changes made while the window is being built, or
// before a view is loaded, are ignored so that they do not overwrite the user's stored columns.
void TfwModuleFind::saveGridLayout()
{
    if (Constructing() || !m_viewLoaded || m_activeView.isEmpty())
        return;
    WriteObjectText(Views()->GridValueName(m_activeView), m_gridPanel->LayoutText());
}

// The menu object is reused but filled anew each time, so views added or renamed in the designer
// appear. In a hidden window the menu is filled and returned without popping up.
QMenu *TfwModuleFind::ShowViewMenu()
{
    TfwHourglass hourglass;
    if (!m_viewPopup)
        m_viewPopup = new QMenu(this);
    m_viewPopup->clear();
    FillViewChoiceMenu(
        m_viewPopup, Views()->ViewNames(), m_activeView, HasDesignRight(),
        [this](const QString &name) {
            try {
                ViewMenuClick(name);
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        },
        [this] {
            try {
                DesignViews();
            } catch (...) {
                HandleApplicationException(std::current_exception());
            }
        });
    if (isVisible())
        m_viewPopup->popup(m_btnView->mapToGlobal(QPoint(0, m_btnView->height())));
    return m_viewPopup;
}

void TfwModuleFind::ViewMenuClick(const QString &name)
{
    // The old view's values are saved while its name is still active, and the open result is noted
    // before ChangeView clears it.
    SaveUserValues();
    const bool shown = ResultOpen();
    QString view = name;
    // Menu texts may carry a shortcut mark: "&Estandard" stands for the view "Estandard".
    view.remove(u'&');
    ChangeView(view);
    // Only the simple mode searches again by itself. In filter mode the new view brings other
    // filters, and the user starts the search.
    if (shown && m_simpleMode)
        Search();
}

void TfwModuleFind::ChangeView(const QString &name)
{
    // A blank name, such as a designer closed without a choice could give, keeps the current view.
    if (name.trimmed().isEmpty())
        return;
    SetActiveView(name);
    ReadView();
}

// The right is checked before anything is saved or opened. User values are saved ahead of the
// dialog because it works on the same design maker, and the view is loaded again afterwards from
// the name chosen there.
void TfwModuleFind::DesignViews()
{
    CheckDesignRight();
    TfwHourglass hourglass;
    const bool shown = ResultOpen();
    SaveUserValues();
    TfwModuleViewDesign designer(Views(), this);
    designer.ActiveView = m_activeView;
    designer.FiltersButton()->setEnabled(!m_simpleMode);
    designer.Execute();
    ChangeView(designer.SelectedName());
    if (designer.ColumnsChanged) {
        // ChangeView has just restored a layout made for the old columns. Clearing it lets the
        // next result build its columns from the new fields.
        Grid()->Columns().clear();
        if (shown)
            saveGridLayout();
    }
    if (shown)
        Search();
    if (m_simpleMode)
        m_edtTexto->setFocus();
    else
        m_sheet->setFocus();
}

void TfwModuleFind::AddMoreFilters()
{
    // The callback rebuilds the sheet with the chosen filters and stores the view, so they are
    // still there the next time it is opened.
    ChooseMoreFilters(m_sheet, *m_designMaker, [this] {
        BuildSheet();
        SaveView();
    });
}

void TfwModuleFind::BuildSheet()
{
    m_sheet->Rebuild([this] {
        FillFilterNodesEx(m_sheet, m_designMaker->Sources(), m_designMaker->Filters(), &m_designMaker->CalculatedCols(),
            HasPresetFilters() ? m_presets : nullptr);
        // The button to add filters hangs under the filter group, and a sheet without that group
        // does not get one.
        if (TfwDataSheetNode *group = m_sheet->FindNode(QStringLiteral("Filtros"))) {
            TfwDataSheetNode *more = m_sheet->AddChildNode(
                group, QStringLiteral("[Añadir Filtros...]"), ntButtonText, QStringLiteral("AGREGARMASFILTROS"));
            more->OnButtonClick = [this](TfwDataSheetNode *) {
                try {
                    AddMoreFilters();
                } catch (...) {
                    HandleApplicationException(std::current_exception());
                }
            };
        }
        FillOptionNodes(m_sheet, *m_options);
    });
}

void TfwModuleFind::ClearFilterValues()
{
    ClearFilterNodes(m_sheet);
}

// Modes, keys and the timer -------------------------------------------------

void TfwModuleFind::SetSimpleMode(bool simple)
{
    ClearResult();
    m_simpleMode = simple;
    if (simple) {
        m_notebook->setCurrentIndex(0);
        // A fixed height sets both the minimum and the maximum, so the other branch has to lift
        // both before the pane can be resized.
        m_panView->setFixedHeight(m_edtTexto->sizeHint().height() + 13);
        // Handle 1 is the one between the two panes, since a QSplitter keeps handle 0 hidden.
        m_splitter->handle(1)->setEnabled(false);
        m_sbtHelp->hide();
        m_btnViewAvanced->hide();
        m_btnViewSimple->show();
        m_timer->stop();
        m_edtTexto->setFocus();
        ClearFilterValues();
    } else {
        m_notebook->setCurrentIndex(1);
        m_panView->setMinimumHeight(100);
        m_panView->setMaximumHeight(QWIDGETSIZE_MAX);
        m_splitter->handle(1)->setEnabled(true);
        // The result pane is asked for at least 100: a height of 600 with 150 stored gives 150 and
        // 450, while a height of 200 gives 150 and 100.
        m_splitter->setSizes({m_storedPanViewHeight, std::max(100, m_splitter->height() - m_storedPanViewHeight)});
        m_btnViewAvanced->show();
        m_btnViewSimple->hide();
        m_sbtHelp->show();
        m_edtTexto->clear();
        m_sheet->setFocus();
    }
}

void TfwModuleFind::SplitterMoved()
{
    // The fixed height of the simple mode must not replace the height the user chose for the
    // filter sheet.
    if (m_simpleMode)
        return;
    const int height = m_panView->height();
    // Many signals arrive during one drag, and those that leave the height unchanged write
    // nothing.
    if (height == m_storedPanViewHeight)
        return;
    m_storedPanViewHeight = height;
    WriteInteger(kPanViewHeight, height);
}

void TfwModuleFind::TimerTimer()
{
    if (!m_simpleMode)
        return;
    // With None the timer keeps running and asks again at the next tick. Any other answer stops it
    // before acting, so one pause in typing leads to one search or one clearing.
    const TfwIncrementalSearch::Action action = m_typing.Tick(m_edtTexto->text(), false);
    if (action == TfwIncrementalSearch::None)
        return;
    m_timer->stop();
    if (action == TfwIncrementalSearch::Search)
        RunSearch();
    else
        ClearResult();
}

// Enter either accepts the current row or starts a search, depending on the state of the typing
// and on how many rows are shown.
void TfwModuleFind::editEnter()
{
    switch (m_typing.FindEnter(ResultRowCount())) {
    case TfwIncrementalSearch::Accept:
        AcceptRow();
        break;
    case TfwIncrementalSearch::Search:
        RunSearch();
        break;
    default:
        break;
    }
}

// Lets the grid handle a key typed in the search text. It gets the focus for the moment, and
// pending events are processed before the focus goes back. The copy may live on the stack because
// sendEvent delivers at once and does not take ownership.
void TfwModuleFind::passKeyToGrid(QKeyEvent *event)
{
    TfwDBGrid *grid = Grid();
    grid->setFocus();
    QKeyEvent copy(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(grid, &copy);
    QCoreApplication::processEvents();
    m_edtTexto->setFocus();
}

// Handles keys typed in the search text. True means the key is used up, and false lets the line
// edit have it. Each press stops the timer, and the release starts it again through eventFilter,
// so a held key does not trigger a search.
bool TfwModuleFind::editKeyPress(QKeyEvent *event)
{
    m_typing.KeyDown();
    m_timer->stop();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        editEnter();
        return true;
    }
    // Without a result there are no rows to move through, so the remaining keys go to the text.
    dataset::DataSet *ds = Result();
    if (!ds)
        return false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        passKeyToGrid(event);
        return true;
    case Qt::Key_Up:
        ds->Prior();
        return true;
    case Qt::Key_Down:
        ds->Next();
        return true;
    case Qt::Key_End:
        // Plain End and Home move the text cursor. With Ctrl they go to the last and first row.
        if (!ctrl)
            return false;
        ds->Last();
        return true;
    case Qt::Key_Home:
        if (!ctrl)
            return false;
        ds->First();
        return true;
    default:
        return false;
    }
}

bool TfwModuleFind::gridKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    // Escape in the grid drops the result and returns to the criteria. Together with FormKeyDown,
    // which leaves the key alone while the grid has focus, this makes a second Escape close the
    // window.
    if (key == Qt::Key_Escape) {
        ClearResult();
        if (m_simpleMode) {
            m_edtTexto->clear();
            m_edtTexto->setFocus();
        } else {
            m_sheet->setFocus();
        }
        return true;
    }
    if (key == Qt::Key_F5) {
        RefreshResult();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter is used up even when there is no row set to accept.
        if (ResultOpen())
            AcceptRow();
        return true;
    }
    if (key == Qt::Key_B && (event->modifiers() & Qt::ControlModifier)) {
        Find();
        return true;
    }
    if (!m_simpleMode)
        return false;
    // In simple mode a key not handled above is offered to the search text, so the user can refine
    // the search without leaving the grid first.
    return TypeIntoSearchEdit(event, m_edtTexto);
}

void TfwModuleFind::gridDoubleClick(QMouseEvent *event)
{
    // With multiple selection, a double click outside the columns does not accept, so quick clicks
    // there cannot close the window by accident.
    if (m_multiSelect && Grid()->columnAt(event->position().toPoint().x()) < 0)
        return;
    if (ResultOpen())
        AcceptRow();
}

bool TfwModuleFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edtTexto) {
        if (event->type() == QEvent::KeyPress && editKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        // The release is noted but not consumed, so the line edit still receives it. KeyUp decides
        // whether the pause before an incremental search begins.
        if (event->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (m_typing.KeyUp(enter))
                m_timer->start();
        }
    } else if (watched == Grid()) {
        if (event->type() == QEvent::KeyPress && gridKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (watched == Grid()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        gridDoubleClick(static_cast<QMouseEvent *>(event));
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

bool TfwModuleFind::FormKeyDown(int key)
{
    if (key == Qt::Key_F5) {
        RefreshResult();
        return true;
    }
    // Elsewhere Escape closes the window, but in the grid it belongs to gridKeyPress, which only
    // clears the result.
    if (key == Qt::Key_Escape && QApplication::focusWidget() != Grid()) {
        CloseModule();
        return true;
    }
    return false;
}

void TfwModuleFind::keyPressEvent(QKeyEvent *event)
{
    if (FormKeyDown(event->key()))
        return;
    TfwModuleStoreForm::keyPressEvent(event);
}

void TfwModuleFind::ExecuteCommand(int code)
{
    dataset::DataSet *ds = Result();
    switch (code) {
    case 4:
        RefreshResult();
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

void TfwModuleFind::Find()
{
    if (Grid()->hasFocus() && Grid()->DataSource())
        Grid()->CloseEditor();
}

// Life cycle ------------------------------------------------------------------

void TfwModuleFind::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The second arguments apply until the user has stored a value: width 200, simple mode, and
    // height 150 for the filter pane. The mode and height are only remembered here, and
    // SetSimpleMode applies them later.
    m_storedSheetWidth = ReadInteger(kDataSheetWidth, 200);
    m_sheet->SetCaptionWidth(m_storedSheetWidth);
    m_storedSearchMode = ReadInteger(kSearchMode, 1);
    m_storedPanViewHeight = ReadInteger(kPanViewHeight, 150);
}

void TfwModuleFind::SaveUserData()
{
    // Filter values are saved in filter mode alone, since switching to the simple mode empties the
    // sheet. A failure is reported, and the settings below are still saved.
    if (!m_simpleMode) {
        try {
            SaveUserValues();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
    TfwModuleStoreForm::SaveUserData();
    if (m_sheet->CaptionWidth() != m_storedSheetWidth)
        WriteInteger(kDataSheetWidth, m_sheet->CaptionWidth());
    // Preset filters force the advanced mode: the user's own choice stays.
    int mode = m_storedSearchMode;
    if (!HasPresetFilters())
        mode = m_simpleMode ? 1 : 0;
    // The stored number is 1 for the simple mode and 0 for the filter sheet, and it is written
    // only when it has changed.
    if (mode != m_storedSearchMode)
        WriteInteger(kSearchMode, mode);
}

void TfwModuleFind::UpdateCaption()
{
    setWindowTitle(ModuleCaption() + QStringLiteral(" - ") + m_activeView);
}

void TfwModuleFind::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    if (!m_firstShow)
        return;
    // The flag falls before DoShow runs, so a failure or a nested show during the first search
    // does not start it again.
    m_firstShow = false;
    DoShow();
}

void TfwModuleFind::setKeyFilter(const QVariant &key)
{
    m_linkKey = key;
}

// Sets the window up at its first showing. The view is read first because any search needs its
// columns. Preset filters win over everything else and search at once in filter mode, then a link
// key counts in simple mode, and last comes the automatic search.
void TfwModuleFind::DoShow()
{
    ReadView();
    ClearResult();
    if (HasPresetFilters()) {
        SetSimpleMode(false);
        Search();
        return;
    }
    SetSimpleMode(m_storedSearchMode == 1);
    if (m_simpleMode && HasLinkKey()) {
        // The opener's key serves the first search only. It is reset even if that search fails, so
        // that what the user types next is not ignored in its favour.
        setKeyFilter(Link()->KeyValue);
        try {
            Search();
        } catch (...) {
        }
        setKeyFilter(QVariant());
    } else if (AutoSearch) {
        Search();
    }
}

} // namespace talvo
