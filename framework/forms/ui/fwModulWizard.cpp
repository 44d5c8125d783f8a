/*
 * Leads the user from a sheet of options to a grid of result rows, and then processes the rows
 * that were marked. Run reads the sheet into the options, clears the marks, calls BuildResult and
 * shows the grid; Finish reads the second sheet and calls ProcessSelected. SetResultDataSet puts a
 * data set into m_source, from which ResultDataSet, Selection and SelectAll work. Option values
 * are restored the first time the window is shown and saved again only if that happened, with
 * m_valuesLoaded as the mark.
 */
#include "framework/forms/ui/fwModulWizard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/data/fwDBSear.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/core/Currency.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace wizardstore {

// One stored option value.
class TfwWizardOptionValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER m_name)
    Q_PROPERTY(QVariant Value MEMBER m_value)
public:
    QString m_name;
    QVariant m_value;
};

// What the window stores under "UserQuery": its option values by name and the current node.
class TfwModuleQueryWizardUserStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Options READ Options)
    Q_PROPERTY(int CurrentNode MEMBER m_currentNode)
    Q_CLASSINFO("FormTextAlways", "CurrentNode")
public:
    // The property has no setter: the collection belongs to the store and is filled in place.
    FormCollection *Options() { return &m_options; }
    FormCollectionOf<TfwWizardOptionValue> m_options;
    int m_currentNode = 0;
};

} // namespace wizardstore

namespace {

const QString kWizardSheetWidth = QStringLiteral("DataSheetWidth");
const QString kWizardUserQuery = QStringLiteral("UserQuery");

// Money and dates have no form-text value of their own: money goes as its
// exact text, dates as the platform's day number.
QVariant storedOptionValue(const QVariant &value)
{
    // Only money is converted here. A date leaves unchanged, and restoredOptionValue accepts the
    // number it may come back as.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString();
    return value;
}

QVariant restoredOptionValue(const TfwInputField &field, const QVariant &stored)
{
    // The option's own type decides, because the stored value may have come back as a plain number
    // or text.
    switch (field.GetValueType()) {
    case TfwInputField::vtDate:
        // Day 0 is 30 December 1899, so a stored 2.75 becomes 1 January 1900: the conversion to a
        // whole number drops the time of day. A value of another type is passed on as it is.
        if (stored.typeId() == QMetaType::Double || stored.typeId() == QMetaType::Int
            || stored.typeId() == QMetaType::LongLong)
            return QDate(1899, 12, 30).addDays(qint64(stored.toDouble()));
        return stored;
    case TfwInputField::vtCurrency: {
        Currency c;
        // Text that does not parse as money is returned unchanged, and it is left to the option to
        // take or refuse it.
        if (stored.typeId() == QMetaType::QString && Currency::tryParse(stored.toString(), &c))
            return QVariant::fromValue(c);
        return stored;
    }
    default:
        return stored;
    }
}

TfwDataSheet *wizardSheet(QWidget *parent, const QString &name)
{
    auto *sheet = new TfwDataSheet(parent);
    sheet->setObjectName(name);
    sheet->setFrameShape(QFrame::NoFrame);
    sheet->SetFixedFont(sheet->font());
    sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    sheet->SetCaptionWidth(180);
    // Adds to the options the sheet already has, rather than replacing them.
    sheet->SetSheetOptions(sheet->SheetOptions() | soSeparator | soTreeLines | soButtons | soIndentTop);
    return sheet;
}

QWidget *wizardPage(QStackedWidget *book, const QString &name)
{
    auto *page = new QWidget(book);
    page->setObjectName(name);
    // The stacked widget numbers its pages in the order they are added: Filters 0, Grid 1, Finish
    // 2. The buttons and the Show...Page methods rely on these numbers, so a page put in between
    // would shift them.
    book->addWidget(page);
    return page;
}

} // namespace

