#pragma once

#include <QMap>
#include <QString>

#include "framework/forms/ui/fwMFData.h"

class QAction;
class QMenu;

// "Planificación Máquina": a machine plan's header with its lines grid
// docked under it; the header's rules are TMachinePlanHeader's, the lines'
// the grid's.
namespace talvo {

class TdcProduccionPlanificacionMaquinasCab;
class TkvPR576L;
class TMachinePlanHeader;

class TkvPR576 final : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR576(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProduccionPlanificacionMaquinasCab *Header() const { return m_header; }
    TMachinePlanHeader *Rules() const { return m_rules; }
    // The docked lines grid.
    TkvPR576L *Lines() const;
    QAction *Command(const QString &caption) const { return m_commands.value(caption); }

    void Find() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void AfterShowModule() override;

private:
    void buildMenus();
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void selectPlan(const QVariant &key);
    void print();

    TdcProduccionPlanificacionMaquinasCab *m_header = nullptr;
    TMachinePlanHeader *m_rules = nullptr;
    mutable TkvPR576L *m_lines = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo
