#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Cuadro Amortización": the schedule of the card's asset, recomputed
// whenever the asset changes, and the entry of one of its periods.
namespace talvo {

class TAsientoInmovilizado;
class TdcLDGInmovilizado;
class TfwConnection;
class TLDGCuadroAmortizacion;

class TkvLDG516C : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG516C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG516C() override;

    TdcLDGInmovilizado *Asset() const { return m_asset; }
    TLDGCuadroAmortizacion *Schedule() const { return m_schedule; }
    TAsientoInmovilizado *Entry() const { return m_entry; }

    // The schedule of the asset's current values, on its first pending row.
    void Recalculate();
    // "Generar Asiento": asks, posts the current row and opens its entry.
    void GenerateEntry();
    void GridDblClick() override { }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TfwConnection *m_connection = nullptr;
    TdcLDGInmovilizado *m_asset = nullptr;
    bool m_ownAsset = false;
    TLDGCuadroAmortizacion *m_schedule = nullptr;
    TAsientoInmovilizado *m_entry = nullptr;
    dataset::DataSource *m_assetSource = nullptr;
};

void RegisterAssetScheduleWindow();

} // namespace talvo
