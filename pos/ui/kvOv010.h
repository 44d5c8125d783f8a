#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

namespace talvo {
class TfwConnection;
} // namespace talvo

// The windows that keep the touch-button templates: the templates
// ("Plantillas Orvane"), a template's groups and a group's buttons.
namespace talvo::pos {

class TdcTPVPlantillas;
class TdcTPVPlantillasGrupos;
class TdcTPVPlantillasGruposAcciones;

class TkvOv010 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOv010(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOv010() override;

    TdcTPVPlantillas *Templates() const { return m_templates; }
    void LoadData() override;
    // The current template's groups, modally.
    void OpenGroups();

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTPVPlantillas *m_templates = nullptr;
};

// The groups of a template: on the caller's templates when it hands them
// over, else on its own, opened on the template of the key.
class TkvOv010G final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOv010G(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOv010G() override;

    TdcTPVPlantillas *Templates() const { return m_templates; }
    TdcTPVPlantillasGrupos *Groups() const { return m_groups; }
    void LoadData() override;
    // The current group's buttons, modally.
    void OpenButtons();

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTPVPlantillas *m_templates = nullptr;
    TdcTPVPlantillasGrupos *m_groups = nullptr;
};

// The buttons of a group: on the caller's groups when it hands them over,
// else on its own, opened on the group of the key (template, position).
class TkvOv010GB final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvOv010GB(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvOv010GB() override;

    TdcTPVPlantillasGrupos *Groups() const { return m_groups; }
    TdcTPVPlantillasGruposAcciones *Buttons() const { return m_buttons; }
    void LoadData() override;

protected:
    void mfOnCreate() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTPVPlantillasGrupos *m_groups = nullptr;
    TdcTPVPlantillasGruposAcciones *m_buttons = nullptr;
};

} // namespace talvo::pos
