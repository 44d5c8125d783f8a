#pragma once

#include <QList>
#include <QString>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"

// Model 349: the period dialog "Declaración 349" (TkvLDG570), the list of
// operators it opens (TkvLDG570L) and the file dialog "Generar Modelo 349"
// (TkvLDG570M).
namespace talvo {
class TLDG349;
class TkvParametrosEmpresa;
namespace dataset {
class DataSet;
}
} // namespace talvo

namespace talvo::tax {

struct TPresetFilter;

// The listing a row of the list opens and its filters; no class for keys
// other than 1 and 2.
struct T349DrillDown {
    QString className = {};
    QList<TPresetFilter> filters = {};
};
T349DrillDown Model349DrillDown(const dataset::DataSet &row, const QString &periodFilter);

class TkvLDG570L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    ~TkvLDG570L() override;

    TLDG349 *Model() const { return m_model; }
    void SetPeriod(const QString &periodFilter) { m_period = periodFilter; }
    QString Period() const { return m_period; }
    // "Generar Archivo 349".
    void GenerateFile();

    void SelectRow() override;
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }
    void NewRow() override { }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void offerFile(const QString &fileName, const QString &declarantName);

    TfwConnection *m_connection = nullptr;
    TLDG349 *m_model = nullptr;
    QString m_period;
};

class TkvLDG570M : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    ~TkvLDG570M() override;

    void Prepare(const QString &periodFilter);
    QString FileName() const { return m_fileName; }
    QString Folder() const { return m_folder; }
    QString Value(const QString &node) const;

    void Execute() override;
    void LoadUserData() override;
    void SaveUserData() override;

protected:
    void mfOnCreate() override;

private:
    TkvParametrosEmpresa *m_parameters = nullptr; // owned
    QString m_folder;
    QString m_fileName;
    QString m_period;
};

class TkvLDG570 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

void RegisterModel349Windows();

} // namespace talvo::tax
