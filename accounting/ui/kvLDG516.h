#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"

class QAction;

// The fixed-asset card "Inmovilizado": the asset with its method, period and
// accounts, its statements, the schedule window and the cancellation of its
// amortisation.
namespace talvo {

class TAssetCard;
class TdcLDGInmovilizado;
class TfwConnection;

class TkvLDG516 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvLDG516(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG516() override;

    TdcLDGInmovilizado *Assets() const { return m_assets; }
    TAssetCard *Card() const { return m_card; }
    QAction *CancelAction() const { return m_cancelAction; }

    // The statement or card of one of the asset's three accounts.
    void ShowStatement(const QString &account);
    void ShowAccount(const QString &account);
    void ShowSchedule();
    void ShowEntry();
    void CancelAmortization();

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void hookFields();

    TfwConnection *m_connection = nullptr;
    TdcLDGInmovilizado *m_assets = nullptr;
    TAssetCard *m_card = nullptr;
    QAction *m_cancelAction = nullptr;
};

void RegisterAssetCard();

} // namespace talvo
