#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Componentes Conjunto": the order's own copy of its kit, typed, imported
// from a text file, pasted from a spreadsheet or multiplied by a factor.
namespace talvo {

class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionCabComponentes;
class TOrderComponents;
class TfwConnection;

class TkvPR550DC : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR550DC(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TOrderComponents *Rules() const { return m_rules; }
    TdcOrdenesProduccionCab *Header() const { return m_header; }
    TdcOrdenesProduccionCabComponentes *Components() const { return m_components; }

    // "Importar...", "Pegar desde Excel", "Factor Conversión...".
    void ImportFromFile();
    void PasteFromSpreadsheet();
    void ApplyConversionFactor();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    void openOnProduct(const QString &className, bool modal);

    TfwConnection *m_connection = nullptr;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionCabComponentes *m_components = nullptr;
    TOrderComponents *m_rules = nullptr;
};

} // namespace talvo
