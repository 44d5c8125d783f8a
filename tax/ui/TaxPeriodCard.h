#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The check cards of a period ("Cuadre y Liquidación IVA", "Cuadre y Resumen
// IRPF"): a read-only card on one scratch row of LDGTemporal whose Texto1
// holds the period text, and the grid windows embedded in it that show a
// totals table of that period and drill down to its lines.
namespace talvo {
class TdcLDGTemporal;
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::tax {

class TkvLDGPeriodCard : public TfwMFDataRO {
    Q_OBJECT
public:
    TdcLDGTemporal *Scratch() const { return m_scratch; }
    QString Period() const;
    // Edits the scratch row with the text; every embedded grid recalculates.
    void SetPeriod(const QString &periodFilter);
    // The calendar preset with the current text; a confirmed range becomes the period.
    void ChoosePeriod();
    // The embedded windows of a class, in layout order.
    QList<TfwModuleForm *> Embedded(const QString &className) const;

    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;
    void UpdateCaption() override;

protected:
    // The embedded windows of the default layout, top to bottom.
    TkvLDGPeriodCard(QWidget *owner, bool embedded, QObject *master, const QString &caption, QStringList docked);
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The scratch row only carries the period: nothing of the card is written.
    void PostPendingEdits() override { }

private:
    QString m_caption;
    QStringList m_docked;
    TdcLDGTemporal *m_scratch = nullptr;
    QString m_period;
    bool m_closing = false;
};

// A read-only grid of a totals table that follows the period of its master
// row (the card's scratch row when embedded, one of its own otherwise).
class TkvLDGTotalsGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    TdcLDGTemporal *Scratch() const { return m_scratch; }
    TfwMemoryDataSet *Table() const { return m_table; }
    QString Period() const;
    // The drill-down of the current row.
    virtual void DrillDown() = 0;
    void SelectRow() override { DrillDown(); }
    void NewRow() override { }
    void MainDataChange(dataset::Field *field) override;

protected:
    using Calculation = std::function<void(const QString &periodFilter, bool withTotals)>;
    using TfwModuleFormGrid::TfwModuleFormGrid;
    // The subclass's mfOnCreate calls it once with its calculator's table.
    void Bind(const QString &caption, const QString &columns, TfwMemoryDataSet *table, Calculation calculate);
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    TfwConnection *OwnConnection() const { return m_connection; }
    // The current row's account; empty on total, separator and cash rows.
    QString RowAccount() const;
    // The journal lines of the row's account in the period (TkvLDG541D), or
    // the hint when the row has no account.
    void ShowAccountLines();

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGTemporal *m_scratch = nullptr;
    TfwMemoryDataSet *m_table = nullptr;
    Calculation m_calculate;
};

// Opens a lines report by class name, modally, with its preset filters
// (table, field, text).
struct TPresetFilter {
    QString table;
    QString field;
    QString text;
};
void ShowLinesReportModal(const QString &className, const QList<TPresetFilter> &filters);

// What a drill-down on a row without an account shows.
extern const char *const kAccountRowHint;

} // namespace talvo::tax
