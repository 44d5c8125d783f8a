#pragma once

#include <QString>

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "reports/ui/fwModulOptions.h"
#include "tax/ui/TaxWindowSupport.h"

// Model 347: the declaration card "Declaración Anual (347)" (TkvLDG569) on a
// parameter record of LDGTemporal that is never saved, the list of declared
// parties embedded in it (TkvLDG569L) and the letter dialog "Carta 347"
// (TkvLDG569C).
namespace talvo {
class TdcLDGTemporal;
class TfwConnection;
class TLDG347;
} // namespace talvo

namespace talvo::tax {

class TkvLDG569L : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    TLDG347 *Model() const { return m_model; }
    TdcLDGTemporal *Record() const { return m_record; }
    int Computations() const { return m_computations; }

    void FindRows();
    void PrintList();
    // "Generar Cartas..": the letter dialog, then the letters of its key.
    void GenerateLetters();
    void DeleteWithIncidences();
    // "Generar Archivo": the checks, the save dialog and the file.
    void GenerateFile();

    void SelectRow() override;
    void NewRow() override { }
    void MainDataChange(dataset::Field *field) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void compute();

    TfwConnection *m_connection = nullptr;
    TLDG347 *m_model = nullptr;
    TdcLDGTemporal *m_record = nullptr;
    int m_computations = 0;
    TSIIProcessWindow m_progress;
};

class TkvLDG569 : public TfwMFDataRO {
    Q_OBJECT
public:
    using TfwMFDataRO::TfwMFDataRO;

    TdcLDGTemporal *Record() const { return m_record; }
    TkvLDG569L *List() const;

    QString BuildDefaultLayout() const override;
    void ExecuteCommand(int code) override;
    void UpdateCaption() override;
    bool CanClose() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The parameter record is never written.
    void PostPendingEdits() override { }

private:
    template<class Step> void forward(Step step);

    TdcLDGTemporal *m_record = nullptr;
    int m_year = 0;
    QString m_minimum;
};

// "Carta 347": the key of the letters and the Word template.
class TkvLDG569C : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    int Key() const;
    QString TemplateFile() const;
    void SetTemplateFile(const QString &file);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

// The program's template of the letters.
QString DefaultLetterTemplate();

void RegisterModel347Windows();

} // namespace talvo::tax
