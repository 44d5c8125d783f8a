#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The tariffs of a carrier (one price per province, the first two digits of
// a postal code) and the choice of one tariff's price.
namespace talvo {

class TfwConnection;
class TdcTransportistas;
class TdcTransportistasTarifas;
class TkvGeneralTable;

// "Tarifa Transportista": edits the tariffs of the carrier of the link's
// key, or follows the carriers component it is given as master.
class TkvGN002T : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN002T(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcTransportistas *Carriers() const { return m_carriers; }
    TdcTransportistasTarifas *Tariffs() const { return m_tariffs; }
    // The current carrier's tariffs ordered by code.
    virtual void SelectTariffs();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    // The carrier the link's key names.
    virtual void SelectCarrier();
    void build(bool acceptMaster);

    TfwConnection *m_connection = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcTransportistasTarifas *m_tariffs = nullptr;
};

// The read-only choice of a tariff: the link's key is (carrier, postal
// code); it opens on the postal code's province and returns the chosen
// tariff's price as a float.
class TkvGN002S : public TkvGN002T {
    Q_OBJECT
public:
    explicit TkvGN002S(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SelectTariffs() override;
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void SelectCarrier() override;
};

// "&Tarifas" of the carriers grid: posts a pending edit, then opens the
// tariffs of the current carrier, following the grid's carriers.
void ShowCarrierTariffs(TkvGeneralTable &carriers);

} // namespace talvo
