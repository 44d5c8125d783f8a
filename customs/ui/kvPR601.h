#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"

class QAction;
class QMenu;

// The deposit card "Depositos Aduana": the header's edits over the deposit
// controller and its lines in a grid below. The controller holds every rule;
// the card lays out, enables its commands by the deposit's state and opens
// the search, labels, letters, invoicing and the linked cards.
namespace talvo {
class TfwDBGrid;
} // namespace talvo

namespace talvo::customs {

class TpcEdicionDepositoAlmacen;

class TkvPR601 final : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR601(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionDepositoAlmacen *Controller() const { return m_controller; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // A command by its menu and caption ("Acciones/Facturar..."); null for none.
    QAction *Command(const QString &path) const { return m_commands.value(path); }

    void NewDeposit();
    void InsertLine();
    void PrintLabels();
    void PrintLetter();
    // The current line invoiced; the note written opens in its card.
    void Invoice();

    void Find() override;
    void GoToKey() override;
    void AfterConstruction() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;

private:
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run);
    void buildMenus();
    void openWindow(const QString &className, const QVariant &key);
    void selectDeposit(const QVariant &key);

    TpcEdicionDepositoAlmacen *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo::customs
