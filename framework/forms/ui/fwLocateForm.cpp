#include "framework/forms/ui/fwLocateForm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/core/Color.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

namespace {
const QString kMaxRows = QStringLiteral("MaxRows");
const QString kGrid = QStringLiteral("Grid");
} // namespace

TfwLocateForm::TfwLocateForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_options(std::make_unique<TfwInputFields>())
    , m_source(new dataset::DataSource(this))
    , m_timer(new QTimer(this))
{
    EnterAsTab = false;
    m_source->setObjectName(QStringLiteral("FdsGrid"));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panel = new QWidget(ClientArea());
    m_panel->setObjectName(QStringLiteral("Panel"));
    m_panel->setAutoFillBackground(true);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
    m_panel->setPalette(palette);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    auto *searchRow = new QHBoxLayout;
    m_label = new QLabel(QStringLiteral("Buscar:"), m_panel);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_edtTexto = new QLineEdit(m_panel);
    m_edtTexto->setObjectName(QStringLiteral("edtTexto"));
    m_label->setBuddy(m_edtTexto);
    // Drawn arrows: down while the options are folded, up while they show.
    m_speedButton = new QToolButton(m_panel);
    m_speedButton->setObjectName(QStringLiteral("SpeedButton"));
    m_speedButton->setAutoRaise(true);
    m_speedButton->setArrowType(Qt::DownArrow);
    searchRow->addWidget(m_label);
    searchRow->addWidget(m_edtTexto, 1);
    searchRow->addWidget(m_speedButton);
    panelLayout->addLayout(searchRow);
    m_panelOptions = new QWidget(m_panel);
    m_panelOptions->setObjectName(QStringLiteral("PanelOptions"));
    auto *optionsLayout = new QVBoxLayout(m_panelOptions);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_panelOptions);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(200);
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | soSeparator | soTreeLines | soButtons | soIndentTop);
    m_sheet->setMinimumHeight(60);
    optionsLayout->addWidget(m_sheet);
    m_panelOptions->hide();
    panelLayout->addWidget(m_panelOptions);
    layout->addWidget(m_panel);

    auto *panGrid = new QWidget(ClientArea());
    panGrid->setObjectName(QStringLiteral("panGrid"));
    auto *gridLayout = new QVBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(panGrid);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_source);
    gridLayout->addWidget(m_gridPanel, 1);
    layout->addWidget(panGrid, 1);

    TfwDBGrid *grid = Grid();
    grid->setObjectName(QStringLiteral("gridQuery"));
    grid->SetReadOnly(true);
    grid->setCursor(Qt::PointingHandCursor);
    grid->SetFixedColor(TColor(0xDDDDDD));
    grid->SetColor(TColor(0xE9E9E9));
    grid->CurrentRowColor = TColor(0xC4FFFF);
    grid->SetOptions((grid->Options() | dgColLines | dgRowLines) & ~dgAlwaysShowEditor);
    grid->OnLayoutChanged = [this] { saveLayout(); };
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);

    m_edtTexto->installEventFilter(this);
    connect(m_edtTexto, &QLineEdit::textChanged, this, [this] { m_typing.TextEdited(); });
    m_timer->setInterval(250);
    connect(m_timer, &QTimer::timeout, this, &TfwLocateForm::TimerTimer);
    connect(m_speedButton, &QToolButton::clicked, this, &TfwLocateForm::SpeedButtonClick);
    buildListMenu();
}

TfwLocateForm::~TfwLocateForm()
{
    if (Grid())
        Grid()->OnLayoutChanged = nullptr;
}

void TfwLocateForm::buildListMenu()
{
    m_listMenu = AddMenu(QStringLiteral("&Lista"), QStringLiteral("ListMenuItem"));
    for (QAction *top : m_gridPanel->ViewMenu()->actions()) {
        if (top->isSeparator()) {
            m_listMenu->addSeparator();
        } else if (QMenu *sub = top->menu()) {
            QMenu *mine = m_listMenu->addMenu(sub->title());
            for (QAction *child : sub->actions()) {
                if (child->isSeparator())
                    mine->addSeparator();
                else
                    mine->addAction(child->text(), child, &QAction::trigger);
            }
        } else {
            m_listMenu->addAction(top->text(), top, &QAction::trigger);
        }
    }
    m_listMenu->addSeparator();
    AddAction(QStringLiteral("Refrescar"), m_listMenu, 0, -1, QStringLiteral("RefreshItem"), QStringLiteral("F5"),
        [this](QAction *) { RefreshData(); });
}

TfwDBGrid *TfwLocateForm::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

void TfwLocateForm::SetDataSet(dataset::DataSet *dataSet)
{
    m_source->setDataSet(dataSet);
}

dataset::DataSet *TfwLocateForm::GetDataSet() const
{
    return m_source->dataSet();
}

void TfwLocateForm::SetDefaultColumns(const QString &fieldNames)
{
    m_defaultColumns = fieldNames;
    m_gridPanel->DefaultColumns = fieldNames;
}

