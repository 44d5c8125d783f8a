/*
 * Lets the user set filter values in a sheet, then fills an in-memory table with summary rows and
 * shows it in a read-only grid below. Explore drives this from the button, from Enter in the
 * sheet, from command 4 or from a link value holding a list; it empties the table, runs BuildTree
 * and binds the result to the grid. Enter or a double click on the grid goes to OpenDetail. The
 * names in m_filterNodes tie sheet nodes to the stored user data and to the link values, so their
 * order and spelling matter.
 */
#include "framework/forms/ui/fwModuleNavigate.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/core/Color.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

const QString kNavigateSheetWidth = QStringLiteral("DataSheetWidth");
const QString kNavigateSplitterTop = QStringLiteral("SplitterTop");
const QString kNavigateGrid = QStringLiteral("Grid");

QFrame *navigatePanel(QWidget *parent, const QString &name, const QColor &color)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    return panel;
}

QFrame *navigateLine(QWidget *parent, const QString &name, const QColor &color)
{
    auto *line = navigatePanel(parent, name, color);
    line->setFixedHeight(1);
    return line;
}

} // namespace

TfwModuleNavigateForm::TfwModuleNavigateForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_source(new dataset::DataSource(this))
{
    BottomBar()->hide();
    SizeMode = 2;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE9, 0xE9, 0xE9));
    setPalette(pal);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigateLine(ClientArea(), QStringLiteral("Shape1"), QColor(Qt::gray)));

    m_splitter = new QSplitter(Qt::Vertical, ClientArea());
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setHandleWidth(7);
    m_splitter->setOpaqueResize(true);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    m_panel2 = navigatePanel(m_splitter, QStringLiteral("Panel2"), QColor(0xF2, 0xF2, 0xF2));
    m_panel2->setMinimumHeight(75);
    auto *top = new QHBoxLayout(m_panel2);
    top->setContentsMargins(8, 8, 8, 8);
    auto *sheetPanel = navigatePanel(m_panel2, QStringLiteral("DataSheetPanel"), QColor(Qt::white));
    sheetPanel->setFrameShape(QFrame::Box);
    sheetPanel->setStyleSheet(QStringLiteral("QFrame#DataSheetPanel { border: 1px solid silver; }"));
    auto *sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(1, 1, 1, 1);
    m_sheet = new TfwDataSheet(sheetPanel);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetColor(QColor(Qt::white));
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->SetCaptionWidth(146);
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | soSeparator | soTreeLines | soButtons | soIndentTop);
    // The key is passed by reference; clearing it leaves the sheet no Enter to act on after the
    // handler returns.
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            guarded([this] { Explore(); });
        }
    };
    sheetLayout->addWidget(m_sheet);
    top->addWidget(sheetPanel, 1);
    auto *panel3 = new QWidget(m_panel2);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto *buttons = new QVBoxLayout(panel3);
    buttons->setContentsMargins(8, 0, 0, 0);
    m_btnExecute = new QPushButton(QStringLiteral("Explorar"), panel3);
    m_btnExecute->setObjectName(QStringLiteral("btnExecute"));
    connect(m_btnExecute, &QPushButton::clicked, this, [this] { guarded([this] { Explore(); }); });
    buttons->addWidget(m_btnExecute);
    buttons->addStretch(1);
    top->addWidget(panel3);

    auto *panelResult = new QWidget(m_splitter);
    panelResult->setObjectName(QStringLiteral("panelResult"));
    auto *resultLayout = new QVBoxLayout(panelResult);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    m_gridPanel = new TfwGridPanel(panelResult);
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_source);
    resultLayout->addWidget(m_gridPanel);
    // The order fixes the splitter's indexes: 0 is the parameter panel and 1 the results. The
    // stretch factors, the sizes here and in LoadUserData, and parameterPanelHeight count on it.
    m_splitter->addWidget(m_panel2);
    m_splitter->addWidget(panelResult);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({75, 300});

    auto *foot = navigatePanel(ClientArea(), QStringLiteral("panFoot"), QColor(0xE8, 0xE8, 0xE8));
    foot->setFixedHeight(14);
    auto *footLayout = new QVBoxLayout(foot);
    footLayout->setContentsMargins(0, 0, 0, 0);
    footLayout->setSpacing(0);
    footLayout->addWidget(navigateLine(foot, QStringLiteral("Shape6"), QColor(Qt::gray)));
    auto *gripRow = new QHBoxLayout();
    gripRow->addStretch(1);
    TSizeGripPanel::AddToBar(foot, gripRow);
    footLayout->addLayout(gripRow, 1);
    layout->addWidget(foot);

    TfwDBGrid *grid = Grid();
    grid->SetReadOnly(true);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->SetFixedColor(TColor(0xDDDDDD));
    grid->SetColor(TColor(0xE9E9E9));
    grid->SetOptions((grid->Options() | dgColLines | dgRowLines) & ~(dgAlwaysShowEditor | dgEditing));
    grid->CurrentRowColor = TColor(0xC4FFFF);
    grid->TitleSort = false;
    grid->EnterAsTab = false;
    // Hidden until SetResultDataSet gives it a data set, so no empty grid shows before the first
    // Explore.
    grid->hide();
    // Two filters are needed: key presses arrive at the grid, mouse events at its viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->OnLayoutChanged = [this] { saveLayout(); };

    createResultTable();
}