// Builds all pages and buttons once. The grid stays hidden until SetResultDataSet is given a data
// set, and the options are not put into the sheet before the first showing.
TfwModuleWizard::TfwModuleWizard(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_options(std::make_unique<TfwInputFields>())
    , m_finishOptions(std::make_unique<TfwInputFields>())
    , m_incidences(std::make_unique<TfwIncidenceCollection>())
    , m_noSelection(std::make_unique<TfwBookmarkList>(nullptr))
    , m_source(new dataset::DataSource(this))
{
    BottomBar()->hide();
    QMenu *module = AddMenu(QStringLiteral("&Módulo"), QStringLiteral("ModuleMenuItem"));
    AddAction(QStringLiteral("Propiedades"), module, 0, -1, QStringLiteral("actProperties"), QString(),
        [this](QAction *) { ShowProperties(); });
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_notebook = new QStackedWidget(ClientArea());
    m_notebook->setObjectName(QStringLiteral("Notebook"));
    layout->addWidget(m_notebook, 1);

    QWidget *filters = wizardPage(m_notebook, QStringLiteral("Filters"));
    auto *filtersLayout = new QVBoxLayout(filters);
    filtersLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = wizardSheet(filters, QStringLiteral("DataSheet"));
    filtersLayout->addWidget(m_sheet);

    QWidget *gridPage = wizardPage(m_notebook, QStringLiteral("Grid"));
    auto *gridLayout = new QVBoxLayout(gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(gridPage);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    // Has to come before the first use of Grid(), whose result is used unchecked at the end of
    // this constructor.
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_source);
    gridLayout->addWidget(m_gridPanel, 1);
    auto *panel3 = new QWidget(gridPage);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto *selectRow = new QHBoxLayout(panel3);
    auto *btnSelectAll = new QPushButton(QStringLiteral("&Marcar Todos"), panel3);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    auto *btnClear = new QPushButton(QStringLiteral("&Desmarcar Todos"), panel3);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    selectRow->addWidget(btnSelectAll);
    selectRow->addWidget(btnClear);
    selectRow->addStretch(1);
    gridLayout->addWidget(panel3);

    QWidget *finish = wizardPage(m_notebook, QStringLiteral("Finish"));
    auto *finishLayout = new QVBoxLayout(finish);
    finishLayout->setContentsMargins(0, 0, 0, 0);
    m_finishSheet = wizardSheet(finish, QStringLiteral("DataSheetOptions"));
    finishLayout->addWidget(m_finishSheet);

    auto *panel1 = new QFrame(ClientArea());
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(38);
    panel1->setAutoFillBackground(true);
    QPalette pal = panel1->palette();
    pal.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    panel1->setPalette(pal);
    auto *bar = new QHBoxLayout(panel1);
    m_chkAll = new QCheckBox(QStringLiteral("&Todos"), panel1);
    m_chkAll->setObjectName(QStringLiteral("chkAll"));
    m_chkAll->hide();
    auto *btnUser = new QPushButton(panel1);
    btnUser->setObjectName(QStringLiteral("btnUser"));
    btnUser->hide();
    m_btnPrior = new QPushButton(QStringLiteral("< &Anterior"), panel1);
    m_btnPrior->setObjectName(QStringLiteral("btnPrior"));
    m_btnNext = new QPushButton(QStringLiteral("&Siguiente >"), panel1);
    m_btnNext->setObjectName(QStringLiteral("btnNext"));
    m_btnFinish = new QPushButton(QStringLiteral("&Finalizar"), panel1);
    m_btnFinish->setObjectName(QStringLiteral("btnFinish"));
    bar->addWidget(m_chkAll);
    bar->addWidget(btnUser);
    bar->addStretch(1);
    bar->addWidget(m_btnPrior);
    bar->addWidget(m_btnNext);
    bar->addWidget(m_btnFinish);
    layout->addWidget(panel1);

    // The page is checked as well as the button state, so "Siguiente" acts only on the first page
    // and "Anterior" only on the second.
    connect(m_btnNext, &QPushButton::clicked, this, [this] {
        if (m_notebook->currentIndex() == 0)
            guarded([this] { Run(); });
    });
    connect(m_btnPrior, &QPushButton::clicked, this, [this] {
        if (m_notebook->currentIndex() == 1)
            ShowFiltersPage();
    });
    connect(m_btnFinish, &QPushButton::clicked, this, [this] { guarded([this] { Finish(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // The box is set without signals because SelectAll does the marking itself; this only
            // keeps the tick in step with the button.
            setCheckAllSilently(true);
            SelectAll();
        });
    });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        guarded([this] {
            setCheckAllSilently(false);
            UnselectAll();
        });
    });
    connect(m_chkAll, &QCheckBox::clicked, this, [this](bool ticked) {
        guarded([this, ticked] {
            if (ticked)
                SelectAll();
            else
                UnselectAll();
        });
    });

    // Enter in either sheet is "&Siguiente >".
    for (TfwDataSheet *sheet : {m_sheet, m_finishSheet})
        sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
            // The key is cleared through the reference so that the sheet does not see Enter as
            // well. click() does nothing on a disabled button, so Enter has no effect while
            // "Siguiente" is off.
            if (key == u'\r') {
                key = QChar();
                m_btnNext->click();
            }
        };

    TfwDBGrid *grid = Grid();
    grid->SetReadOnly(true);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    // Takes out the two editing flags and adds multiple selection; the other options of the grid
    // stay.
    grid->SetOptions((grid->Options() & ~(dgEditing | dgAlwaysShowEditor)) | dgMultiSelect);
    // Rows are marked one by one with a click; moving through them keeps the marks.
    grid->ToggleSelectOnClick = true;
    grid->KeepSelection = true;
    grid->SetColor(TColor(0xE9E9E9));
    grid->SetFixedColor(TColor(0xE9E9E9));
    grid->EnterAsTab = false;
    grid->hide();
    // Two filters are needed: key presses arrive at the grid itself, mouse events at its viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

