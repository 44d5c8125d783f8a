/*
 * Shows a list of generated entries in a read-through grid and opens the one on the current row in
 * its own window. ShowPostedEntries creates the window by its registered class name, gives it the
 * caller's list and blocks until it closes, so RegisterPostedEntriesWindow must have run before.
 */
#include "accounting/ui/kvLDGResultadoAsientos.h"

#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {

namespace {
// Registration and creation share this name; they must agree for the window to be found.
const QString kClassName = QStringLiteral("TkvLDGResultadoAsientos");
}

TkvLDGResultadoAsientos::TkvLDGResultadoAsientos(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDGResultadoAsientos::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Asientos Generados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvLDGResultadoAsientos::SetList(TfwMemoryDataSet *list)
{
    // The list is marked as shared before it is attached as both main and grid data set.
    SetSharedMaster(true);
    SetMainDataSet(list);
    SetGridDataSet(list);
}

void TkvLDGResultadoAsientos::OpenEntry()
{
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    // The company is compared before the number, so another company's row stops here even when its
    // number is 0.
    if (list->FieldByName(QStringLiteral("Empresa"))->AsInteger() != CurrentCompany())
        RaiseStop(QStringLiteral("Este Asiento pertenece a otra Empresa. Para Visualizarlo debe cambiar de Empresa"));
    const int numero = list->FieldByName(QStringLiteral("Numero"))->AsInteger();
    if (numero <= 0)
        return;
    OpenModuleWindow(QStringLiteral("TkvLDG521"),
        QVariantList {list->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(), numero});
}

void ShowPostedEntries(TfwMemoryDataSet *list)
{
    // The window may be destroyed while it is shown; the QPointer then turns null and Free() is
    // skipped.
    QPointer<TfwModuleForm> form = CreateModule(kClassName);
    if (auto *window = qobject_cast<TkvLDGResultadoAsientos *>(form.data()))
        window->SetList(list);
    form->ShowModalWindow();
    if (form)
        form->Free();
}

void RegisterPostedEntriesWindow()
{
    // Opened by the posting runs at their end, never from the menu.
    RegisterModuleClass<TkvLDGResultadoAsientos>(
        kClassName, TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
}

} // namespace talvo
