/*
 * Provides two modal dialogs that edit a query design held outside them. The first works directly
 * on the maker it is given and leaves flags telling the caller which parts changed. The second
 * lists the stored views; to design one it reads the view into the design maker of m_views, runs
 * the selector on that maker and saves it back under the same name. Neither dialog owns the object
 * it works on, so that object must outlive the dialog.
 */
#include "framework/forms/queries/fwModuleQueryDesign.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/queries/fwQueryViewUi.h"

namespace talvo {

namespace {

// Button handlers run from Qt's signal delivery: errors end in the handler.
void guardedClick(QPushButton *button, QObject *context, std::function<void()> action)
{
    // The dialog is the connection's context, so the connection ends with it and the captured
    // `this` in the action is not used afterwards.
    QObject::connect(button, &QPushButton::clicked, context, [action = std::move(action)] {
        try {
            action();
        } catch (...) {
            // An exception must not travel through Qt's signal code, so it is handed to the
            // application handler and the dialog stays open.
            HandleApplicationException(std::current_exception());
        }
    });
}

QPushButton *viewDesignButton(
    QWidget *parent, const QString &name, const QString &caption, const QString &hint = QString())
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

} // namespace

// ---- query design

TfwModuleQueryDesign::TfwModuleQueryDesign(TfwCustomQueryMaker *maker, QWidget *owner)
    : QDialog(owner)
    , m_maker(maker)
{
    setWindowTitle(QStringLiteral("Diseñar Consulta"));
    m_filters = viewDesignButton(this, QStringLiteral("btnFitros"), QStringLiteral("Filtros"),
        QStringLiteral("Permite Seleccionar que campos deseamos filtrar."));
    m_columns = viewDesignButton(this, QStringLiteral("btnColumnas"), QStringLiteral("Columnas"),
        QStringLiteral("Permite Seleccionar los Campos que aparecen en la vista."));
    m_order = viewDesignButton(this, QStringLiteral("btnOrden"), QStringLiteral("Orden"),
        QStringLiteral("Permite Seleccionar el orden en que aparecen los datos."));
    m_close = viewDesignButton(this, QStringLiteral("btnCerrar"), QStringLiteral("Cerrar"));
    auto *layout = new QVBoxLayout(this);
    for (QPushButton *b : {m_filters, m_columns, m_order, m_close})
        layout->addWidget(b);
    guardedClick(m_filters, this, [this] { btnFitrosClick(); });
    guardedClick(m_columns, this, [this] { btnColumnasClick(); });
    guardedClick(m_order, this, [this] { btnOrdenClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfwModuleQueryDesign::Execute()
{
    // Cleared on each run, so a dialog object shown twice reports only the changes of its last
    // showing.
    ColumnsChanged = false;
    FiltersChanged = false;
    OrderChanged = false;
    // Blocks until the dialog closes. The result of exec is not used: the selectors have worked on
    // the maker already, so the flags count even when the dialog is dismissed with Esc.
    exec();
    return true;
}

void TfwModuleQueryDesign::btnColumnasClick()
{
    TfwHourglass hourglass;
    // A selector that returns false leaves the flag as it was, so a change made earlier in the
    // same showing is still reported.
    if (RunDesignSelector(TfwDesignPart::Columns, *m_maker))
        ColumnsChanged = true;
}

void TfwModuleQueryDesign::btnFitrosClick()
{
    TfwHourglass hourglass;
    if (RunDesignSelector(TfwDesignPart::Filters, *m_maker))
        FiltersChanged = true;
}

void TfwModuleQueryDesign::btnOrdenClick()
{
    TfwHourglass hourglass;
    if (RunDesignSelector(TfwDesignPart::Order, *m_maker))
        OrderChanged = true;
}

// ---- view designer

TfwModuleViewDesign::TfwModuleViewDesign(TfwQueryViews *views, QWidget *owner)
    : QDialog(owner)
    , m_views(views)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Diseñar Vistas"));
    m_list->setObjectName(QStringLiteral("ListBox"));
    auto *newView = viewDesignButton(this, QStringLiteral("btnNewView"), QStringLiteral("Nueva"));
    auto *remove = viewDesignButton(this, QStringLiteral("btnDelete"), QStringLiteral("Borrar"));
    auto *rename = viewDesignButton(this, QStringLiteral("btnRename"), QStringLiteral("Renombrar"));
    auto *columns = viewDesignButton(this, QStringLiteral("btnColumns"), QStringLiteral("Columnas"));
    m_filters = viewDesignButton(this, QStringLiteral("btnFilters"), QStringLiteral("Filtros"));
    auto *order = viewDesignButton(this, QStringLiteral("btnOrderBy"), QStringLiteral("Orden"));
    m_close = viewDesignButton(this, QStringLiteral("btnClose"), QStringLiteral("Cerrar"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    auto *listButtons = new QVBoxLayout;
    for (QPushButton *b : {newView, remove, rename})
        listButtons->addWidget(b);
    listButtons->addStretch();
    top->addLayout(listButtons);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {columns, m_filters, order})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    guardedClick(newView, this, [this] { btnNewViewClick(); });
    guardedClick(remove, this, [this] { btnDeleteClick(); });
    guardedClick(rename, this, [this] { btnRenameClick(); });
    guardedClick(columns, this, [this] { btnColumnsClick(); });
    guardedClick(m_filters, this, [this] { btnFiltersClick(); });
    guardedClick(order, this, [this] { btnOrderByClick(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfwModuleViewDesign::FillList()
{
    // Rebuilt from the store, so the selection is lost and has to be set again from ActiveView. A
    // name the store no longer has leaves no row selected.
    m_list->clear();
    m_list->addItems(m_views->ViewNames());
    m_list->setCurrentRow(-1);
    // The match covers the whole name and its case: "ventas" does not select "Ventas".
    const QList<QListWidgetItem *> found = m_list->findItems(ActiveView, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
}

bool TfwModuleViewDesign::Execute()
{
    FillList();
    exec();
    return true;
}

QString TfwModuleViewDesign::SelectedName() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // A list can have a current item that is not selected, so both are checked. An empty result
    // means no selection, and the callers treat it that way.
    return item && item->isSelected() ? item->text() : QString();
}

bool TfwModuleViewDesign::loadSelectedView()
{
    // Having no selection counts as success and leaves the design maker untouched. btnNewViewClick
    // relies on this: the new view then starts from whatever design is in memory.
    const QString name = SelectedName();
    if (name.isEmpty())
        return true;
    try {
        m_views->ReadView(name);
        return true;
    } catch (...) {
        // The error is shown here and turned into false, so callers must stop and not save a
        // design that was only partly read.
        HandleApplicationException();
        return false;
    }
}

void TfwModuleViewDesign::designSelected(int part)
{
    const QString name = SelectedName();
    if (name.isEmpty()) {
        ShowWarning(QStringLiteral("Seleccione la vista a Modificar"));
        return;
    }
    TfwHourglass hourglass;
    // The stored view has to be in the design maker before the selector opens, otherwise the
    // selector would edit another view's design and SaveView would store it under this name.
    if (!loadSelectedView())
        return;
    const auto which = static_cast<TfwDesignPart>(part);
    // When the selector reports no change nothing is written, though the design maker now holds
    // the selected view and no longer what it held before.
    if (!RunDesignSelector(which, *m_views->Design()))
        return;
    m_views->SaveView(name);
    // Only a change of columns is reported to the caller; filter and order changes are just
    // stored.
    if (which == TfwDesignPart::Columns)
        ColumnsChanged = true;
}

void TfwModuleViewDesign::btnColumnsClick()
{
    designSelected(int(TfwDesignPart::Columns));
}

void TfwModuleViewDesign::btnFiltersClick()
{
    designSelected(int(TfwDesignPart::Filters));
}

void TfwModuleViewDesign::btnOrderByClick()
{
    designSelected(int(TfwDesignPart::Order));
}

void TfwModuleViewDesign::btnNewViewClick()
{
    const std::optional<QString> name = AskViewName(QStringLiteral("Nueva Vista"), QString());
    if (!name || name->isEmpty())
        return;
    try {
        // Checked before the selected view is loaded, so a name already in use leaves the design
        // in memory as it was.
        if (m_views->Exists(*name)) {
            ShowWarning(QString::fromUtf8(kViewNameTaken));
            return;
        }
        // The new view starts as a copy of the selected one.
        if (!loadSelectedView() || !m_views->CreateView(*name))
            return;
    } catch (...) {
        HandleApplicationException();
        return;
    }
    // The list follows the store: the row is added only once the view exists there, and it becomes
    // current so the design buttons act on it.
    m_list->addItem(*name);
    m_list->setCurrentRow(m_list->count() - 1);
}

void TfwModuleViewDesign::btnDeleteClick()
{
    const QString name = SelectedName();
    if (m_list->count() == 0 || name.isEmpty())
        return;
    if (!ConfirmYes(QStringLiteral("¿Esta seguro que desea borrar la Vista: ") + name + QStringLiteral("?")))
        return;
    // The row stays in the list unless the store reports the view as deleted.
    if (!m_views->DeleteView(name, true))
        return;
    const int row = m_list->currentRow();
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_list->takeItem(row);
    // The row that moved up becomes current, or the new last one. With three rows, deleting row 2
    // leaves a count of 2 and selects qMin(2, 1) = 1; deleting row 0 selects row 0 again.
    if (m_list->count() > 0)
        m_list->setCurrentRow(qMin(row, m_list->count() - 1));
}

void TfwModuleViewDesign::btnRenameClick()
{
    const QString oldName = SelectedName();
    if (oldName.isEmpty())
        return;
    const std::optional<QString> name = AskViewName(QStringLiteral("Cambiar Nombre de la Vista"), oldName);
    if (!name || name->isEmpty())
        return;
    try {
        // A false result is shown as a name already taken, while other failures arrive as
        // exceptions. In both cases the list keeps the old name.
        if (!m_views->RenameView(oldName, *name)) {
            ShowWarning(QString::fromUtf8(kViewNameTaken));
            return;
        }
    } catch (...) {
        HandleApplicationException();
        return;
    }
    m_list->currentItem()->setText(*name);
}

} // namespace talvo
