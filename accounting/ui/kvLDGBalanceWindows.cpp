/*
 * Shows an account's monthly figures for two years, opens the lines behind a month and lists the
 * chart of accounts. In the monthly window the account data set is the main one, while the grid
 * shows a table that Recalculate fills from the current account, the sign mode and both years.
 * OpenDrillDown turns the current grid row into field filters on a new detail window. That detail
 * window can also take its filters from the link's key, which BeforeShowModule unpacks.
 */
#include "accounting/ui/kvLDGBalanceWindows.h"

#include <QActionGroup>
#include <QMenu>

#include "accounting/LedgerReports.h"
#include "accounting/dmLDG.h"
#include "accounting/kvLDG541.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

// ---- monthly balances

void TkvLDG511S::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Saldos Mensuales"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_accounts
        = TfwDataComponent::Create<TdcLDGCuentas>(this, QStringLiteral("LDGCuentas"), m_connection, SessionContext());
    m_balances = new TLDGSaldosMensuales(this, m_connection, CurrentCompany);
    DataSets()->Add(m_accounts->DataSet());
    DataSets()->Add(m_balances->Table());
    SetMainDataSet(m_accounts->DataSet());
    SetGridDataSet(m_balances->Table());
    SetDefaultColumns(QStringLiteral("NombreMes;Importe1;Importe2;Diferencia;Desviacion"));
    SetGridMode(1);
    SetEditMode(1);
    SetCaptionFields(QStringLiteral("Cuenta;Titulo"));
    QMenu *menu = AddMenu(QStringLiteral("Signo"), QStringLiteral("SignoItem"));
    auto *group = new QActionGroup(this);
    // The position of each caption is its tag, and SetSignMode and SignModeClick rely on the same
    // order: 0 Saldo, 1 Debe, 2 Haber.
    const char *captions[] = {"Saldo", "Debe", "Haber"};
    for (int tag = 0; tag < 3; ++tag) {
        QAction *action = AddAction(QLatin1String(captions[tag]), menu, tag, -1,
            QLatin1String(captions[tag]) + QStringLiteral("Item"), QString(),
            [this, tag](QAction *) { SignModeClick(tag); });
        action->setCheckable(true);
        group->addAction(action);
        m_modeActions << action;
    }
    // Must follow the loop, since it checks one of the actions created there.
    SetSignMode(u'S');
}

void TkvLDG511S::SetSignMode(QChar mode)
{
    // Any letter other than D or H falls back to S, so m_mode holds one of three values. For
    // example, H checks action 2, and X is stored as S and checks action 0. Nothing is
    // recalculated here; the caller does that.
    m_mode = mode == u'D' || mode == u'H' ? mode : QChar(u'S');
    const int checked = m_mode == u'D' ? 1 : m_mode == u'H' ? 2 : 0;
    for (int i = 0; i < m_modeActions.size(); ++i)
        m_modeActions[i]->setChecked(i == checked);
}

void TkvLDG511S::SignModeClick(int tag)
{
    SetSignMode(tag == 1 ? u'D' : tag == 2 ? u'H' : u'S');
    Recalculate();
}

void TkvLDG511S::LoadData()
{
    // Opened by class name: the key [account, year, compareYear, mode].
    if (const QVariantList key = KeyValues(Link()->KeyValue); key.size() == 4) {
        // A key of any other length is ignored, and the public fields set by the opener stay in
        // force. With ["430", 2024, 2023, "D"] the window compares 2024 with 2023 on the debit
        // side; an empty mode means S.
        Account = key.at(0).toString();
        Year = key.at(1).toInt();
        CompareYear = key.at(2).toInt();
        const QString mode = key.at(3).toString();
        SetSignMode(mode.isEmpty() ? QChar(u'S') : mode.at(0));
    }
    TfwModuleFormGrid::LoadData();
    // The account has to be selected before Recalculate, which reads the code from the current row
    // and does nothing when there is none.
    m_accounts->SelectByPK(Account);
    Recalculate();
}

void TkvLDG511S::Recalculate()
{
    if (!m_accounts->Active() || m_accounts->IsEmpty())
        return;
    TfwHourglass hourglass;
    m_balances->Execute(m_accounts->Cuenta->AsString(), m_mode, Year, CompareYear, true);
}

