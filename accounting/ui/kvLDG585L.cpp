/*
 * Fills a grid of accounts from one parameter row, whose year, centre and group are the arguments
 * of each load. The row comes from the link's master when that is a TdcLDGTemporal; otherwise the
 * window creates its own, and LoadData appends a record to it. A change to a watched field reaches
 * MainDataChange, which calls Compute to refill the table. SelectRow opens the budget of the
 * current account in a modal card, then computes again and returns to that account.
 */
#include "accounting/ui/kvLDG585L.h"

#include <optional>

#include "accounting/dmLDGTemporal.h"
#include "accounting/kvLDG585DS.h"
#include "accounting/ui/kvLDG585E.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Index 0 is Entero1 / Texto1.
constexpr int kBudgetYear = 0; // Entero1
constexpr int kBudgetCentre = 0; // Texto1
constexpr int kBudgetGroup = 1; // Texto2
constexpr int kBudgetLoading = 11; // Entero12

// A null field counts as 0, so a row without a year is passed to Load as year 0.
int budgetInt(const dataset::Field *f)
{
    return f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

void TkvLDG585L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cuentas"));
    SetCaptionFields(QString());
    // Sharing the caller's row lets its edits drive this list, and it also makes LoadData leave
    // the row alone.
    if (auto *given = qobject_cast<TdcLDGTemporal *>(Link()->Master.data())) {
        m_record = given;
        SetSharedMaster(true);
    } else {
        m_record = TfwDataComponent::Create<TdcLDGTemporal>(
            this, QStringLiteral("LDGTemporal"), SessionConnection, SessionContext());
    }
    m_accounts = new TLDG585DS(this, m_record->Connection(), SessionContext());
    DataSets()->Add(m_record->DataSet());
    SetMainDataSet(m_record->DataSet());
    DataSets()->Add(m_accounts->Table());
    SetGridDataSet(m_accounts->Table());
    SetGridMode(1);
    SetDefaultColumns(QStringLiteral("Cuenta;Titulo;Saldo;"));
}

void TkvLDG585L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // Alone, the list has a parameter row of its own; loading computes nothing.
    if (!SharedMaster() && m_record->DataSet()->State() != dataset::DataSetState::Insert)
        m_record->OpenAndAppend();
}

void TkvLDG585L::Compute()
{
    const dataset::DataSet *row = m_record->DataSet();
    if (!row->Active() || row->IsEmpty())
        return;
    TfwHourglass hourglass;
    std::optional<TfwStatusText> status;
    // The old status text is destroyed before a new one is made, so two never overlap. The
    // callback holds a reference to a local variable, which is why OnStatus is cleared on both the
    // normal and the failing exit.
    m_accounts->OnStatus = [&status](const QString &text) {
        status.reset();
        if (!text.isEmpty())
            status.emplace(text);
    };
    try {
        m_accounts->Load(budgetInt(m_record->Entero[kBudgetYear]), m_record->Texto[kBudgetGroup]->AsString(),
            m_record->Texto[kBudgetCentre]->AsString());
    } catch (...) {
        m_accounts->OnStatus = nullptr;
        throw;
    }
    m_accounts->OnStatus = nullptr;
}

void TkvLDG585L::MainDataChange(dataset::Field *field)
{
    TfwModuleFormGrid::MainDataChange(field);
    if (!field
        || (field != m_record->Entero[kBudgetYear] && field != m_record->Texto[kBudgetCentre]
            && field != m_record->Texto[kBudgetGroup] && field != m_record->Entero[kBudgetLoading]))
        return;
    // While Entero12 is 1, changes are ignored. That field is itself watched, so setting it back
    // to 0 computes once for everything changed in between.
    if (budgetInt(m_record->Entero[kBudgetLoading]) == 1)
        return;
    Compute();
}

void TkvLDG585L::SelectRow()
{
    TfwMemoryDataSet *t = m_accounts->Table();
    if (!t->Active() || t->IsEmpty())
        return;
    // Account, year and centre are copied first because Compute refills the table, and Locate
    // still needs the account afterwards.
    const QString account = t->FieldByName(QStringLiteral("Cuenta"))->AsString();
    const int year = budgetInt(m_record->Entero[kBudgetYear]);
    const QString centre = m_record->Texto[kBudgetCentre]->AsString();
    auto *card = qobject_cast<TkvLDG585E *>(CreateModule(QStringLiteral("TkvLDG585E")));
    if (!card)
        return;
    ShowModuleModalOwned(card, [&] { card->SetBudget(account, year, centre); });
    Compute();
    t->Locate(QStringLiteral("Cuenta"), account);
}

} // namespace talvo
