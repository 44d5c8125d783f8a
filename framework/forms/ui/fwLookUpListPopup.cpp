#include "framework/forms/ui/fwLookUpListPopup.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwEditorRules.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSetModel.h"

namespace talvo {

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
    popup->show();
    popup->raise();
}

TfwLookUpListPopup::TfwLookUpListPopup(TfwLookUpList *list, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_view(new QTableView(this))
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
    dataset::DataSet *ds = m_list->GetListDataSet();
    if (!ds || !ds->Active())
        return;
    const int row = m_model->currentRow();
    if (row >= 0)
        m_view->selectRow(row);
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
