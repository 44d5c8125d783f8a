#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "framework/forms/ui/fwMFData.h"
#include "platform/core/Currency.h"
#include "reports/ui/fwModulOptions.h"

class QAction;
class QMenu;

// The bill card ("Efecto a Pagar" / "Efecto a Cobrar") and its two option
// dialogs: the date and bank of a settlement, and the date, bank and
// charges of a default.
namespace talvo {

class TfwConnection;
class TdcBancos;
class TdcClientes;
class TdcClientesCtaPago;
class TdcEfectos;
class TdcLDGCuentas;
class TdcProveedores;
class TdcProveedoresCtaPago;

// "Fecha Cobro/Pago" and "Banco"; the bank is remembered per user.
class TkvCA401D : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvCA401D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QDateTime GetFechaPago() const;
    void SetFechaPago(const QDateTime &date);
    QString GetBanco() const;
    void SetBanco(const QString &bank);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

// "Fecha Impago", "Banco", "Gastos", "Cargar Gastos al Cliente" and
// "Cuenta Gastos"; the bank and the charge account are remembered per user.
class TkvCA401I : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvCA401I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    QDateTime GetFecha() const;
    void SetFecha(const QDateTime &date);
    QString GetBanco() const;
    void SetBanco(const QString &bank);
    Currency GetGastos() const;
    void SetGastos(const Currency &amount);
    bool GetCargarGastosCliente() const;
    void SetCargarGastosCliente(bool on);
    QString GetCuentaGastos() const;
    void SetCuentaGastos(const QString &account);

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

// What the default dialog gave.
struct TBillDefaultChoice {
    QDateTime fecha;
    QString banco;
    Currency gastos;
    QString cuentaGastos;
    bool cargarGastosCliente = false;
};

// Asks the default of the current bill ("Impago del Efecto: " and its
// document), again while the bank is left empty; nothing when cancelled.
std::optional<TBillDefaultChoice> AskBillDefault(const TdcEfectos &bill);
// Records the default in one unit of work on `connection`; the number of
// the re-opened bill. `bill` stays on the defaulted one.
int PostBillDefault(TfwConnection &connection, TdcEfectos &bill, const TBillDefaultChoice &choice);

// "Efecto a Pagar": one payable at a time on a connection of the card's
// own, with its settlement, default, print and follow-up commands. Opened
// with a bill number, or with a map whose "Nuevo" holds the field values of
// a new bill; it reports to a modal opener a map of "Numero", "Guardado"
// (saved since it opened) and "Borrado" (deleted since it opened).
class TkvCA401 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvCA401(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvCA401() override;

    TdcEfectos *Bills() const { return m_bills; }
    TfwConnection *CardConnection() const { return m_connection; }
    // 1 payables, 0 receivables.
    int Side() const { return m_side; }
    // Switches the card to a side: caption, labels, the customer or supplier
    // components and the commands.
    void SetSide(int side);

    // The three flags.
    bool Operating() const { return m_operating; }
    bool BillSaved() const { return m_saved; }
    bool BillDeleted() const { return m_deleted; }

    QAction *SettleAction() const { return m_actSettle; }
    QAction *DefaultAction() const { return m_actDefault; }
    QAction *RemittanceAction() const { return m_actRemittance; }
    QAction *VatRecordAction() const { return m_actVatRecord; }

    // The commands.
    void SettleOrReopen();
    void DefaultCurrentBill();
    void PrintReceipt();
    void OpenInvoice();
    void OpenRemittance();
    void OpenCrmActivities();
    void OpenParty();
    void OpenAccountWindow(const QString &className);
    void Find() override;
    // The fields the card's rules and commands work on, whose labels fit the
    // standard layout's label column.
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    // A new bill with the given field values (a receipt on account).
    void appendWith(const QVariantMap &values);
    // What the card reports to a modal opener: the bill, saved, deleted.
    void publishResult();
    void buildCommands();
    void hookFields();
    void hookEvents();
    void updateActions();
    void settleBill();
    void saveFirst();
    // Runs an action of the card: the operation flag is on for its length.
    void operate(const std::function<void()> &step);

    TfwConnection *m_connection = nullptr;
    TdcEfectos *m_bills = nullptr;
    TdcBancos *m_banks = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    TdcProveedoresCtaPago *m_supplierAccounts = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcClientesCtaPago *m_customerAccounts = nullptr;
    int m_side = 1;
    bool m_operating = false;
    bool m_saved = false;
    bool m_deleted = false;
    int m_deletedNumber = 0;

    QAction *m_actSettle = nullptr;
    QAction *m_actDefault = nullptr;
    QAction *m_actPrint = nullptr;
    QAction *m_actInvoice = nullptr;
    QAction *m_actVatRecord = nullptr;
    QAction *m_actRemittance = nullptr;
    QAction *m_actCrm = nullptr;
};

// "Efecto a Cobrar": the same card on receivables.
class TkvCA601 : public TkvCA401 {
    Q_OBJECT
public:
    using TkvCA401::TkvCA401;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
