#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/queries/fwModuleQuery.h"

// Currencies: their coins and notes, and the exchange rates by date.
namespace talvo {

class TfwConnection;
class TdcMonedas;
class TdcMonedasFracciones;
class TdcMonedasCotizaciones;
class TkvGeneralTable;

// "Fracciones de la Moneda": the denominations of the currency it is given
// as master or by code; the euro's fifteen are added when it has none.
class TkvGN012A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN012A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcMonedas *Currencies() const { return m_currencies; }
    TdcMonedasFracciones *Fractions() const { return m_fractions; }
    void SelectFractions();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcMonedas *m_currencies = nullptr;
    TdcMonedasFracciones *m_fractions = nullptr;
    bool m_filling = false;
};

// "Cotizaciones Monedas": the rates searched by the saved view; a row or
// "&Insertar" opens the rate grid.
class TkvGN013 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvGN013(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcMonedasCotizaciones *Rates() const { return m_rates; }
    void InsertRate();
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    void openRate(const QVariant &key);

    TfwConnection *m_connection = nullptr;
    TdcMonedasCotizaciones *m_rates = nullptr;
};

// "Tabla de Cotizaciones": one rate (currency and date in the link's key),
// or a new row dated today when there is no key.
class TkvGN013A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN013A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcMonedasCotizaciones *Rates() const { return m_rates; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcMonedasCotizaciones *m_rates = nullptr;
};

// "Monedas" / "Fracciones" of the currencies grid.
void ShowCurrencyFractions(TkvGeneralTable &currencies);

} // namespace talvo
