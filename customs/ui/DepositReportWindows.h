#pragma once

#include <QString>

#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"

// The print and report windows of the warehouse deposits; each owns one
// report of the area's library.
namespace talvo::customs {

// "Etiquetas Despositos": the labels of the lines the opener's preset
// filters choose (the card: its deposit).
class TkvPR601E final : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
};

// "Cartas": the letter of one line; printer and copies from its options.
class TkvPR601C final : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

    // Set before it is shown: the line to print and its copies.
    void Prepare(const QString &numero, int linea, int copias);
    void AfterLoadView() override;

protected:
    void mfOnCreate() override;

private:
    QString m_numero;
    int m_linea = 0;
    int m_copias = 1;
    bool m_prepared = false;
    bool m_filtered = false;
};

// "Movimientos de Depositos".
class TkvPR631 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Inventario Depositos".
class TkvPR652 final : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::customs
