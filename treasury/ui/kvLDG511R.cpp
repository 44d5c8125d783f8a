/*
 * Shows the bills of one ledger account in a grid, limited to pending, cancelled or all, in order
 * of due date. The accounts are the main data set and the bills are the grid's, so a move to
 * another account runs the filter again through MainDataChange. ApplyFilter builds the query for
 * the first load, for the filter menu and for the return from a bill's card.
 */
#include "treasury/ui/kvLDG511R.h"

#include <QActionGroup>
#include <QMenu>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "treasury/dmEfectos.h"

namespace talvo::treasury {

void TkvLDG511R::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), m_connection, SessionContext());
    m_bills->SetCartera(0);
    // An accounts component passed as the link's master is used as it stands, on the row it is on;
    // otherwise the window creates its own and LoadData finds the row from the key.
    if (auto *given = qobject_cast<TdcLDGCuentas *>(Link()->Master.data())) {
        m_accounts = given;
        SetSharedMaster(true);
    } else {
        m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(
            this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
        m_ownAccounts = true;
    }
    DataSets()->Add(m_accounts->DataSet());
    DataSets()->Add(m_bills->DataSet());
    SetMainDataSet(m_accounts->DataSet());
    SetGridDataSet(m_bills->DataSet());
    SetDefaultColumns(QStringLiteral("Documento;FechaFra;FechaVto;TipoEfecto;ImportePdte;CALEstado;"));
    SetGridMode(1);
    SetModuleCaption(QStringLiteral("Efectos"));
    SetCaptionFields(QStringLiteral("Cuenta;Titulo"));

    QMenu *bills = AddMenu(QStringLiteral("Efectos"), QStringLiteral("EfectosItem"));
    AddAction(
        QStringLiteral("Ver"), bills, 0, -1, QStringLiteral("VerItem"), QString(), [this](QAction *) { OpenBill(); });
    QMenu *filter = AddMenu(QStringLiteral("Filtrar"), QStringLiteral("FiltrarItem"));
    auto *group = new QActionGroup(this);
    const char *captions[] = {"Solo Pendientes", "solo Cancelados", "Todos"};
    // The tag is both the filter mode and the index in m_modeActions, so the captions must stay in
    // the order pending, cancelled, all.
    for (int tag = 0; tag < 3; ++tag) {
        QAction *action = AddAction(QLatin1String(captions[tag]), filter, tag, -1,
            QStringLiteral("Filtro%1Item").arg(tag), QString(), [this, tag](QAction *) { SetFilterMode(tag); });
        action->setCheckable(true);
        group->addAction(action);
        m_modeActions << action;
    }
}

void TkvLDG511R::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (m_ownAccounts) {
        const QVariant key = Link()->KeyValue;
        m_accounts->SelectByPK(FirstKeyValue(key));
    }
    ApplyFilter();
}

void TkvLDG511R::SetFilterMode(int mode)
{
    // The bound keeps the caption lookup in ApplyFilter in range: 7 becomes 2 and -1 becomes 0.
    m_mode = qBound(0, mode, 2);
    ApplyFilter();
}

void TkvLDG511R::ApplyFilter()
{
    for (int i = 0; i < m_modeActions.size(); ++i)
        m_modeActions[i]->setChecked(i == m_mode);
    static const char *captions[] = {"Efectos Pendientes de", "Efectos Cancelados de", "Todos los Efectos de"};
    SetModuleCaption(QLatin1String(captions[m_mode]));
    const QString account = m_accounts->Active() ? m_accounts->Cuenta->AsString() : QString();
    // Modes 0 and 1 are also the values of Cancelado, so the mode goes straight into the
    // condition; mode 2 drops that condition.
    if (m_mode == 2)
        m_bills->SelectWhere(QStringLiteral("Cuenta"), 0, QStringLiteral("FechaVto"), account, QStringLiteral("="));
    else
        m_bills->SelectWhere(QVariantList {QStringLiteral("Cuenta"), QStringLiteral("Cancelado")}, 0,
            QStringLiteral("FechaVto"), QVariantList {account, m_mode},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TkvLDG511R::MainDataChange(dataset::Field *field)
{
    // No field means that the record as a whole changed; a change in a single field leaves the
    // list alone.
    if (!field)
        ApplyFilter();
}

void TkvLDG511R::OpenBill()
{
    if (!m_bills->Active() || m_bills->IsEmpty())
        return;
    // Kept before the card opens, because ApplyFilter selects the rows anew and loses the
    // position. A bill that the filter no longer admits is not found, and the loop runs to the
    // end.
    const int numero = m_bills->Numero->AsInteger();
    OpenModuleWindow(m_bills->Cartera->AsInteger() != 0 ? QStringLiteral("TkvCA401") : QStringLiteral("TkvCA601"),
        m_bills->GetPKValues(), true);
    ApplyFilter();
    dataset::DataSet *rows = m_bills->DataSet();
    rows->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next())
        if (m_bills->Numero->AsInteger() == numero)
            break;
    rows->EnableControls();
}

void TkvLDG511R::NavigateRecord(int direction)
{
    if (!m_accounts->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::treasury