TfwModuleNavigateForm::~TfwModuleNavigateForm()
{
    // The grid, a child widget, outlives this destructor and is deleted by the base; a layout
    // change then would call saveLayout on an object partly gone.
    if (Grid())
        Grid()->OnLayoutChanged = nullptr;
    // Detached here too, so the source no longer follows the table while the window's children are
    // deleted one by one.
    m_source->setDataSet(nullptr);
}

TfwDBGrid *TfwModuleNavigateForm::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

void TfwModuleNavigateForm::createResultTable()
{
    using dataset::FieldType;
    m_resultTable = new TfwMemoryDataSet(this);
    m_resultTable->setObjectName(QStringLiteral("ResultTable"));
    m_resultTable->addFieldDef(QStringLiteral("Codigo"), FieldType::Smallint, 0, true);
    m_resultTable->addFieldDef(QStringLiteral("Descripcion"), FieldType::String, 40);
    m_resultTable->addFieldDef(QStringLiteral("Registros"), FieldType::Largeint);
    m_resultTable->addFieldDef(QStringLiteral("Unidades"), FieldType::Currency);
    m_resultTable->addFieldDef(QStringLiteral("Importe"), FieldType::Currency);
    m_resultTable->addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
    m_resultTable->addFieldDef(QStringLiteral("Libre"), FieldType::Largeint);
    m_resultTable->CreateTable();

    // Display settings by field: a label or format with no text, or a width of 0, leaves what the
    // field was created with. Codigo, Unidades and Libre start hidden but can still hold values
    // for code that reads them.
    struct Shown {
        const char *name;
        const char *label;
        const char *format;
        int width;
        bool visible;
    };
    const Shown shown[] = {
        {"Codigo", "", "", 0, false},
        {"Descripcion", "Tipo", "", 30, true},
        {"Registros", "Nº Registros", "#,##0;; ", 8, true},
        {"Unidades", "Unidades", "#,##0.####;; ", 10, false},
        {"Importe", "Importe", "#,##0.00##;; ", 15, true},
        {"Fecha", "Última Fecha", "", 12, true},
        {"Libre", "Libre", "", 0, false},
    };
    for (const Shown &s : shown) {
        dataset::Field *field = m_resultTable->FieldByName(QString::fromLatin1(s.name));
        if (*s.label)
            field->setDisplayLabel(QString::fromUtf8(s.label));
        if (*s.format)
            field->setDisplayFormat(QString::fromUtf8(s.format));
        if (s.width)
            field->setDisplayWidth(s.width);
        field->setVisible(s.visible);
    }
    m_resultTable->FieldByName(QStringLiteral("Fecha"))->setAlignment(dataset::Alignment::Center);
}

