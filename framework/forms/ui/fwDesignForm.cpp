/*
 * Builds a form's children from layout text, lets a designer edit them in place and turns the
 * result back into text. LoadDesign parses the text, finds the design area and then calls
 * LayoutRead, where the database form picks up its grid panel. Design keeps its caller waiting in
 * a nested event loop until m_designMode drops, which DesignerClosing brings about through
 * SetDesignMode. The database form queues data sets with AddDataSet and connects them in
 * BindDataSources, which works on components that already exist, so the layout has to be read
 * first.
 */
#include "framework/forms/ui/fwDesignForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <mutex>
#include <utility>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

// Subclasses of QMainWindow match too; the first one listed wins, and null means there is none.
QWidget *mainWindowOf(QWidget *form)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != form && w->inherits("QMainWindow"))
            return w;
    return nullptr;
}

void setMainWindowEnabled(QWidget *form, bool enabled)
{
    if (QWidget *main = mainWindowOf(form))
        main->setEnabled(enabled);
}

} // namespace

void RegisterDesignClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        layout::RegisterLayoutClasses();
        FormClassRegistry::registerClass<TfwDesignDBForm>();
    });
}

TfwDesignForm::TfwDesignForm(const QString &ownerName, const QString &layoutText, QWidget *parent)
    : QWidget(parent)
    , m_ownerName(ownerName)
    , m_layoutText(layoutText)
{
    // ReadLayout tells layout components from other children by this registry, so it has to be
    // filled before a layout is read.
    RegisterDesignClasses();
    layout::InstallContainer(this);
}

TfwDesignForm::~TfwDesignForm()
{
    // A form destroyed while still being designed would otherwise leave the main window disabled.
    if (m_designMode)
        setMainWindowEnabled(this, true);
}

void TfwDesignForm::ReadLayout()
{
    // A reload starts from nothing: components of an earlier layout would
    // otherwise take the new values by name.
    const QObjectList kids = children();
    // Walks the copy because deleting a child changes children(). Children of unregistered classes
    // survive the reload.
    for (QObject *child : kids)
        if (FormClassRegistry::isRegistered(formClassName(child->metaObject())))
            delete child;
    {
        // The guard's block ends before AlignTree, so alignment runs on the complete tree with
        // loading over.
        layout::TLayoutLoadGuard loading;
        TextToComponent(m_layoutText, this);
        layout::AdoptLoadedWidgets(this);
    }
    layout::AlignTree(this);
}

void TfwDesignForm::WriteLayout()
{
    m_layoutText = ComponentToText(this);
}

void TfwDesignForm::LoadDesign()
{
    // ReadLayout deletes the panel this may point to, so it is cleared first and stays null if
    // reading fails.
    m_designArea = nullptr;
    try {
        ReadLayout();
        FindLayoutRoot();
        LayoutRead();
    } catch (const std::exception &e) {
        ShowError(m_ownerName + QStringLiteral(": Error cargando form.\n\r\n\r\"") + QString::fromUtf8(e.what())
            + QLatin1Char('"'));
        Abort();
    }
}

void TfwDesignForm::FindLayoutRoot()
{
    // Only direct children are considered; a panel of that name nested deeper is not found.
    for (QObject *child : children()) {
        auto *panel = qobject_cast<layout::TPanel *>(child);
        if (panel && panel->objectName().compare(QLatin1String("DesignerArea"), Qt::CaseInsensitive) == 0) {
            m_designArea = panel;
            return;
        }
    }
    throw MessageError(QStringLiteral("DesignerArea Panel not found."));
}

QWidget *TfwDesignForm::DesignRoot() const
{
    return m_designArea;
}

void TfwDesignForm::SetEmptyLayout()
{
    m_layoutText = EmptyCardLayout();
}

void TfwDesignForm::ApplyChanges()
{
    // Renamed before writing, so the text is made from the form under its new name:
    // "dir/client.main.txt" gives "client.main_Form".
    setObjectName(QFileInfo(m_ownerName).completeBaseName() + QStringLiteral("_Form"));
    WriteLayout();
    m_modified = true;
}

void TfwDesignForm::ShowFirstPage()
{
    QWidget *first = layout::FirstControlInTabOrder(this);
    // Climbs from the first control to the nearest enclosing page control and stops there; page
    // controls further out keep their page.
    for (QWidget *w = first; w && w != this; w = w->parentWidget()) {
        if (auto *pc = qobject_cast<layout::TfwPageControl *>(w)) {
            const auto pages = pc->Pages();
            if (!pages.isEmpty())
                pc->SetActivePage(pages.first());
            return;
        }
    }
}

void TfwDesignForm::DesignModeChanging(bool)
{
}

