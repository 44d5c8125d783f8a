#pragma once

#include <QString>

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Detalle Formula": the tokens of one statement formula with their values,
// as the calculation of the statement left them; a row with an account
// opens the account's trial balance.
namespace talvo {

class TfwMemoryDataSet;
struct TLDGFormulaDetailKey;

class TkvLDG542D : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG542D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwMemoryDataSet *Table() const { return m_table; }
    // The companies consolidated and the months ("1..12") of the calculation.
    QString Empresas;
    QString Meses;

    // Shows the rows of a key handed over by the calculation, read-only.
    void SetDetail(const TLDGFormulaDetailKey &key);
    // While on, edits, inserts and deletes of the table are refused silently.
    void SetReadOnly(bool on);
    bool ReadOnly() const { return m_readOnly; }

    // "&Detalle": the trial balance of the current row's account and the
    // accounts under it.
    void ShowDetail();
    void SelectRow() override { ShowDetail(); }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwMemoryDataSet *m_table = nullptr;
    bool m_readOnly = false;
};

void RegisterFormulaDetailWindow();

} // namespace talvo