void TfwLocateForm::AddMaxRowsOption()
{
    m_maxRowsNode = m_sheet->AddNode(MaxRowsCaption(), kMaxRows, ntInteger);
    m_maxRowsNode->SetValue(LocateDefaultMaxRows);
    m_maxRowsNode->OnValidate = [](TfwDataSheetNode *, QVariant &value) { CheckLocateMaxRows(value.toInt()); };
}

int TfwLocateForm::GetMaxRows() const
{
    return m_maxRowsNode ? m_maxRowsNode->AsInteger() : LocateDefaultMaxRows;
}

QAction *TfwLocateForm::AddOkMenu()
{
    if (!m_okAction)
        m_okAction = AddAction(QStringLiteral("   OK   "), nullptr, 0, -1, QStringLiteral("OkMenuItem"),
            QStringLiteral("F4"), [this](QAction *) { acceptIfOpen(); });
    return m_okAction;
}

QMenu *TfwLocateForm::AddRecordMenu(int flags, const QString &caption)
{
    m_recordMenu = AddMenu(caption, QStringLiteral("RecordMenuItem"));
    if (flags & 1)
        AddAction(QStringLiteral("Insertar"), m_recordMenu, 0, -1, QStringLiteral("InsertItem"), QStringLiteral("F6"),
            [this](QAction *) { InsertRecord(); });
    if (flags & 2) {
        m_recordMenu->addSeparator();
        AddAction(QStringLiteral("Modificar/Consultar"), m_recordMenu, 0, -1, QStringLiteral("EditItem"), QString(),
            [this](QAction *) { EditRecord(); });
    }
    if (flags & 4) {
        m_recordMenu->addSeparator();
        AddAction(QStringLiteral("Borrar"), m_recordMenu, 0, -1, QStringLiteral("DeleteItem"),
            QStringLiteral("Ctrl+Del"), [this](QAction *) { DeleteRecord(); });
    }
    return m_recordMenu;
}

void TfwLocateForm::showTextSelected(const QString &text)
{
    m_typing.SetProgramWriting(true);
    m_edtTexto->setText(text);
    m_typing.SetProgramWriting(false);
    m_edtTexto->selectAll();
}

void TfwLocateForm::SetSearchText(const QString &text)
{
    RunSearch(text);
    showTextSelected(text);
}

void TfwLocateForm::SearchCurrentText()
{
    SetSearchText(m_edtTexto->text());
}

void TfwLocateForm::ClearSearchText()
{
    m_typing.SetProgramWriting(true);
    m_edtTexto->clear();
    m_typing.SetProgramWriting(false);
}

QTabBar *TfwLocateForm::AddTypeTabs(
    dataset::DataSet &types, const QString &field, std::function<void(int index)> changed)
{
    auto *tabs = new QTabBar(ClientArea());
    tabs->setObjectName(QStringLiteral("TabSet"));
    tabs->addTab(QStringLiteral(" Todas "));
    if (types.Active())
        for (types.First(); !types.Eof(); types.Next())
            tabs->addTab(types.FieldByName(field)->AsString());
    if (auto *layout = qobject_cast<QVBoxLayout *>(ClientArea()->layout()))
        layout->insertWidget(1, tabs);
    connect(tabs, &QTabBar::currentChanged, this,
        [this, changed = std::move(changed)](int index) { guarded([&changed, index] { changed(index); }); });
    return tabs;
}

void TfwLocateForm::SearchKeepingRow(const QString &keyField, const QVariant &key, const std::function<void()> &search)
{
    dataset::DataSet *rows = GetDataSet();
    if (rows)
        rows->DisableControls();
    try {
        TfwHourglass hourglass;
        search();
        if (rows && rows->Active() && key.isValid() && !key.toString().isEmpty())
            rows->Locate(keyField, key);
    } catch (...) {
        if (rows)
            rows->EnableControls();
        throw;
    }
    if (rows)
        rows->EnableControls();
}

void TfwLocateForm::ShowSearchPanel(bool show)
{
    m_panel->setVisible(show);
}

bool TfwLocateForm::ConfirmWarning(const QString &text)
{
    return ShowFrameworkMessage(text, QString(), mtWarning, MsgButtons({mbYes, mbNo}), 2, true, 0, -1, -1) == mrYes;
}

void TfwLocateForm::RefreshData()
{
    DoRefresh(QString());
}

void TfwLocateForm::RunSearch(const QString &text)
{
    TfwHourglass hourglass;
    Search(text);
}

bool TfwLocateForm::ResultOpen() const
{
    dataset::DataSet *ds = GetDataSet();
    return ds && ds->Active();
}

int TfwLocateForm::ResultRowCount() const
{
    return ResultOpen() ? GetDataSet()->RecordCount() : 0;
}

void TfwLocateForm::acceptIfOpen()
{
    if (ResultOpen())
        AcceptRow();
}