TfwModuleWizard::~TfwModuleWizard()
{
    // The source is a child object and is destroyed only in the QObject destructor, after this
    // class's own members. Detaching here cuts the link while they still exist; the data set
    // itself is not deleted.
    m_source->setDataSet(nullptr);
}

TfwDBGrid *TfwModuleWizard::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

QString TfwModuleWizard::ActivePage() const
{
    QWidget *page = m_notebook ? m_notebook->currentWidget() : nullptr;
    return page ? page->objectName() : QString();
}

void TfwModuleWizard::BuildSheet()
{
    // Goes from the options to the sheet; ReadSheet goes the other way. It runs inside the Rebuild
    // call of rebuildSheet.
    FillOptionNodes(m_sheet, *m_options);
}

void TfwModuleWizard::ReadSheet()
{
    ReadOptionNodes(m_sheet);
}

void TfwModuleWizard::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    if (m_valuesLoaded)
        return;
    // Set before loading, so a nested or later showing does not read the stored values again over
    // what the user has typed.
    m_valuesLoaded = true;
    loadValues();
    ShowFiltersPage();
}

// The order matters: the stored values go into the options, the sheet is built from the options,
// and only then is there a node to select.
void TfwModuleWizard::loadValues()
{
    TfwStatusText status(QStringLiteral("Leyendo Datos..."));
    restoreUserValues();
    rebuildSheet();
    try {
        m_sheet->SetSelectedItem(m_currentNode);
    } catch (const std::exception &) {
        // A node that no longer exists: the sheet keeps its first one.
    }
}

