#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"
#include "platform/core/Currency.h"

class QAction;
class QMenu;

// The remittance cards: "Remesa Cobros" (receivables, collected through the
// bank by a direct-debit file) and "Transferencias / Cheques" (payables,
// paid by cheque or by a transfer file). The header is the designable card
// layout; the grid below shows the remittance's bills. The work itself is
// done by the remittance routines of treasury (Remittances.h,
// RemittanceBankFile.h) on the card's own connection.
namespace talvo {

class TdcBancos;
class TdcEfectos;
class TdcRemesas;
class TfwConnection;
class TfwDBGrid;
class TfwMemoryDataSet;

class TkvRemittanceCard : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvRemittanceCard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvRemittanceCard() override;

    // 0 collections, 1 payments.
    int Side() const { return m_side; }
    TdcRemesas *Header() const { return m_header; }
    TfwMemoryDataSet *Lines() const { return m_lines; }
    TfwMemoryDataSet *Variables() const { return m_variables; }
    Currency TotalRemesa() const;
    TfwConnection *CardConnection() const { return m_connection; }

    QAction *AddBillsAction() const { return m_actAdd; }
    QAction *ExcludeAction() const { return m_actExclude; }
    QAction *ProcessAction() const { return m_actProcess; }
    QAction *ListAction() const { return m_actList; }
    QAction *PrintAction() const { return m_actPrint; }
    QAction *BankFileAction() const { return m_actFile; }
    QAction *PostAction() const { return m_actPost; }
    QAction *BackAction() const { return m_actBack; }
    // The pop-up of Numero: "Asignar Automático" and "Contadores...".
    QMenu *NumberMenu() const { return m_numberMenu; }

    // The commands.
    void AddBills();
    void ExcludeBill();
    void ViewBill();
    void Process();
    void PrintList();
    void PrintDocuments();
    // False when the user declined the file after its incidences.
    bool GenerateBankFile();
    void PostRemittance();
    void MoveToDraft();
    // Loads the remittance of that number; false (after "Numero
    // Inexistente: ") when there is none.
    bool GoToNumber(const QString &numero);
    // "Asignar Automático": the next number of the side's counter for the
    // header's series and date, on a remittance being inserted; series 0 is
    // refused on Serie.
    void AssignNumber();
    // "Contadores...": the counters window on the side's counter.
    void ShowCounters();
    void Find() override;
    QString BuildDefaultLayout() const override;

    // The clock of the SEPA files written from the card; tests fix it.
    std::function<QDateTime()> FileClock;

protected:
    // Builds the card for its side; the subclasses' mfOnCreate call it.
    void SetupCard(int side);
    void AfterConstruction() override;
    void SetDefaultBounds() override;
    void LoadData() override;
    void ReloadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

private:
    void buildCommands();
    void hookEvents();
    void buildLines();
    void rebuildLines();
    void updateActions();
    void saveHeader();
    void reloadHeader();
    bool remittanceExists(const QString &numero);
    bool numberHasFocus() const;
    QString number() const;
    int state() const;
    int kind() const;

    int m_side = 0;
    bool m_operating = false;
    bool m_writingLines = false;
    TfwConnection *m_connection = nullptr;
    TdcRemesas *m_header = nullptr;
    TdcRemesas *m_lookup = nullptr; // numbers typed into Numero
    TdcEfectos *m_bills = nullptr;
    TdcBancos *m_banks = nullptr;
    TfwMemoryDataSet *m_lines = nullptr;
    TfwMemoryDataSet *m_variables = nullptr;
    TfwDBGrid *m_grid = nullptr;

    QAction *m_actAdd = nullptr;
    QAction *m_actExclude = nullptr;
    QAction *m_actProcess = nullptr;
    QAction *m_actList = nullptr;
    QAction *m_actPrint = nullptr;
    QAction *m_actFile = nullptr;
    QAction *m_actPost = nullptr;
    QAction *m_actBack = nullptr;
    QMenu *m_numberMenu = nullptr;
};

// "Remesa Cobros".
class TkvCA640 : public TkvRemittanceCard {
    Q_OBJECT
public:
    using TkvRemittanceCard::TkvRemittanceCard;

protected:
    void mfOnCreate() override;
};

// "Transferencias / Cheques".
class TkvCA340 : public TkvRemittanceCard {
    Q_OBJECT
public:
    using TkvRemittanceCard::TkvRemittanceCard;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
