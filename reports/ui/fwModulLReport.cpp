/*
 * Shows a line report in a viewer, with an optional side panel of tiles that trigger the actions
 * of a drill-down menu. SetReport and SetDrillDownMenu fill the window; tiles and popup then
 * depend on the grid's current row, which LineSelected checks. Typed keys and command 3 share one
 * search object, made on first use and pointed at the grid's dataset each time. Resized columns
 * set DesignChanged, which CanClose turns into a question. The calling window is blocked once this
 * one is shown and released in BeforeDestroy.
 */
#include "reports/ui/fwModulLReport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "framework/data/fwDBSear.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/ReportEngine.h"
#include "reports/ui/GridMenu.h"
#include "reports/ui/ReportEngineViewer.h"

namespace talvo::reports {

namespace {
const QString kSelectLineFirst = QStringLiteral("Seleccione primero una línea");

// A frame one pixel thick, coloured through its palette's Window role, which Qt fills in only
// because autoFillBackground is on.
QFrame *greyLine(QWidget *parent, bool vertical, const QColor &color)
{
    auto *line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, color);
    line->setPalette(pal);
    if (vertical)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// Removes menu mnemonic marks: a single & disappears and && becomes one &, so "&Ver A && B" gives
// "Ver A & B".
QString strippedCaption(const QString &caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}
} // namespace

TfwModuleLReportPreview::TfwModuleLReportPreview(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Informe"));
    BottomBar()->hide();
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(greyLine(ClientArea(), false, Qt::gray));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    outer->addLayout(row, 1);
    row->addWidget(greyLine(ClientArea(), true, Qt::gray));

    m_panReport = new QFrame(ClientArea());
    m_panReport->setObjectName(QStringLiteral("panReport"));
    auto *reportLayout = new QVBoxLayout(m_panReport);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new TLineReportViewer(m_panReport);
    m_viewer->setObjectName(QStringLiteral("Viewer"));
    reportLayout->addWidget(m_viewer);
    row->addWidget(m_panReport, 1);

    m_panDrillDown = new QFrame(ClientArea());
    m_panDrillDown->setObjectName(QStringLiteral("panDrillDown"));
    m_panDrillDown->setFixedWidth(120);
    m_panDrillDown->setAutoFillBackground(true);
    QPalette pal = m_panDrillDown->palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    pal.setColor(QPalette::WindowText, Qt::gray);
    m_panDrillDown->setPalette(pal);
    auto *drillLayout = new QHBoxLayout(m_panDrillDown);
    drillLayout->setContentsMargins(0, 0, 0, 0);
    drillLayout->setSpacing(0);
    drillLayout->addWidget(greyLine(m_panDrillDown, true, QColor(0xC0, 0xC0, 0xC0)));
    m_panDrillDown->hide();
    row->addWidget(m_panDrillDown);

    // A resize only raises the flag; the report hears of the new widths in CanClose, if the user
    // agrees.
    m_viewer->OnColumnsResized = [this](TLineCustomReportViewer &) { DesignChanged = true; };
    m_viewer->OnGridKeyPress = [this](TLineCustomReportViewer &, QChar &key) { gridKeyPress(key); };
    m_viewer->Grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in viewport coordinates, hence the mapping
    // through the viewport and not the grid.
    connect(m_viewer->Grid(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { showPopup(m_viewer->Grid()->viewport()->mapToGlobal(pos)); });
}

TfwModuleLReportPreview::~TfwModuleLReportPreview() = default;

void TfwModuleLReportPreview::SetReport(TCustomLineReport *report)
{
    m_viewer->SetReport(report);
}

void TfwModuleLReportPreview::SetDrillDownMenu(QMenu *menu)
{
    m_menu = menu;
    if (!menu)
        return;
    m_panDrillDown->show();
    if (!m_tiles) {
        m_tiles = new TTileBoard(m_panDrillDown);
        m_tiles->setObjectName(QStringLiteral("TileBoard"));
        m_panDrillDown->layout()->addWidget(m_tiles);
    }
    m_tiles->SetTileHeight(44);
    // The panel's grey line takes one pixel, which leaves 120 - 1 = 119 for the tile.
    m_tiles->SetTileWidth(m_panDrillDown->width() - 1);
    m_tiles->TitleFont() = m_panDrillDown->font();
    const QColor back = m_panDrillDown->palette().color(QPalette::Window);
    m_tiles->SetColor(back);
    m_tiles->SetTileColor(back);
    m_tiles->OnTileClick = [this](TTileBoard &, TTile &tile) { TileClick(tile); };
    // Emptied before the refill, so a second call replaces the tiles instead of adding to them.
    m_tiles->Tiles().Clear();
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || action->text() == QStringLiteral("-"))
            continue;
        TTile &tile = m_tiles->Tiles().Add();
        tile.Caption = strippedCaption(action->text());
        // The QPointer becomes null when the action is deleted, and the tile then does nothing.
        tile.OnClick = [action = QPointer<QAction>(action)](QObject *) {
            if (action)
                action->trigger();
        };
        tile.MenuItem = action;
        tile.HotColor = QColor(0xDD, 0xDD, 0xDD);
        tile.HotFontColor = QColor(0, 0, 0xFF);
        // A checked entry works without a selected line; TileClick tests this tag. The state is
        // read once, so checking the action later changes nothing until SetDrillDownMenu runs
        // again.
        if (action->isChecked())
            tile.Tag = QStringLiteral("1");
    }
    m_tiles->update();
}

