/*
 * Presents year, centre and account group as a card over one appended row, with the accounts list
 * docked below. The field handlers copy each change into m_year, m_centre and m_group, which are
 * the values stored as user settings. LoadData moves those values into the row under a loading
 * flag, so the list is computed once and not for each field. The centre takes part only while
 * analytic accounting is active.
 */
#include "accounting/ui/kvLDG585.h"

#include "accounting/dmLDGTemporal.h"
#include "accounting/ui/kvLDG585E.h"
#include "accounting/ui/kvLDG585L.h"
#include "accounting/ui/kvLDG586.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

const QString kBudgetYearSetting = QStringLiteral("Ejercicio");
const QString kBudgetCentreSetting = QStringLiteral("Centro");
const QString kBudgetGroupSetting = QStringLiteral("Grupo");
// Index 0 is Entero1 / Texto1.
constexpr int kCardYear = 0; // Entero1
// The arrays count from 0 while the field names count from 1, so index 11 is Entero12.
constexpr int kCardCentre = 0; // Texto1
constexpr int kCardGroup = 1; // Texto2
constexpr int kCardLoading = 11; // Entero12

// Sets the loading flag and clears it however the filling ends.
class TBudgetCardLoading final {
public:
    explicit TBudgetCardLoading(TdcLDGTemporal *record)
        : m_record(record)
    {
        m_record->Entero[kCardLoading]->setAsInteger(1);
    }
    ~TBudgetCardLoading()
    {
        // Clearing the flag computes the list once with the values loaded.
        try {
            // An exception leaving a destructor would end the program, so one raised by this write
            // or by its handlers stops here.
            m_record->Entero[kCardLoading]->setAsInteger(0);
        } catch (...) {
        }
    }
    // A copy would clear the flag when it is destroyed, while the first guard is still filling the
    // row.
    TBudgetCardLoading(const TBudgetCardLoading &) = delete;
    TBudgetCardLoading &operator=(const TBudgetCardLoading &) = delete;

private:
    TdcLDGTemporal *m_record;
};

} // namespace

// Uses the record's connection, so it can't be called before mfOnCreate has created m_record.
bool TkvLDG585::analytics() const
{
    return CompanySettings(*m_record->Connection(), SessionContext())->ContableAnaliticaActivada;
}

void TkvLDG585::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("Entrar Presupuesto"));
    m_record = TfwDataComponent::Create<TdcLDGTemporal>(
        this, QStringLiteral("LDGTemporal"), SessionConnection, SessionContext());
    // Every field of the general-purpose row is hidden first, then the three that serve as
    // parameters are shown with their own labels.
    for (dataset::Field *f : m_record->DataSet()->Fields())
        f->setVisible(false);
    const auto show = [](dataset::Field *f, const char *label) {
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setVisible(true);
    };
    show(m_record->Entero[kCardYear], "Ejercicio");
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_record->Entero[kCardYear]))
        annex->LookupListClassName = QStringLiteral("TluLDGEjercicios");
    show(m_record->Texto[kCardCentre], "Centro");
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_record->Texto[kCardCentre]))
        annex->LookupListClassName = QStringLiteral("TluLDGCentrosDirectos");
    // Without analytic accounting the centre can't be edited, and the methods that write this
    // field check analytics() first.
    m_record->Texto[kCardCentre]->setReadOnly(!analytics());
    show(m_record->Texto[kCardGroup], "Grupo Cuentas");
    // These handlers keep the members equal to the row, whether the user or the code changes it.
    // An empty year is held as 0.
    m_record->Entero[kCardYear]->OnChange = [this](dataset::Field &f) { m_year = f.IsNull() ? 0 : f.AsInteger(); };
    m_record->Texto[kCardCentre]->OnChange = [this](dataset::Field &f) { m_centre = f.AsString(); };
    m_record->Texto[kCardGroup]->OnChange = [this](dataset::Field &f) { m_group = f.AsString(); };
    DataSets()->Add(m_record->DataSet());
    SetMainDataSet(m_record->DataSet());
    SetDockMaster(m_record);
}

// Null while no accounts list exists among the children; callers must check.
TkvLDG585L *TkvLDG585::List() const
{
    const QList<TkvLDG585L *> lists = findChildren<TkvLDG585L *>();
    return lists.isEmpty() ? nullptr : lists.first();
}

