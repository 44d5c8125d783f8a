#pragma once

#include "treasury/ui/kvBaseExtracto.h"

// The bank view and the ledger view of the bank reconciliation: the
// statement lines of the bank ("Operaciones Bancarias - C43") and the
// journal lines of its ledger account ("Operaciones Contables").
namespace talvo::treasury {

class TkvLDG552 : public TfrmBaseExtracto {
    Q_OBJECT
public:
    using TfrmBaseExtracto::TfrmBaseExtracto;
    ~TkvLDG552() override;

    // The bank's ledger account, handed to the entry window.
    QString BankAccount;
    // The entry window for the current statement line, modally; true when
    // it created an entry.
    bool CreateEntry();

protected:
    void mfOnCreate() override;
    void DefineRowFields(TfwMemoryDataSet &rows) override;
    void FillRow(TfwMemoryDataSet &rows, const TStatementRow &row) override;
    std::unique_ptr<TStatementView> CreateOwnView() const override;
};

class TkvLDG553 : public TfrmBaseExtracto {
    Q_OBJECT
public:
    using TfrmBaseExtracto::TfrmBaseExtracto;
    ~TkvLDG553() override;

    // The journal entry card on the current row's entry, modally.
    void OpenEntry();

protected:
    void mfOnCreate() override;
    void DefineRowFields(TfwMemoryDataSet &rows) override;
    void FillRow(TfwMemoryDataSet &rows, const TStatementRow &row) override;
    std::unique_ptr<TStatementView> CreateOwnView() const override;
};

} // namespace talvo::treasury
