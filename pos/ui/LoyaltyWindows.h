#pragma once

#include <QPointer>
#include <functional>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModLRep.h"

// The loyalty-card windows: card types and their operations, the card file
// with its history and balances, one movement, the card finder and the
// movements listing.
namespace talvo {
class TfwConnection;
class TdcClientes;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::pos {

class TdcTarjetas;
class TdcTarjetasMovimientos;
class TdcTarjetasOperaciones;
class TdcTarjetasTipos;

// "Tipos de Tarjetas de Fidelización".
class TkvTAR001 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvTAR001(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcTarjetasTipos *Types() const { return m_types; }
    // "Operaciones Permitidas...".
    void ShowOperations();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTarjetasTipos *m_types = nullptr;
};

// "Tarjetas: Operaciones Permitidas": the operations of one type.
class TkvTAR002 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvTAR002(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcTarjetasOperaciones *Operations() const { return m_operations; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void selectRows();
    TdcTarjetasTipos *m_types = nullptr;
    TdcTarjetasOperaciones *m_operations = nullptr;
    bool m_ownTypes = false;
};

// "Tarjeta Fidelización": the card file.
class TkvTAR010 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvTAR010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcTarjetas *Cards() const { return m_cards; }
    TdcClientes *Customer() const { return m_customer; }

    void NewMovement();
    void ShowHistory();
    void ShowBalances();
    void NewCard();
    // "Leer del Lector".
    void ReadFromReader();
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;

private:
    void selectCard(const QVariant &key);
    void openOnCard(const QString &className);
    TfwConnection *m_connection = nullptr;
    TdcTarjetas *m_cards = nullptr;
    TdcClientes *m_customer = nullptr;
};

// "Movimiento Tarjeta": a new movement of a card, or a saved one shown.
class TkvTAR015 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvTAR015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcTarjetas *Cards() const { return m_cards; }
    TdcTarjetasMovimientos *Movements() const { return m_movements; }
    // "Conforme": saves and closes.
    void Accept();
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTarjetas *m_cards = nullptr;
    TdcTarjetasMovimientos *m_movements = nullptr;
    bool m_given = false;
};

// "Histórico Movimientos Tarjeta": the movements of the card, read-only.
class TkvTAR010H : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvTAR010H(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcTarjetasMovimientos *Movements() const { return m_movements; }
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TdcTarjetas *m_card = nullptr;
    TdcTarjetasMovimientos *m_movements = nullptr;
};

// "Acumulados Tarjeta": the card's balances per operation and unit.
class TkvTAR010A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvTAR010A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvTAR010A() override;
    TfwMemoryDataSet *Balances() const { return m_balances; }
    void Recompute();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    QPointer<TdcTarjetas> m_card;
    TfwMemoryDataSet *m_balances = nullptr;
    std::function<void(dataset::DataSet &)> m_previousScroll;
};

// "Buscar Tarjetas de Fidelización".
class TkvTAR011 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvTAR011(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TdcTarjetas *m_cards = nullptr;
};

// "Histórico Movimientos de Tarjetas".
class TkvTAR016 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    explicit TkvTAR016(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

protected:
    void mfOnCreate() override;
};

} // namespace talvo::pos
