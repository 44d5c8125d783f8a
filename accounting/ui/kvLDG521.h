#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"

// The journal-entry card "Asiento" over the entry editor's rules, the entry
// search "Buscar Asientos" and the model entries' table.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGModelosAsientoCab;
class TfwConnection;
class TfwDBGrid;
class TpcEdicionAsientos;

class TkvLDG521 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvLDG521(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvLDG521() override;

    TpcEdicionAsientos *Editor() const { return m_editor; }
    TfwDBGrid *LinesGrid() const { return m_grid; }
    // A new draft entry dated on the editor's default date.
    void NewEntry();
    QString BuildDefaultLayout() const override;

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    void LoadData() override;
    bool CanClose() override;

private:
    TfwConnection *m_connection = nullptr;
    TpcEdicionAsientos *m_editor = nullptr;
    TfwDBGrid *m_grid = nullptr;
};

// "Buscar Asientos": the company's entry headers, newest first.
class TkvLDG520 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG520(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGAsientosCab *Entries() const { return m_entries; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGAsientosCab *m_entries = nullptr;
};

// The model entries, one table for every company.
class TkvLDG513 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvLDG513(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    TdcLDGModelosAsientoCab *Models() const { return m_models; }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcLDGModelosAsientoCab *m_models = nullptr;
};

void RegisterEntryWindows();

} // namespace talvo