// False without an active, non-empty dataset. Otherwise the kind of the grid's current row
// decides, and only detail and band rows count.
bool TfwModuleLReportPreview::LineSelected() const
{
    TLineReportGrid *grid = m_viewer->Grid();
    dataset::DataSet *ds = grid->DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return false;
    const int kind = grid->RowKind(grid->CurrentRow());
    return kind == int(TLineKind::Detail) || kind == int(TLineKind::Band);
}

void TfwModuleLReportPreview::TileClick(TTile &tile)
{
    if (!tile.OnClick)
        return;
    if (tile.Tag != QStringLiteral("1") && !LineSelected()) {
        ShowInformation(kSelectLineFirst);
        return;
    }
    tile.OnClick(tile.MenuItem);
}

void TfwModuleLReportPreview::showPopup(const QPoint &pos)
{
    if (!m_menu)
        return;
    // Unlike the tiles, the popup makes no exception for checked entries: without a selected line
    // the menu does not open.
    if (!LineSelected()) {
        ShowInformation(kSelectLineFirst);
        return;
    }
    m_menu->popup(pos);
}

// Starts a search from the grid. A character from space to z becomes the search text, code 2
// repeats the last search, and other keys are left untouched.
void TfwModuleLReportPreview::gridKeyPress(QChar &key)
{
    const bool again = key == QChar(2);
    if (!again && (key < u' ' || key > u'z'))
        return;
    if (!m_search)
        m_search = new TfwDBSearch(this);
    // Set on each use, because the grid's dataset can differ from the one the search object had
    // before.
    m_search->SetDataSet(m_viewer->Grid()->DataSet());
    m_search->SetOwnerForm(this);
    if (again)
        m_search->SearchNextAgain();
    else {
        m_search->SearchText = QString(key);
        m_search->Execute();
    }
    // Blanked through the reference once a search has used the key; keys refused above keep their
    // value.
    key = QChar();
}

void TfwModuleLReportPreview::Refresh()
{
    TCustomLineReport *report = m_viewer->Report();
    if (!report)
        return;
    TLineReportGrid *grid = m_viewer->Grid();
    dataset::DataSet *ds = grid->DataSet();
    // Without an active dataset the record number falls back to 1.
    const int recNo = ds && ds->Active() ? ds->RecNo() : 1;
    // How far the current row lies below the top visible one: row 12 with row 5 on top gives 7. A
    // current row scrolled off above the top gives 0 instead of a negative offset.
    const int offset = std::max(0, grid->CurrentRow() - grid->rowAt(0));
    report->RequestRefresh(recNo, offset);
}

void TfwModuleLReportPreview::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeat releases are skipped, so holding F5 down asks for one refresh, when the key is
    // let go.
    if (event->key() == Qt::Key_F5 && !event->isAutoRepeat()) {
        Refresh();
        return;
    }
    TfwModuleStoreForm::keyReleaseEvent(event);
}

void TfwModuleLReportPreview::ExecuteCommand(int code)
{
    TfwModuleStoreForm::ExecuteCommand(code);
    dataset::DataSet *ds = m_viewer->Grid()->DataSet();
    switch (code) {
    case 3: {
        if (!m_search)
            m_search = new TfwDBSearch(this);
        m_search->SetDataSet(ds);
        m_search->SetOwnerForm(this);
        // This command opens the search with an empty text, whereas gridKeyPress starts it with
        // the typed character.
        m_search->SearchText.clear();
        m_search->Execute();
        break;
    }
    case 4:
        Refresh();
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        MoveByCommand(ds, code);
        break;
    default:
        break;
    }
}

// The base class may refuse first. With DesignChanged set, yes passes the widths on to the report
// and no drops them; both clear the flag, so a second call does not ask again.
bool TfwModuleLReportPreview::CanClose()
{
    if (!TfwModuleStoreForm::CanClose())
        return false;
    if (!DesignChanged)
        return true;
    const int answer = MessageDialog(QStringLiteral("¿Desea guardar los cambios del Diseño?"), mtConfirmation,
        MsgButtons({mbYes, mbNo, mbCancel}), 0);
    // Anything but a clear yes or no counts as cancel: the window stays open and DesignChanged
    // stays set.
    if (answer == mrCancel || (answer != mrYes && answer != mrNo))
        return false;
    if (answer == mrYes) {
        if (TCustomLineReport *report = m_viewer->Report())
            report->NotifyColumnWidthsChanged();
    }
    DesignChanged = false;
    return true;
}

void TfwModuleLReportPreview::AfterShowModule()
{
    TfwModuleStoreForm::AfterShowModule();
    BlockCaller();
}

void TfwModuleLReportPreview::BeforeDestroy()
{
    // Pairs with BlockCaller in AfterShowModule and comes before the base class tears the window
    // down.
    UnblockCaller();
    TfwModuleStoreForm::BeforeDestroy();
}

} // namespace talvo::reports
