/*
 * Declares a common base for simple table windows and one thin subclass per table. The base owns
 * the connection, the component and the sort order, and drives creation and loading; a subclass
 * only answers GetSetup and MakeTable. To add a table, derive from the base and implement those
 * two methods.
 */
#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The list windows of the area's small tables: work centres, departments,
// inactivity causes, absence reasons, categories and their overtime tariffs.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
} // namespace talvo

namespace talvo::hr {

// One small table in an editable grid on a connection of its own, every row
// of the company in the window's order.
class TkvPETableGrid : public TfwModuleFormGrid {
    Q_OBJECT
public:
    // Null until mfOnCreate has run; afterwards it is the component behind both the main and the
    // grid data set.
    TfwDataComponent *Table() const { return m_table; }

protected:
    // Protected because the class is only a base: the two pure virtual methods below keep it from
    // being created by itself.
    TkvPETableGrid(QWidget *owner, bool embedded, QObject *master);
    void mfOnCreate() override;
    void LoadData() override;

    // What a window tells the base about itself. The fields are filled by position in the
    // subclasses, so their order here must not change.
    struct Setup {
        QString caption;
        // Field names separated by semicolons, as in "Codigo;Descripcion".
        QString columns;
        // Sort columns separated by commas, as in "Categoria, TipoJornada".
        QString order;
    };
    // Read once, during creation; a later change in what it returns has no effect on an existing
    // window.
    virtual Setup GetSetup() const = 0;
    // Must return a component made on the given connection, and never null, because the base uses
    // its data set at once.
    virtual TfwDataComponent *MakeTable(TfwConnection *connection) = 0;

private:
    // Created with the window as its parent, so it goes when the window does.
    TfwConnection *m_connection = nullptr;
    TfwDataComponent *m_table = nullptr;
    // Copied from Setup at creation and used again by each load.
    QString m_order;
};

// "Centros Laborales"
class TkvPE014 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE014(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

// "Departamentos"
class TkvPE015 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE015(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

// "Causas Inactividad/Baja"
class TkvPE016 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE016(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

// "Motivos Ausencia"
class TkvPE017 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE017(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

// "Categorías"
class TkvPE050 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE050(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

// "Tarifas Categorías"
class TkvPE051 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE051(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
};

} // namespace talvo::hr