void TfwLocateForm::acceptIfRows()
{
    if (ResultRowCount() > 0)
        AcceptRow();
}

bool TfwLocateForm::OptionsOpen() const
{
    return !m_panelOptions->isHidden();
}

void TfwLocateForm::SpeedButtonClick()
{
    if (OptionsOpen()) {
        m_sheet->CommitEdit();
        m_panelOptions->hide();
        m_speedButton->setArrowType(Qt::DownArrow);
        SaveOptions();
        RunSearch(m_edtTexto->text());
    } else {
        m_panelOptions->show();
        m_speedButton->setArrowType(Qt::UpArrow);
    }
}

void TfwLocateForm::SaveOptions()
{
    if (m_maxRowsNode)
        WriteCommonInteger(kMaxRows, m_maxRowsNode->AsInteger());
}

void TfwLocateForm::NavigateRecord(int direction)
{
    dataset::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active())
        return;
    switch (direction) {
    case 0:
        ds->First();
        break;
    case 1:
        ds->Prior();
        break;
    case 2:
        ds->Next();
        break;
    case 3:
        ds->Last();
        break;
    default:
        break;
    }
}

void TfwLocateForm::TimerTimer()
{
    if (m_typing.Tick(m_edtTexto->text(), true) != TfwIncrementalSearch::Search)
        return;
    m_timer->stop();
    RunSearch(m_edtTexto->text());
}

bool TfwLocateForm::editKeyPress(QKeyEvent *event)
{
    m_typing.KeyDown();
    m_timer->stop();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const TfwIncrementalSearch::Action action = m_typing.LocateEnter(ResultOpen(), ResultRowCount());
        if (action == TfwIncrementalSearch::Search)
            RunSearch(m_edtTexto->text());
        else if (action == TfwIncrementalSearch::Accept)
            AcceptRow();
        return true;
    }
    if (key == Qt::Key_Escape && CloseOnEscape) {
        CloseModule();
        return true;
    }
    if (!ResultOpen())
        return false;
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        TfwDBGrid *grid = Grid();
        grid->setFocus();
        QKeyEvent copy(QEvent::KeyPress, key, event->modifiers(), event->text());
        QCoreApplication::sendEvent(grid, &copy);
        QCoreApplication::processEvents();
        m_edtTexto->setFocus();
        return true;
    }
    case Qt::Key_End:
        NavigateRecord(3);
        return true;
    case Qt::Key_Home:
        NavigateRecord(0);
        return true;
    case Qt::Key_Up:
        NavigateRecord(1);
        return true;
    case Qt::Key_Down:
        NavigateRecord(2);
        return true;
    default:
        return false;
    }
}

bool TfwLocateForm::gridKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        acceptIfRows();
        return true;
    }
    if (key == Qt::Key_B && (event->modifiers() & Qt::ControlModifier)) {
        Find();
        return true;
    }
    return TypeIntoSearchEdit(event, m_edtTexto);
}

bool TfwLocateForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edtTexto) {
        if (event->type() == QEvent::KeyPress && editKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (m_typing.KeyUp(k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
                m_timer->start();
        }
    } else if (Grid() && watched == Grid()) {
        if (event->type() == QEvent::KeyPress && gridKeyPress(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (Grid() && watched == Grid()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        acceptIfRows();
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

void TfwLocateForm::saveLayout()
{
    if (!Grid() || Constructing())
        return;
    WriteObjectText(kGrid, m_gridPanel->LayoutText());
}

void TfwLocateForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    if (m_maxRowsNode) {
        // A stored value outside the range (written by hand) is not taken.
        try {
            m_maxRowsNode->SetValue(ReadCommonInteger(kMaxRows, LocateDefaultMaxRows));
        } catch (...) {
        }
    }
    m_gridPanel->ApplyStoredLayout(ReadObjectText(kGrid, QString()));
}

void TfwLocateForm::ExecuteCommand(int code)
{
    switch (code) {
    case 0:
        InsertRecord();
        return;
    case 2:
        DeleteRecord();
        return;
    case 4:
        RefreshData();
        return;
    case 7:
    case 8:
    case 9:
    case 10:
        NavigateRecord(code - 7);
        return;
    default:
        TfwModuleStoreForm::ExecuteCommand(code);
    }
}

void TfwLocateForm::Find()
{
    m_gridPanel->FindRows();
}

void TfwLocateForm::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    if (!m_firstShow)
        return;
    m_firstShow = false;
    m_panelOptions->hide();
    m_speedButton->setArrowType(Qt::DownArrow);
    if (Grid()->Columns().count() == 1) {
        try {
            ApplyDefaultColumns(m_defaultColumns, Grid());
        } catch (...) {
        }
    }
    const QVariant key = Link()->KeyValue;
    if (key.isValid() && !key.isNull()) {
        RunSearch(key.toString());
        showTextSelected(key.toString());
    }
}

} // namespace talvo
