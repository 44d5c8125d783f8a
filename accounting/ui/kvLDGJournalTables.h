#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The journal's two code tables, each edited in a plain grid on its own
// connection; each is also the "Editar..." window of its table's lookup.
namespace talvo {

class TfwConnection;
class TdcLDGDiarios;
class TdcLDGTablaLibre1;

// "Tabla de Diarios".
class TkvLDG523 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG523(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGDiarios *Journals() const { return m_journals; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGDiarios *m_journals = nullptr;
};

// "Tabla Libre".
class TkvLDG524 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG524(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGTablaLibre1 *FreeTable() const { return m_table; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGTablaLibre1 *m_table = nullptr;
};

// The journal windows and the ledger's lookups by class name.
void RegisterJournalWindows();

} // namespace talvo
