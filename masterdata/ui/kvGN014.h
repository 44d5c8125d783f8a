#pragma once

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The warehouse card, its find window, the inspections of a warehouse, the
// analyses of an inspection and the multi-select list of active warehouses.
namespace talvo {

class TfwConnection;
class TdcAlmacenes;
class TdcAlmacenesInspecciones;
class TdcAlmacenesInspeccionesAnalisis;
class TdcCodigosAnalisis;

// "Almacenes": the card; its code field is a navigation key.
class TkvGN014 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvGN014(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcAlmacenes *Warehouses() const { return m_warehouses; }
    // A code typed on the card: moves to that warehouse, or warns.
    void CodeChange(const QString &code);
    void ShowInspections();
    void NewWarehouse();
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;

private:
    TdcAlmacenes *m_warehouses = nullptr;
    TdcAlmacenes *m_check = nullptr; // only tells whether a code exists
    bool m_moving = false;
};

// "Buscar Almacenes".
class TkvGN014B : public TfwModuleFind {
    Q_OBJECT
public:
    explicit TkvGN014B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void DefineStandardView() override;
    void BuildQuery() override;
    void AcceptRow() override;
    void ShowCard();

protected:
    void mfOnCreate() override;

private:
    TdcAlmacenes *m_warehouses = nullptr;
};

// "Inspecciones Almacen": the inspections of the warehouse given as master or by code.
class TkvGN014I : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN014I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcAlmacenes *Warehouses() const { return m_warehouses; }
    TdcAlmacenesInspecciones *Inspections() const { return m_inspections; }
    void SelectInspections();
    void ShowAnalyses();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlmacenes *m_warehouses = nullptr;
    TdcAlmacenesInspecciones *m_inspections = nullptr;
};

// "Analisis Almacen": the analyses of the inspection given as master or by
// key (warehouse, date); an inspection without any gets one per analysis code.
class TkvGN014A : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN014A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcAlmacenesInspecciones *Inspections() const { return m_inspections; }
    TdcAlmacenesInspeccionesAnalisis *Analyses() const { return m_analyses; }
    void SelectAnalyses();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlmacenesInspecciones *m_inspections = nullptr;
    TdcAlmacenesInspeccionesAnalisis *m_analyses = nullptr;
    TdcCodigosAnalisis *m_codes = nullptr;
};

// "Almacenes": the active warehouses to pick several from; the link's key
// and result are codes joined by "|".
class TkvGN015 : public TfwModuleFormGridMultiSelect {
    Q_OBJECT
public:
    explicit TkvGN015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcAlmacenes *Warehouses() const { return m_warehouses; }
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcAlmacenes *m_warehouses = nullptr;
};

} // namespace talvo