void TfwModuleNavigateForm::SetResultDataSet(TfwMemoryDataSet *dataSet)
{
    TfwDBGrid *grid = Grid();
    // The grid is detached while its column goes back to the first, so the move does not act on
    // the old rows. Passing the same data set again, as a second Explore does, binds it afresh;
    // null hides the grid.
    m_source->setDataSet(nullptr);
    if (grid->ColumnCount() > 0)
        grid->SetSelectedIndex(0);
    m_source->setDataSet(dataSet);
    if (dataSet && dataSet->Active())
        dataSet->First();
    grid->setVisible(dataSet != nullptr);
    grid->CloseEditor();
}

void TfwModuleNavigateForm::Explore()
{
    TfwHourglass hourglass;
    // Controls stay off while rows are emptied and added, so the grid does not follow each one. A
    // failure in BuildTree turns them on again before rethrowing; otherwise that waits until the
    // table is bound, and the filled result appears in one step.
    m_resultTable->DisableControls();
    try {
        m_resultTable->EmptyTable();
        BuildTree();
    } catch (...) {
        m_resultTable->EnableControls();
        throw;
    }
    SetResultDataSet(m_resultTable);
    m_resultTable->EnableControls();
    Grid()->setFocus();
}

void TfwModuleNavigateForm::ExecuteCommand(int code)
{
    if (code == 4)
        Explore();
    else
        TfwModuleStoreForm::ExecuteCommand(code);
}

int TfwModuleNavigateForm::parameterPanelHeight() const
{
    const QList<int> sizes = m_splitter->sizes();
    return sizes.isEmpty() ? m_panel2->height() : sizes.first();
}

void TfwModuleNavigateForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The value read is kept so that SaveUserData writes the width only if it has changed since;
    // the panel height below works alike.
    m_captionWidth = ReadInteger(kNavigateSheetWidth, m_sheet->CaptionWidth());
    m_sheet->SetCaptionWidth(m_captionWidth);
    m_panelHeight = ReadInteger(kNavigateSplitterTop, parameterPanelHeight());
    QList<int> sizes = m_splitter->sizes();
    const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
    // The lower part gets the rest, at least 1. Example: sizes 150 and 450 give a total of 600; a
    // stored height of 200 yields 200 and 400, one of 700 yields 700 and 1, which the splitter
    // then fits to its real height.
    m_splitter->setSizes({m_panelHeight, qMax(total - m_panelHeight, 1)});

    m_gridPanel->ApplyStoredLayout(ReadObjectText(kNavigateGrid, QString()));
    // A layout left with exactly one column is dropped; none, two or more are kept as they are.
    if (Grid()->Columns().count() == 1)
        Grid()->Columns().clear();
    Grid()->LayoutChanged();
    // Each filter's node name is also its storage key, so renaming a node loses its saved text.
    for (const QString &name : m_filterNodes)
        SetNodeText(name, ReadString(name, QString()));
}

void TfwModuleNavigateForm::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    if (m_sheet->CaptionWidth() != m_captionWidth)
        WriteInteger(kNavigateSheetWidth, m_sheet->CaptionWidth());
    if (parameterPanelHeight() != m_panelHeight)
        WriteInteger(kNavigateSplitterTop, parameterPanelHeight());
    for (const QString &name : m_filterNodes)
        WriteString(name, NodeText(name));
}

// The name must belong to a node of the sheet, as the result of FindNode is used directly;
// SetNodeText has the same rule.
QString TfwModuleNavigateForm::NodeText(const QString &name) const
{
    return m_sheet->FindNode(name)->GetValue().toString();
}

void TfwModuleNavigateForm::SetNodeText(const QString &name, const QString &value)
{
    m_sheet->FindNode(name)->SetValue(value);
}

