/*
 * Shows the budget of one account as three grids: debit, credit and balance. The accounts
 * component comes from the caller through the link or is created here, and the budget object works
 * on its connection. SetBudget remembers account, year and centre and passes them on; LoadData
 * passes them on again.
 */
#include "accounting/ui/kvLDG585E.h"

#include <QBoxLayout>
#include <QLabel>

#include "accounting/dmLDG.h"
#include "accounting/kvLDG585E.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

void TkvLDG585E::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Presupuesto Cuenta"));
    // The cast gives null both for a missing master and for one of another type, and then the
    // window makes its own component.
    if (auto *given = qobject_cast<TdcLDGCuentas *>(Link()->Master.data())) {
        m_accounts = given;
    } else {
        m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(
            this, QStringLiteral("LDGCuentas"), SessionConnection, SessionContext());
        using E = dataset::DataSetEvent;
        // Abort in these events cancels the operation silently, which makes the window's own
        // accounts read-only. A component given by the caller keeps its own handlers.
        for (const E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
            m_accounts->DataSet()->setEvent(event, [](dataset::DataSet &) { Abort(); });
    }
    m_budget = new TLDGPresupuestoCuenta(this, m_accounts->Connection(), SessionContext());
    DataSets()->Add(m_accounts->DataSet());
    SetMainDataSet(m_accounts->DataSet());
    SetCaptionFields(QStringLiteral("Cuenta;Titulo"));
    const char *names[] = {"GridDebe", "GridHaber", "GridSaldo"};
    dataset::DataSet *tables[] = {m_budget->Debe(), m_budget->Haber(), m_budget->Saldo()};
    // Names, tables and grids share one index, also used for the captions in AfterConstruction: 0
    // is Debe, 1 Haber and 2 Saldo. A change of order must be made in all of them.
    for (int i = 0; i < 3; ++i) {
        DataSets()->Add(tables[i]);
        auto *source = new dataset::DataSource(this);
        source->setDataSet(tables[i]);
        m_grids[i] = new TfwDBGrid(ClientArea());
        m_grids[i]->setObjectName(QLatin1String(names[i]));
        m_grids[i]->SetDataSource(source);
    }
}

void TkvLDG585E::AfterConstruction()
{
    TfwMFDataRO::AfterConstruction();
    // The grids are placed only if the client area has a box layout. Each gets a stretch of 1, so
    // the three share the spare height equally under their labels.
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout())) {
        const char *captions[] = {"Debe", "Haber", "Saldo"};
        for (int i = 0; i < 3; ++i) {
            layout->addWidget(new QLabel(QLatin1String(captions[i]), ClientArea()));
            layout->addWidget(m_grids[i], 1);
        }
    }
}

QString TkvLDG585E::BuildDefaultLayout() const
{
    return BuildStandardCardLayout(
        *m_accounts->DataSet(), QStringList {QStringLiteral("Cuenta"), QStringLiteral("Titulo")});
}

// Needs the objects made in mfOnCreate. When the accounts component came from the caller, the
// selection below acts on the caller's component too.
void TkvLDG585E::SetBudget(const QString &cuenta, int ejercicio, const QString &centro)
{
    m_cuenta = cuenta.trimmed();
    m_ejercicio = ejercicio;
    m_centro = centro;
    if (!m_cuenta.isEmpty())
        m_accounts->SelectByPK(QVariant(m_cuenta));
    // Runs for an empty account as well, so the budget object receives the empty code, while the
    // accounts component is left as it was.
    m_budget->SetAccount(m_cuenta, m_ejercicio, m_centro);
}

void TkvLDG585E::LoadData()
{
    TfwMFDataRO::LoadData();
    // Repeats the values kept by SetBudget, so a load after that call shows the same account.
    // Before the first call the code is empty and nothing is set.
    if (!m_cuenta.isEmpty())
        m_budget->SetAccount(m_cuenta, m_ejercicio, m_centro);
}

void TkvLDG585E::ExecuteCommand(int code)
{
    // Record navigation does nothing: the window shows one account.
    if (code == 1 || code == 2 || code == 7 || code == 8 || code == 9 || code == 10)
        return;
    TfwMFDataRO::ExecuteCommand(code);
}

} // namespace talvo
