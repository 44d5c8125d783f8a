/*
 * Shows the open items found among the lines of an account statement. SetLines loads the caller's
 * lines into m_source, which stays complete, and SetFilter builds the visible set m_shown from it,
 * so changing the filter never needs the caller's lines again. SetOrder sorts m_shown in place.
 * Both update the check marks of their menus, and a double click opens the journal entry behind
 * the row. The window must be created before SetLines is called, since mfOnCreate makes both sets.
 */
#include "accounting/ui/kvLDG533.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "accounting/OpenItems.h"
#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The position in this table is the order number used by SetOrder and by the menu items. The
// second field settles ties: two lines with the same Importe come out by Fecha. Only the text keys
// ignore case.
const struct {
    const char *caption;
    const char *fields;
    bool caseInsensitive;
} kOpenItemOrders[] = {
    {"Documento", "Documento;Fecha", true},
    {"Importe", "Importe;Fecha", false},
    {"Fecha", "Fecha;Linea", false},
    {"Concepto", "Concepto;Fecha", true},
    {"Signo", "Signo;Fecha", true},
};

} // namespace

void TkvLDG533::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Documentos Vivos"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    // The statement's account component is shared, never closed here.
    m_accounts = qobject_cast<TdcLDGCuentas *>(Link()->Master);
    // The cast gives null when there is no master or it is of another type; the window then makes
    // an account component on its own connection.
    if (!m_accounts)
        m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(
            this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    m_cab = TfwDataComponent::Create<TdcLDGAsientosCab>(
        this, QStringLiteral("LDGAsientosCab"), m_connection, SessionContext());
    m_lin = TfwDataComponent::Create<TdcLDGAsientosLin>(
        this, QStringLiteral("LDGAsientosLin"), m_connection, SessionContext());
    m_source = new TfwMemoryDataSet(this);
    m_shown = new TfwMemoryDataSet(this);
    m_shown->setObjectName(QStringLiteral("DocumentosVivos"));
    DataSets()->Add(m_accounts->DataSet());
    DataSets()->Add(m_shown);
    SetMainDataSet(m_accounts->DataSet());
    SetGridDataSet(m_shown);
    SetDefaultColumns(QStringLiteral("Fecha;Concepto;Documento;Debe;Haber"));
    SetGridMode(1);
    SetEditMode(1);
    SetCaptionFields(QStringLiteral("Cuenta;Titulo"));

    QMenu *filter = AddMenu(QStringLiteral("&Filtro"), QStringLiteral("FiltroItem"));
    m_filterItems << AddAction(QStringLiteral("Solo Documentos Vivos"), filter, 0, -1, QStringLiteral("SoloVivosItem"),
        QString(), [this](QAction *) { SetFilter(true); });
    m_filterItems << AddAction(QStringLiteral("Todos"), filter, 1, -1, QStringLiteral("TodosItem"), QString(),
        [this](QAction *) { SetFilter(false); });
    QMenu *order = AddMenu(QStringLiteral("&Orden"), QStringLiteral("OrdenItem"));
    for (int i = 0; i < int(std::size(kOpenItemOrders)); ++i)
        m_orderItems << AddAction(QString::fromLatin1(kOpenItemOrders[i].caption), order, i, -1,
            QStringLiteral("Orden%1Item").arg(i), QString(), [this, i](QAction *) { SetOrder(i); });
    // Qt ignores setChecked on an action that is not checkable, so this must come before the first
    // SetFilter or SetOrder.
    for (QAction *a : m_filterItems + m_orderItems)
        a->setCheckable(true);
}

// Closes the visible set before its source is reloaded, then goes back to open items only,
// whichever filter was chosen before.
void TkvLDG533::SetLines(dataset::DataSet *lines)
{
    m_shown->Close();
    LoadOpenItemsSource(*m_source, lines);
    SetFilter(true);
}

// Rebuilds the visible rows from the full source. The order menu returns to item 0, "Documento",
// whatever was checked before.
void TkvLDG533::SetFilter(bool openOnly)
{
    BuildOpenItems(*m_source, *m_shown, openOnly);
    CopyJournalDisplay(m_cab, m_lin, m_shown);
    m_filterItems[0]->setChecked(openOnly);
    m_filterItems[1]->setChecked(!openOnly);
    checkOrder(0);
}

void TkvLDG533::SetOrder(int order)
{
    // Accepts 0 to 4 and needs an open set; anything else leaves both the rows and the check marks
    // as they were.
    if (order < 0 || order >= int(std::size(kOpenItemOrders)) || !m_shown->Active())
        return;
    const auto &o = kOpenItemOrders[order];
    m_shown->SortOn(QLatin1String(o.fields), o.caseInsensitive ? dataset::IndexCaseInsensitive : 0);
    m_shown->First();
    checkOrder(order);
}

void TkvLDG533::checkOrder(int order)
{
    for (int i = 0; i < m_orderItems.size(); ++i)
        m_orderItems[i]->setChecked(i == order);
}

void TkvLDG533::GridDblClick()
{
    // A row whose Numero is 0 has no entry to open, so it is ignored like an empty grid.
    if (!m_shown->Active() || m_shown->IsEmpty() || m_shown->FieldByName(QStringLiteral("Numero"))->AsInteger() == 0)
        return;
    TfwModuleForm *entry = CreateModule(QStringLiteral("TkvLDG521"));
    // The key is year, entry number and line, in that order, and is set before the entry window is
    // shown.
    entry->Link()->KeyValue = QVariantList {m_shown->FieldByName(QStringLiteral("Ejercicio"))->AsInteger(),
        m_shown->FieldByName(QStringLiteral("Numero"))->AsInteger(),
        m_shown->FieldByName(QStringLiteral("Linea"))->AsInteger()};
    entry->ShowModule();
}

void TkvLDG533::NavigateRecord(int)
{
    // There is no other record to move to.
    QApplication::beep();
}

void RegisterOpenItemsWindow()
{
    RegisterModuleClass<TkvLDG533>(QStringLiteral("TkvLDG533"));
}

} // namespace talvo