// Adds one complete row and posts it, for use once Explore has emptied the table. The type text
// goes into Descripcion, whose column is headed "Tipo"; Libre is not written.
void TfwModuleNavigateForm::AppendResultRow(
    int codigo, const QString &tipo, qint64 registros, Currency unidades, Currency importe, const QDateTime &fecha)
{
    m_resultTable->Append();
    m_resultTable->FieldByName(QStringLiteral("Codigo"))->setAsInteger(codigo);
    m_resultTable->FieldByName(QStringLiteral("Descripcion"))->setAsString(tipo);
    m_resultTable->FieldByName(QStringLiteral("Registros"))->setAsLargeInt(registros);
    m_resultTable->FieldByName(QStringLiteral("Unidades"))->setAsCurrency(unidades);
    m_resultTable->FieldByName(QStringLiteral("Importe"))->setAsCurrency(importe);
    // An invalid date is the way to say there is none: Fecha is then not assigned.
    if (fecha.isValid())
        m_resultTable->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(fecha);
    m_resultTable->Post();
}

// Sets up the painter, then lets the grid draw the cell's text. Heading also strips bold, italic,
// underline and strike-out; the grey, red and green inks change the pen alone, and Normal draws
// with the painter as it came. The pen and font are not put back afterwards, so a caller that goes
// on drawing must set its own.
void TfwModuleNavigateForm::DrawResultCell(
    TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column, TfwNavigateInk ink)
{
    switch (ink) {
    case TfwNavigateInk::Heading: {
        painter.setPen(GridQColor(colors::clBlack));
        QFont font = painter.font();
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
        painter.setFont(font);
        break;
    }
    case TfwNavigateInk::Grey:
        painter.setPen(GridQColor(colors::clGray));
        break;
    case TfwNavigateInk::Red:
        painter.setPen(GridQColor(colors::clRed));
        break;
    case TfwNavigateInk::Green:
        painter.setPen(GridQColor(colors::clGreen));
        break;
    case TfwNavigateInk::Normal:
        break;
    }
    grid.DrawCellText(painter, rect, column);
}

void TfwModuleNavigateForm::saveLayout()
{
    // Layout changes made while the window is built are not the user's and must not replace the
    // stored layout.
    if (Constructing())
        return;
    WriteObjectText(kNavigateGrid, m_gridPanel->LayoutText());
}

void TfwModuleNavigateForm::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    m_sheet->setFocus();
    try {
        m_sheet->SetSelectedItem(1);
    } catch (const std::exception &) {
        // A sheet with fewer nodes keeps its current one.
    }
    // A link value that is an array fills the filter nodes and explores.
    const QVariant key = Link()->KeyValue;
    // A single value, or a window with no filter nodes, ends here: the sheet waits for the user to
    // explore.
    if (m_filterNodes.isEmpty() || (key.typeId() != QMetaType::QVariantList && key.typeId() != QMetaType::QStringList))
        return;
    const QVariantList values = key.toList();
    // Values pair with nodes by position and stop at the shorter list: with 2 nodes, 3 values fill
    // both and the third is dropped, while 1 value leaves the second node as it was.
    for (qsizetype i = 0; i < values.size() && i < m_filterNodes.size(); ++i)
        SetNodeText(m_filterNodes.at(i), values.at(i).toString());
    guarded([this] { Explore(); });
}

bool TfwModuleNavigateForm::eventFilter(QObject *watched, QEvent *event)
{
    // The base window watches its children while this one is still being built.
    TfwDBGrid *grid = Grid();
    const bool resultOpen = m_source->dataSet() && m_source->dataSet()->Active();
    if (grid && watched == grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([this] { OpenDetail(); });
            return true;
        }
    }
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Titles and the row indicator are headers, so a valid index is a data cell.
        const QModelIndex index = grid->indexAt(pos);
        // Besides a valid cell, an open result is required; otherwise the double click goes on to
        // the base.
        if (resultOpen && index.isValid()) {
            guarded([this] { OpenDetail(); });
            return true;
        }
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

} // namespace talvo
