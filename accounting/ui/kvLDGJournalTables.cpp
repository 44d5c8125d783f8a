/*
 * Provides two grid windows over code tables and registers them together with the lookup lists.
 * Both windows delegate their setup to openCodeTable, which creates the connection and the data
 * component and attaches its data set to the form. Rows are read later, in LoadData, so mfOnCreate
 * must have stored the component by then.
 */
#include "accounting/ui/kvLDGJournalTables.h"

#include <QMenu>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

namespace {

// A grid over one code table of the company, on the window's own connection.
template<class Component>
Component *openCodeTable(TfwModuleFormGrid &form, TfwConnection *&connection, const QString &caption)
{
    // The connection is handed back through the reference parameter and has the form as its
    // parent. It is opened before the component that works on it is created.
    connection = new TfwConnection(&form);
    connection->Open();
    auto *dc = TfwDataComponent::Create<Component>(&form, QStringLiteral("Tabla"), connection, SessionContext());
    form.SetModuleCaption(caption);
    form.SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    form.DataSets()->Add(dc->DataSet());
    // One data set serves as both main and grid data set, so the current record is the grid row.
    form.SetMainDataSet(dc->DataSet());
    form.SetGridDataSet(dc->DataSet());
    return dc;
}

} // namespace

TkvLDG523::TkvLDG523(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG523::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_journals = openCodeTable<TdcLDGDiarios>(*this, m_connection, QStringLiteral("Tabla de Diarios"));
}

void TkvLDG523::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Selects the rows in order of code, once the base class has done its own loading.
    m_journals->SelectAll(QStringLiteral("Codigo"));
}

TkvLDG524::TkvLDG524(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG524::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_table = openCodeTable<TdcLDGTablaLibre1>(*this, m_connection, QStringLiteral("Tabla Libre"));
}

void TkvLDG524::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_table->SelectAll(QStringLiteral("Codigo"));
}

void RegisterJournalWindows()
{
    RegisterModuleClass<TkvLDG523>(QStringLiteral("TkvLDG523"));
    // The free table has no menu entry: it opens from its lookup's
    // "Editar..." under the journals' right.
    RegisterModuleClass<TkvLDG524>(
        QStringLiteral("TkvLDG524"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG523"), QString()});
    // Lookups are found by these names: the year node in TkvLDG593 asks for TluLDGEjercicios as
    // text, so a name changed here must be changed there too.
    RegisterLookUpListClass(QStringLiteral("TluLDGEjercicios"), &TluLDGEjercicios::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLDGDiarios"), &TluLDGDiarios::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLDGTablaLibre1"), &TluLDGTablaLibre1::staticMetaObject);
}

} // namespace talvo
