#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The supply order windows: the card "Orden Aprovisionamiento", its links
// grid (docked in the card's layout) and the history of its state changes.
// The rules are the logic's TSupplyOrderCard; the windows lay out, ask and
// open the windows of other areas by class name.
namespace talvo {

class TfwConnection;
class TSupplyOrderCard;
struct TSupplyPlanRequest;
struct TSupplyPlanResult;

class TkvPR590 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR590(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TSupplyOrderCard *Card() const { return m_card; }

    void Find() override;
    QString BuildDefaultLayout() const override;
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    void buildMenus();
    void openWindow(const QString &className, const QVariant &key, bool modal = false);
    TSupplyPlanResult openPlanCard(const TSupplyPlanRequest &request);

    TfwConnection *m_connection = nullptr;
    TSupplyOrderCard *m_card = nullptr;
};

// The links of a supply order: the card's when docked in it, else those of
// an order of its own opened on the key.
class TkvPR590L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR590L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TSupplyOrderCard *Card() const { return m_card; }
    void GridDblClick() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void pickDocument();

    TSupplyOrderCard *m_card = nullptr;
    bool m_shared = false;
};

// "Ordenes de Aprovisionamiento: Histórico de Cambios de Estado".
class TkvPR590H : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR590H(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TSupplyOrderCard *m_card = nullptr;
    bool m_shared = false;
};

} // namespace talvo