void TkvLDG511S::MainDataChange(dataset::Field *field)
{
    // Calls that name a field are ignored; only a call without one fills the months again.
    if (!field)
        Recalculate();
}

void TkvLDG511S::NavigateRecord(int direction)
{
    if (!m_accounts->Navigate(direction))
        WarningBeep();
}

TfwModuleForm *TkvLDG511S::OpenDrillDown()
{
    TfwMemoryDataSet *t = m_balances->Table();
    if (!t->Active() || t->IsEmpty())
        return nullptr;
    const dataset::Field *a = t->FieldByName(QStringLiteral("Importe1"));
    const dataset::Field *b = t->FieldByName(QStringLiteral("Importe2"));
    // The second year is used only when the first has no amount. With Importe1 null and Importe2
    // 150 the detail opens for CompareYear; with 80 and 150, or with both zero, it opens for Year.
    const bool onlyB = (a->IsNull() || a->AsCurrency().raw() == 0) && !b->IsNull() && b->AsCurrency().raw() != 0;
    const dataset::Field *month = t->FieldByName(QStringLiteral("Mes"));
    TfwModuleForm *form = CreateModule(QStringLiteral("TkvLDG541D"));
    auto *drill = qobject_cast<reports::TfwModuleLinesReport *>(form);
    if (drill) {
        // The code goes in with an asterisk added, so 430 is filtered as 430*.
        drill->FieldFilters()->Add(
            QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), m_accounts->Cuenta->AsString() + u'*');
        drill->FieldFilters()->Add(
            QStringLiteral("LDGAsientosCab"), QStringLiteral("Ejercicio"), QString::number(onlyB ? CompareYear : Year));
        // A row without a month gets no month filter, so the detail is limited only by account and
        // year.
        if (!month->IsNull())
            drill->FieldFilters()->Add(
                QStringLiteral("LDGAsientosCab"), QStringLiteral("Mes"), QString::number(month->AsInteger()));
    }
    form->ShowModule();
    return form;
}

// ---- drill-down and listing

void TkvLDG541D::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Saldo"));
    m_report = new TqrLDGBalancesDrillDown(this, nullptr, SessionContext());
    SetReport(m_report);
}

void TkvLDG541D::BeforeShowModule()
{
    reports::TfwModuleLinesReport::BeforeShowModule();
    // With no filters in the key, the method leaves the key and any filters the caller added as
    // they are.
    const QList<kvLDG541::TBalanceDetailFilter> filters = kvLDG541::BalanceDetailFilters(Link()->KeyValue);
    if (filters.isEmpty())
        return;
    for (const kvLDG541::TBalanceDetailFilter &f : filters)
        if (!f.expression.isEmpty())
            FieldFilters()->Add(f.table, f.field, f.expression);
    // Replaced last, because the filters are read from the same key that this line overwrites with
    // the row's part.
    Link()->KeyValue = kvLDG541::BalanceDetailRowKey(Link()->KeyValue);
}

void TkvLDG541DCuenta::mfOnCreate()
{
    // The base class creates the report and sets its own caption, so the new caption has to come
    // after it.
    TkvLDG541D::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Saldo por Cuenta"));
}

void TkvLDG514::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Plan Contable"));
    SetReport(new TqrLDGListadoCuentas(this, nullptr, SessionContext()));
}

void RegisterBalanceWindows()
{
    RegisterModuleClass<TkvLDG511S>(
        QStringLiteral("TkvLDG511S"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG500"), QString()});
    // One rule for both detail windows, so the same right opens either of them.
    const TfwModuleAccessRule balances {TfwModuleAccess::Catalogue, QStringLiteral("LDG541"), QString()};
    RegisterModuleClass<TkvLDG541D>(QStringLiteral("TkvLDG541D"), balances);
    RegisterModuleClass<TkvLDG541DCuenta>(QStringLiteral("TkvLDG541DCuenta"), balances);
    RegisterModuleClass<TkvLDG514>(QStringLiteral("TkvLDG514"));
}

} // namespace talvo
