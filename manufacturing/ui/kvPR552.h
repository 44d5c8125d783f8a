#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "manufacturing/ui/ShopFloorCards.h"

class QTimer;

// "Procesar O.P.": the processing station's card over an order confirmed for
// process, with its lines grid `TkvPR552L` embedded; "Procesar" works
// through the lines in the timed card, and the header is read again every
// 10 seconds meanwhile.
namespace talvo {
class TdcOrdenesProduccionCab;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR552L;

class TkvPR552 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPR552(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcOrdenesProduccionCab *Header() const { return m_header; }
    QTimer *RefreshTimer() const { return m_refresh; }
    QString MostrarSoloTipo() const { return m_settings.MostrarSoloTipo; }
    QString MostrarSoloAlmacenes() const { return m_settings.MostrarSoloAlmacenes; }
    // Stores them and hands them to the embedded grids.
    void ApplyStationSettings(const QString &types, const QString &warehouses);

    void Process();
    void ShowOptions();
    void Find() override;
    void GoToKey() override;
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    void AfterShowModule() override;

private:
    QList<TkvPR552L *> grids() const;
    void filterGrids();

    TdcOrdenesProduccionCab *m_header = nullptr;
    QTimer *m_refresh = nullptr;
    TStationSettings m_settings;
};

} // namespace talvo::manufacturing