// The card holds the three parameters in this order. The panel below names its module by the text
// registered in RegisterBudgetWindows.
QString TkvLDG585::BuildDefaultLayout() const
{
    const QString text = BuildStandardCardLayout(*m_record->DataSet(),
        QStringList {m_record->Entero[kCardYear]->FieldName(), m_record->Texto[kCardCentre]->FieldName(),
            m_record->Texto[kCardGroup]->FieldName()});
    return AddBottomDockPanels(
        text, {{.Name = QStringLiteral("DockCuentas"), .Module = QStringLiteral("TkvLDG585L"), .Height = 380}});
}

void TkvLDG585::LoadUserData()
{
    TfwMFDataRO::LoadUserData();
    m_year = ReadInteger(kBudgetYearSetting, 0);
    // With analytics off the centre is empty, whatever was stored. On first use the year is 0 and
    // the group "6".
    m_centre = analytics() ? ReadString(kBudgetCentreSetting, QString()) : QString();
    m_group = ReadString(kBudgetGroupSetting, QStringLiteral("6"));
}

void TkvLDG585::SaveUserData()
{
    TfwMFDataRO::SaveUserData();
    WriteInteger(kBudgetYearSetting, m_year);
    // Skipping the write keeps the stored centre: with "A01" stored and analytics off, m_centre is
    // empty, yet "A01" is still there when analytics is turned on again.
    if (analytics())
        WriteString(kBudgetCentreSetting, m_centre);
    WriteString(kBudgetGroupSetting, m_group);
}

void TkvLDG585::LoadData()
{
    TfwMFDataRO::LoadData();
    // The row is already being filled in, so a second load must not append another or replace the
    // user's values.
    if (m_record->DataSet()->State() == dataset::DataSetState::Insert)
        return;
    // Copies are taken before the row is opened, because the field handlers overwrite the members
    // whenever a field changes.
    const int year = m_year;
    const QString centre = analytics() ? m_centre : QString();
    const QString group = m_group;
    m_record->OpenAndAppend();
    {
        // The inner block ends the guard's life before ActivateAllPages, so the flag is back to 0
        // when the pages are activated.
        const TBudgetCardLoading loading(m_record);
        m_record->Entero[kCardYear]->setAsInteger(year);
        if (analytics())
            m_record->Texto[kCardCentre]->setAsString(centre);
        m_record->Texto[kCardGroup]->setAsString(group);
    }
    ActivateAllPages();
}

void TkvLDG585::ReloadData()
{
    TfwMFDataRO::ReloadData();
    // The centre and the year again: the list computes anew.
    if (m_record->DataSet()->State() != dataset::DataSetState::Insert)
        return;
    if (analytics())
        m_record->Texto[kCardCentre]->setAsString(m_record->Texto[kCardCentre]->AsString());
    // Written from the member, so a year the user has emptied comes back as 0.
    m_record->Entero[kCardYear]->setAsInteger(m_year);
}

void TkvLDG585::ExecuteCommand(int code)
{
    // The codes listed first are swallowed, among them the record navigation ones, since there is
    // a single parameter row. Code 4 refreshes, and the others go to the base class.
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
        return;
    case 4:
        RefreshData();
        return;
    default:
        TfwMFDataRO::ExecuteCommand(code);
    }
}

// The base version is not called, so the title is the module caption alone.
void TkvLDG585::UpdateCaption()
{
    setWindowTitle(ModuleCaption());
}

void RegisterBudgetWindows()
{
    RegisterModuleClass<TkvLDG585>(QStringLiteral("TkvLDG585"));
    // The accounts list and the account window share this rule, which ties them to the right of
    // "LDG585"; the other two windows are registered without one.
    const TfwModuleAccessRule rule {TfwModuleAccess::Catalogue, QStringLiteral("LDG585"), {}};
    RegisterModuleClass<TkvLDG585L>(QStringLiteral("TkvLDG585L"), rule);
    RegisterModuleClass<TkvLDG585E>(QStringLiteral("TkvLDG585E"), rule);
    RegisterModuleClass<TkvLDG586>(QStringLiteral("TkvLDG586"));
}

} // namespace talvo
