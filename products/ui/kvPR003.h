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
    // The key [product, unit] also goes to that unit's row.
    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TdcProductosUnidadesMed *m_units = nullptr;
};

// The family of the product card's small tables: every row of the current
// company on a connection of the window's own, ordered by code.
class TkvProductTableWindow : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvProductTableWindow(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TfwDataComponent *Table() const { return m_table; }

protected:
    // Makes the table's component T on the window's connection and wires it.
    template<class T> T *CreateTable(const QString &caption, const QString &columns)
    {
        T *table = TfwDataComponent::Create<T>(this, QStringLiteral("Tabla"), openConnection(), SessionContext());
        attach(table, caption, columns);
        return table;
    }
    void LoadData() override;
    // Runs after the rows are loaded; true when it changed them (they are
    // read again).
    virtual bool AfterLoad() { return false; }

private:
    TfwConnection *openConnection();
    void attach(TfwDataComponent *table, const QString &caption, const QString &columns);

    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_table = nullptr;
};

// "Categorias Productos": "Acciones" > "Insertar" adds the first
// sub-category of the current row.
class TkvPR004 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

    TdcProductosCategorias *Categories() const { return m_categories; }
    void InsertSubCategory();

protected:
    void mfOnCreate() override;

private:
    TdcProductosCategorias *m_categories = nullptr;
};

// "Tabla Temporadas Productos": an empty table starts with the four seasons.
class TkvPR036 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

    TdcProductosTemporadas *Seasons() const { return m_seasons; }

protected:
    void mfOnCreate() override;
    bool AfterLoad() override;

private:
    TdcProductosTemporadas *m_seasons = nullptr;
};

// The four attribute tables (TkvPR014 to TkvPR017) and the manufacturers.
class TkvPR014 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

class TkvPR015 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

class TkvPR016 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

class TkvPR017 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

class TkvPR024 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

protected:
    void mfOnCreate() override;
};

// "Tabla Tipos Productos": an empty table starts with the five kinds.
class TkvPR025 : public TkvProductTableWindow {
    Q_OBJECT
public:
    using TkvProductTableWindow::TkvProductTableWindow;

    void CreateDefaultTypes();

protected:
    void mfOnCreate() override;
    bool AfterLoad() override;
};

} // namespace talvo
