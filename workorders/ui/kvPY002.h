#pragma once

#include "framework/forms/ui/fwMFData.h"

class QAction;

// "Proyecto": the project card with its automatic code, its customer's
// address and everything that hangs on the project a menu away.
namespace talvo {
class TdcProyectos;
} // namespace talvo

namespace talvo::workorders {

class TProjectCardRules;

class TkvPY002 : public TfwMFData {
    Q_OBJECT
public:
    using TfwMFData::TfwMFData;

    TdcProyectos *Projects() const { return m_projects; }
    TProjectCardRules *Rules() const { return m_rules; }

    void Find() override;
    QString BuildDefaultLayout() const override;
    void AssignCode();
    void OpenExplorer();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void DataChanged() override;

private:
    void buildMenus();
    void hookFields();
    void codeChanged();
    // Windows on the card's own project share its row.
    void openOnProject(const QString &className);
    void openSalesFind(const QString &className);
    void openCustomerDocuments(const QString &className);
    void openCustomerWindow(const QString &className, bool modal);
    void openTransfers();
    void invoice();
    void sendMail();
    void showTownMap();
    void openLinkedFiles();

    TdcProyectos *m_projects = nullptr;
    TProjectCardRules *m_rules = nullptr;
    QAction *m_actAutomaticCode = nullptr;
    bool m_movingCode = false;
};

} // namespace talvo::workorders
