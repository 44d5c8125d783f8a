#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// The bank entities (TkvLDG555) and the statement concepts of one entity
// (TkvLDG555C), both tables shared by every company, with their exchange
// files (treasury/kvEntidadesIE).
namespace talvo {

class TdcBancosEntidades;
class TdcBancosEntidadesConceptosN43;
class TfwConnection;

class TkvLDG555 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcBancosEntidades *Entities() const { return m_entities; }
    void LoadData() override;

    // The concepts window of the current entity, modally.
    void OpenConcepts();
    void ImportFile();
    void ExportFile();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcBancosEntidades *m_entities = nullptr;
};

class TkvLDG555C : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TdcBancosEntidades *Entities() const { return m_entities; }
    TdcBancosEntidadesConceptosN43 *Concepts() const { return m_concepts; }
    void LoadData() override;
    void NavigateRecord(int direction) override;

    void ImportFile();
    void ExportFile();

protected:
    void mfOnCreate() override;

private:
    void selectConcepts();
    void repostEntity();

    TfwConnection *m_connection = nullptr;
    TdcBancosEntidades *m_entities = nullptr;
    TdcBancosEntidadesConceptosN43 *m_concepts = nullptr;
    bool m_reposting = false;
};

} // namespace talvo