void TfwDesignForm::SetDesignMode(bool on)
{
    if (on == m_designMode)
        return;
    // Without a designer there is nothing to end design mode with (Design()
    // would wait for ever).
    const TfwDesignerFactory designerFactory = Service(&TfwServices::designerFactory);
    if (on && !designerFactory)
        return;
    // The hook runs while m_designMode still holds the old value; OnDesignModeChanged runs after
    // the switch is complete.
    DesignModeChanging(on);
    setMainWindowEnabled(this, !on);
    m_designMode = on;
    if (on) {
        m_designer = designerFactory(this);
    } else if (m_designer) {
        // Deferred deletion lets designer code that is still on the call stack finish.
        m_designer->deleteLater();
        m_designer = nullptr;
    }
    if (OnDesignModeChanged)
        OnDesignModeChanged(this, on);
}

void TfwDesignForm::Design()
{
    // Cleared here and set by ApplyChanges, so after Design returns it tells whether the changes
    // were kept.
    m_modified = false;
    SetDesignMode(true);
    QApplication::restoreOverrideCursor();
    // Sleeps between events instead of spinning. Without a designer factory the flag is still
    // false and the loop is skipped.
    while (m_designMode)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TfwDesignForm::DesignerClosing()
{
    const int answer = MessageDialog(
        QStringLiteral("¿Desea Guardar los Cambios?"), mtConfirmation, MsgButtons({mbYes, mbNo, mbCancel}), 0);
    // Any answer but yes or no counts as cancel and design mode goes on. No skips ApplyChanges,
    // leaving m_layoutText as it was.
    if (answer != mrYes && answer != mrNo)
        return false;
    if (answer == mrYes) {
        ShowFirstPage();
        ApplyChanges();
    }
    SetDesignMode(false);
    return true;
}

TfwDesignDBForm::TfwDesignDBForm(const QString &ownerName, const QString &layoutText, QWidget *parent)
    : TfwDesignForm(ownerName, layoutText, parent)
{
}

TfwDesignDBForm::~TfwDesignDBForm() = default;

void TfwDesignDBForm::LayoutRead()
{
    m_gridPanel = findChild<layout::TfwGridPanel *>(QStringLiteral("GridPanel"));
}

QObjectList TfwDesignForm::LayoutObjects() const
{
    // findChildren walks in creation order, parents before their children.
    QObjectList all = findChildren<QObject *>();
    // A card shows its design area elsewhere; it still belongs to the layout.
    QWidget *area = GetDesignArea();
    // The check keeps an area that is still inside the form from being listed twice.
    if (area && !all.contains(area)) {
        all << area;
        all << area->findChildren<QObject *>();
    }
    return all;
}

QList<layout::TfwDockPanel *> TfwDesignDBForm::DockPanels() const
{
    QList<layout::TfwDockPanel *> panels;
    for (QObject *o : LayoutObjects())
        if (auto *panel = qobject_cast<layout::TfwDockPanel *>(o))
            panels << panel;
    return panels;
}

void TfwDesignDBForm::AddDataSet(dataset::DataSet *dataSet, bool readOnly)
{
    m_dataSets << Item {dataSet, readOnly};
}

void TfwDesignDBForm::BindDataSources()
{
    for (const Item &item : m_dataSets) {
        if (!item.dataSet || item.dataSet->Name().isEmpty())
            continue;
        // A data set named "Orders" looks for "DSOrders" in any letter case, reuses that data
        // source if the layout has it and creates it otherwise.
        const QString name = QStringLiteral("DS") + item.dataSet->Name();
        QObject *existing = nullptr;
        for (QObject *o : LayoutObjects()) {
            if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                existing = o;
                break;
            }
        }
        auto *ds = qobject_cast<layout::TDataSource *>(existing);
        if (existing && !ds)
            continue; // a component of that name that is no data source stays as it is
        if (!ds) {
            ds = new layout::TDataSource(this);
            ds->setObjectName(name);
        }
        ds->Source()->setDataSet(item.dataSet);
        if (item.readOnly)
            ds->SetAutoEdit(false);
    }
    // Listed only after the loop above, so the data sources just created can be matched as well.
    const QObjectList objects = LayoutObjects();
    for (QObject *o : objects) {
        auto *control = dynamic_cast<layout::ILayoutDataControl *>(o);
        if (!control || control->DataSourceName().isEmpty())
            continue;
        for (QObject *candidate : objects) {
            auto *ds = qobject_cast<layout::TDataSource *>(candidate);
            // The first data source with the name wins; a control whose name matches none is not
            // bound here.
            if (ds && ds->objectName().compare(control->DataSourceName(), Qt::CaseInsensitive) == 0) {
                control->BindDataSource(ds->Source());
                break;
            }
        }
    }
}

} // namespace talvo
