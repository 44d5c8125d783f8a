#pragma once

#include <QMap>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"
#include "rental/ContractCard.h"

class QAction;
class QMenu;

// The rental contract card "Contrato Alquiler": a data card with a
// designable layout over the contract controller, the contract lines and
// services grids docked below. The controller holds every rule; the card
// lays out, enables its commands by the contract's state and opens the
// windows.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::rental {

class TkvAL301 : public TfwMFData, public IRentalContractCardHost {
    Q_OBJECT
public:
    explicit TkvAL301(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcContratoAlquiler *Controller() const { return m_controller; }
    // A command by its menu and caption ("Contrato/Finalizar..."); null for
    // none.
    QAction *Command(const QString &path) const { return m_commands.value(path); }

    // Wires the controller's billing steps to the contract billing process
    // (the card does it at creation; a test may replace them).
    void SetBilling(const TRentalContractBilling &billing);

    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

    // IRentalContractCardHost
    void ShowMessageBar(const QString &text) override;
    bool IsActiveField(const dataset::Field *field) const override;
    void FocusField(dataset::Field *field) override;
    void SavePendingEdits() override;
    bool ChoosePostalCode(const QString &code, TRentalPostalChoice &choice) override;
    bool CaptureExitMeters(const QString &numero, int linea) override;
    bool PrintContract(const QString &numero) override;
    void RunFinish(const QString &numero, const QString &devueltoPor, bool allServices) override;
    void PrintReturnReport(const QString &numero) override;
    void OpenContract(const QString &numero) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void DataChanged() override;

private:
    QAction *command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run,
        const QString &needsClass = QString());
    void buildMenus();
    void openWindow(const QString &className, const QVariant &key, bool modal);
    // The embedded lines grids' own command, called by name.
    void onLineGrids(const char *method);
    void chooseShipTo();
    void changeConditions();
    // The meters of a contract line, modal: mode 0 exit readings, 1 return
    // readings; true when closed with OK (or without the meters window).
    bool openMeters(const QString &numero, int linea, int mode);

    TfwConnection *m_connection = nullptr;
    TpcContratoAlquiler *m_controller = nullptr;
    QMap<QString, QAction *> m_commands;
};

} // namespace talvo::rental
