#include "framework/forms/ui/fwLookUpListPopup.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleHints>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwEditorRules.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSetModel.h"

namespace talvo {

namespace {

// Drops the rest of a double click whose first click closed a drop-down:
// the second press, the double click and the release that ends them, where
// the list was. It goes once that release came, the double-click time
// passed, a press came elsewhere, a key was pressed or another drop-down
// opened.
class DoubleClickRest final : public QObject {
public:
    explicit DoubleClickRest(const QRect &where)
    {
        const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        m_where = where.adjusted(-distance, -distance, distance, distance);
        m_clock.start();
        qApp->installEventFilter(this);
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] { finish(); });
    }
    ~DoubleClickRest() override { qApp->removeEventFilter(this); }
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_done)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_clock.elapsed() > QApplication::doubleClickInterval()
                || !m_where.contains(static_cast<QMouseEvent *>(event)->globalPosition().toPoint())) {
                finish();
                break;
            }
            m_eating = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (!m_eating)
                break;
            finish();
            return true;
        case QEvent::KeyPress:
            finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QRect m_where; // on the screen
    QElapsedTimer m_clock;
    bool m_eating = false;
    bool m_done = false;
};

QPointer<DoubleClickRest> &doubleClickRest()
{
    static QPointer<DoubleClickRest> rest;
    return rest;
}

} // namespace

void DropDoubleClickRest(const QWidget *list)
{
    if (doubleClickRest())
        doubleClickRest()->finish();
    doubleClickRest() = new DoubleClickRest(QRect(list->mapToGlobal(QPoint(0, 0)), list->size()));
}

void MakeDropDownWindow(QWidget *popup)
{
    popup->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
    popup->setFocusPolicy(Qt::NoFocus);
}

void ShowDropDown(QWidget *popup, QWidget *control)
{
    const QRect bounds(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QScreen *screen = control->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    popup->move(PlaceDropDown(bounds, popup->size(), area));
    if (doubleClickRest())
        doubleClickRest()->finish();
    popup->show();
    popup->raise();
}

// The rows. A row pressed becomes current (and so the list's key); the
// release on it, or a double click, picks it.
class TfwLookUpListPopup::RowsView final : public QTableView {
public:
    explicit RowsView(TfwLookUpListPopup *popup)
        : QTableView(popup)
        , m_popup(popup)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTableView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_popup->pickedAt(event->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QTableView::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton)
            m_popup->pickedAt(event->position().toPoint());
    }

private:
    TfwLookUpListPopup *m_popup;
};

TfwLookUpListPopup::TfwLookUpListPopup(TfwLookUpList *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_view(new RowsView(this))
    , m_model(new dataset::DataSetModel(this))
{
    MakeDropDownWindow(this);
    // The list starts hidden.
    hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_model->setReadOnly(true);
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->hide();
    m_view->verticalHeader()->hide();
    m_view->setFocusPolicy(Qt::NoFocus);
    connect(m_list, &TfwLookUpList::keyValueChanged, this, [this] { syncCurrentRow(); });
    // Whatever moves the highlight (the arrow keys the editing control hands
    // on, a press on a row) moves the list's key with it.
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            if (current.isValid())
                takeRow(current.row());
        });
}

TfwLookUpListPopup::~TfwLookUpListPopup() = default;

void TfwLookUpListPopup::DropDown(QWidget *control)
{
    Prepare(control);
    if (control)
        ShowDropDown(this, control);
    else
        show();
}

void TfwLookUpListPopup::Prepare(QWidget *control)
{
    const QWidget *owner = control ? control : parentWidget();
    m_list->SetMeasures(QFontMetrics(font()).horizontalAdvance(u'0'), owner ? owner->width() : -1);
    m_list->SetCompany(CurrentCompany);
    m_list->ShowList();
    m_model->setDataSource(m_list->ListSource());

    if (!m_menu && m_list->HasPopupMenu()) {
        m_menu = new QMenu(this);
        m_menu->addAction(TfwLookUpList::EditItemText(), m_list, &TfwLookUpList::EditItemChosen);
    }
    m_list->SetPopupMenuObject(m_menu);

    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    resize(m_list->ClientWidth(), rowHeight * m_list->RowCount() + 2 * m_view->frameWidth());
}

void TfwLookUpListPopup::CloseUp()
{
    hide();
    m_model->setDataSource(nullptr);
    m_list->CloseListEntry();
}

void TfwLookUpListPopup::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    if (event->key() == Qt::Key_Backspace)
        m_list->ProcessSearchKey(QChar(8));
    else if (event->key() == Qt::Key_Escape) {
        m_list->ProcessSearchKey(QChar(27));
        CloseUp();
    } else if (text.size() == 1 && text.at(0).unicode() >= 32)
        m_list->ProcessSearchKey(text.at(0));
    else
        QWidget::keyPressEvent(event);
}

void TfwLookUpListPopup::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_menu)
        m_menu->popup(event->globalPos());
}

void TfwLookUpListPopup::syncCurrentRow()
{
    if (m_syncing)
        return;
    dataset::DataSet *ds = m_list->GetListDataSet();
    if (!ds || !ds->Active())
        return;
    const int row = m_model->currentRow();
    if (row >= 0) {
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        m_view->selectRow(row);
    }
}

void TfwLookUpListPopup::takeRow(int row)
{
    if (m_syncing)
        return;
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    m_list->SelectRecord(row + 1);
}

void TfwLookUpListPopup::pickedAt(const QPoint &viewportPos)
{
    // The second click of a double click finds the list already closed.
    if (!isVisible())
        return;
    const QModelIndex index = m_view->indexAt(viewportPos);
    if (!index.isValid())
        return;
    takeRow(index.row());
    DropDoubleClickRest(this);
    emit rowPicked();
}

void InstallLookUpListModuleOpener()
{
    TfwLookUpList::SetModuleOpener([](const QString &className, const QVariant &key) {
        TfwModuleForm *form = CreateModule(className);
        if (!key.isNull())
            form->Link()->KeyValue = key;
        form->ShowModule();
    });
}

} // namespace talvo