void TfwModuleWizard::restoreUserValues()
{
    const QString text = ReadObjectText(kWizardUserQuery, QString());
    if (text.isEmpty())
        return;
    wizardstore::TfwModuleQueryWizardUserStore store;
    try {
        TextToComponent(text, &store);
    } catch (const std::exception &) {
        // An unreadable value leaves the options as the window made them.
        return;
    }
    for (int i = 0; i < store.m_options.count(); ++i) {
        const auto *stored = store.m_options.item(i);
        // Values are matched by name, so the options must already exist. A stored name that no
        // option has any more is skipped.
        TfwInputField *field = m_options->FindField(stored->m_name);
        if (!field)
            continue;
        // Each value has its own try, so one that is refused does not stop the rest from being
        // restored.
        try {
            field->SetValue(restoredOptionValue(*field, stored->m_value));
        } catch (const std::exception &) {
            // A value the option no longer takes is left out.
        }
    }
    m_currentNode = store.m_currentNode;
}

void TfwModuleWizard::rebuildSheet()
{
    m_sheet->Rebuild([this] { BuildSheet(); });
}

void TfwModuleWizard::setCheckAllSilently(bool ticked)
{
    // The handler of the box listens to clicked, which setChecked does not emit; the blocker also
    // keeps toggled from other listeners.
    const QSignalBlocker silent(m_chkAll);
    m_chkAll->setChecked(ticked);
}

void TfwModuleWizard::ShowFiltersPage()
{
    // The tick goes off on the way back because the next Run clears the marks anyway.
    setCheckAllSilently(false);
    m_notebook->setCurrentIndex(0);
    m_btnNext->setEnabled(true);
    m_btnPrior->setEnabled(false);
    m_btnFinish->setEnabled(false);
    m_sheet->setFocus();
}

void TfwModuleWizard::ShowGridPage()
{
    m_notebook->setCurrentIndex(1);
    m_btnPrior->setEnabled(true);
    m_btnNext->setEnabled(false);
    m_btnFinish->setEnabled(true);
    Grid()->setFocus();
}

// BeforeBuildResult and BuildResult find the options already read from the sheet. The grid page is
// shown last, so if a step throws, the user stays on the options page and guarded receives the
// error.
void TfwModuleWizard::Run()
{
    ReadSheet();
    BeforeBuildResult();
    TfwHourglass hourglass;
    // Clears the marks while the previous result is still attached. On the first run there is
    // none, and Selection returns its empty fallback list.
    Selection()->Clear();
    BuildResult();
    ShowGridPage();
}

void TfwModuleWizard::Finish()
{
    // Emptied first, so the list holds only the incidences of this run.
    m_incidences->Clear();
    ReadOptionNodes(m_finishSheet);
    ProcessSelected();
}

void TfwModuleWizard::ShowIncidences()
{
    // Does nothing when no incidences window is registered as a service.
    if (const auto window = Service(&TfwServices::incidencesWindow))
        window(*m_incidences, windowTitle());
}

void TfwModuleWizard::SetResultDataSet(dataset::DataSet *dataSet)
{
    TfwDBGrid *grid = Grid();
    // Columns are made from the fields only when the grid has fewer than two. A grid set up with
    // five columns keeps them; one with a single column is cleared and gets one for each field.
    if (dataSet && grid->Columns().count() < 2) {
        grid->Columns().clear();
        for (dataset::Field *field : dataSet->Fields()) {
            TColumn *column = grid->Columns().add();
            column->setFieldName(field->FieldName());
            // The cast relies on both alignment types using the same numbers.
            column->setAlignment(TColumnTitle::TAlignment(int(field->Alignment())));
        }
    }
    // The selected column is reset while no data is attached, and only then does the new data set
    // come in. Passing null leaves the grid empty and hidden.
    m_source->setDataSet(nullptr);
    if (grid->ColumnCount() > 0)
        grid->SetSelectedIndex(0);
    m_source->setDataSet(dataSet);
    grid->setVisible(dataSet != nullptr);
    grid->CloseEditor();
}

// Does not return null: without a grid or a result it gives m_noSelection, so callers can clear or
// read it without a test. SelectAll compares against that list to know that there is nothing to
// mark.
TfwBookmarkList *TfwModuleWizard::Selection() const
{
    TfwDBGrid *grid = Grid();
    TfwBookmarkList *rows = grid && ResultDataSet() ? grid->SelectedRows() : nullptr;
    return rows ? rows : m_noSelection.get();
}

