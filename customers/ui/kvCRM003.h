#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include "customers/CRMActivityCard.h"
#include "framework/forms/ui/fwMFData.h"

// The activity card "CRM - Actividad" (TkvCRM003): one activity entered,
// finished and chained to its follow-up; the rules are TCRMActivityCard's.
namespace talvo {

class TCRMActivityCard;
class TdcCRMActividades;
class TfwConnection;
namespace dataset {
class Field;
} // namespace dataset

class TkvCRM003 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvCRM003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Appends a new activity filled from `values`, shows the card modally
    // and returns the number of the activity shown when it closes (0 when
    // none was saved).
    int NewActivity(const TCRMNewActivity &values);
    // The same steps without showing the card (NewActivity shows it next).
    void PrepareNewActivity(const TCRMNewActivity &values);

    TdcCRMActividades *Activities() const { return m_activities; }
    TCRMActivityCard *Rules() const { return m_rules; }
    QString BuildDefaultLayout() const override;

    // Commands of the card.
    void NewProspect();
    void PickContact();
    void OpenFileHistory();
    // The planning calendar as date picker for `date`.
    void PickDate(dataset::Field *date);
    void OpenChainedActivity(const dataset::Field *number);
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void PostPendingEdits() override;
    void DataChanged() override;

private:
    void buildMenus();
    void hookFields();
    void openWithCustomer(const QString &className);
    void openCustomerReport(const QString &className);
    void openWithCustomerMaster(const QString &className, bool modal);

    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TCRMActivityCard *m_rules = nullptr;
    bool m_newActivityMode = false;
};

// The activity card made by class name for `step` (the card's own lists,
// calendar and searches open it so), freed on every exit.
void WithActivityCard(const std::function<void(TkvCRM003 &card)> &step);
// The planning calendar shown modally as a date picker, on `initial`; the
// day chosen, none when it was closed otherwise.
std::optional<QDate> PickCRMDate(const QDate &initial);

} // namespace talvo
