#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "products/ui/ProductSubForm.h"

// The small tables of the product card: a product's units of measure with
// their barcodes (TkvPR003), the category tree (TkvPR004) and the seasons
// (TkvPR036).
namespace talvo {

class TfwConnection;
class TdcProductosCategorias;
class TdcProductosTemporadas;
class TdcProductosUnidadesMed;

class TkvPR003 : public TkvProductSubForm {
    Q_OBJECT
public:
    explicit TkvPR003(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosUnidadesMed *Units() const { return m_units; }

protected:
    void mfOnCreate() override;

private:
    TdcProductosUnidadesMed *m_units = nullptr;
};

// "Categorias Productos": "Acciones" > "Insertar" adds the first
// sub-category of the current row.
class TkvPR004 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR004(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosCategorias *Categories() const { return m_categories; }
    void InsertSubCategory();

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductosCategorias *m_categories = nullptr;
};

// "Tabla Temporadas Productos": an empty table starts with the four seasons.
class TkvPR036 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR036(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosTemporadas *Seasons() const { return m_seasons; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcProductosTemporadas *m_seasons = nullptr;
};

} // namespace talvo