void TfwModuleWizard::SelectAll()
{
    dataset::DataSet *ds = ResultDataSet();
    TfwBookmarkList *rows = Selection();
    if (!ds || !ds->Active() || rows == m_noSelection.get())
        return;
    TfwHourglass hourglass;
    // Marking works on the current row, so the loop has to move through the whole data set; this
    // bookmark brings the user back to the starting row.
    const dataset::Bookmark current = ds->GetBookmark();
    // Stops the controls from following each step of the loop. It must be paired with
    // EnableControls on both ways out, hence the catch that enables them and throws again.
    ds->DisableControls();
    try {
        rows->Clear();
        for (ds->First(); !ds->Eof(); ds->Next())
            rows->setCurrentRowSelected(true);
        if (ds->BookmarkValid(current))
            ds->GotoBookmark(current);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    Grid()->viewport()->update();
}

void TfwModuleWizard::UnselectAll()
{
    Selection()->Clear();
    if (TfwDBGrid *grid = Grid())
        grid->viewport()->update();
}

dataset::DataSet *TfwModuleWizard::ResultDataSet() const
{
    return m_source->dataSet();
}

void TfwModuleWizard::SaveUserValues()
{
    // Reads the sheet first, so edits made since the last Run are saved too. This also updates the
    // options themselves.
    ReadSheet();
    m_currentNode = m_sheet->GetSelectedItem();
    wizardstore::TfwModuleQueryWizardUserStore store;
    for (int i = 0; i < m_options->Count(); ++i) {
        const TfwInputField *field = m_options->GetItem(i);
        auto *stored = store.m_options.add();
        stored->m_name = field->Name();
        stored->m_value = storedOptionValue(field->GetValue());
    }
    store.m_currentNode = m_currentNode;
    WriteObjectText(kWizardUserQuery, ComponentToText(&store));
}

void TfwModuleWizard::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // Keeps the width as loaded, so SaveUserData can tell whether it changed. The sheet's present
    // width, 180 as wizardSheet sets it, is the default.
    m_captionWidth = ReadInteger(kWizardSheetWidth, m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_captionWidth);
}

void TfwModuleWizard::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    // Values of a window that was never shown were never read.
    if (m_valuesLoaded)
        SaveUserValues();
    // Written only when it differs from the loaded width, so an untouched sheet stores nothing.
    if (m_sheet->CaptionWidth() != m_captionWidth)
        WriteInteger(kWizardSheetWidth, m_sheet->CaptionWidth());
}

void TfwModuleWizard::ExecuteCommand(int code)
{
    dataset::DataSet *ds = ResultDataSet();
    switch (code) {
    // Codes 7 to 10 move through the result rows. Code 4 is swallowed here and does not reach the
    // base class; other codes do.
    case 7:
    case 8:
    case 9:
    case 10:
        MoveByCommand(ds, code);
        return;
    case 4:
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwModuleWizard::Find()
{
    TfwDBGrid *grid = Grid();
    if (!grid || !grid->hasFocus() || !grid->DataSource() || !grid->DataSet())
        return;
    grid->CloseEditor();
    // Made on first use and kept as a child of the window. The data set is given anew each time,
    // because a later Run may have changed the result.
    if (!m_search)
        m_search = new TfwDBSearch(this);
    m_search->SetDataSet(grid->DataSet());
    m_search->Execute();
}

bool TfwModuleWizard::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (grid && watched == grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt reports the main Enter key and the keypad one as different keys, so both are tested.
        // Handled keys are consumed, so the grid does not act on them as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { ShowDetail(); });
            return true;
        }
        if (key->key() == Qt::Key_B && (key->modifiers() & Qt::ControlModifier)) {
            guarded([this] { Find(); });
            return true;
        }
    }
    // A double click on a row does the same as Enter.
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([this] { ShowDetail(); });
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

} // namespace talvo

#include "fwModulWizard.moc"
