#pragma once

#include <QString>

#include "framework/forms/queries/fwModulePageLabels.h"

// The label windows of production order lines, opened modally with preset
// filters on the order and line: the output labels (TkvPR550ET) with their
// SSCC button, and the consumption labels (TkvPR551ET) and their stock mode
// (TkvPR551ES, formats of its own). The reports are the logic library's
// (kvPR550ET).
namespace talvo::manufacturing {

namespace kvPR550ET {
class TqrLiniaEtiquetas;
}

// "Etiquetas Resultado Producción".
class TkvPR550ET : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

    // The button of "Código SSCC": a new code from counter 28, after asking
    // when the option holds one already.
    void NewSSCC();
    QString LastSSCC() const { return m_lastSSCC; }
    void AfterLoadView() override;

protected:
    void mfOnCreate() override;

private:
    kvPR550ET::TqrLiniaEtiquetas *m_labels = nullptr;
    QString m_lastSSCC;
};

// "Etiquetas Preparación".
class TkvPR551ET : public TfwModulePageLabels {
    Q_OBJECT
public:
    using TfwModulePageLabels::TfwModulePageLabels;

protected:
    void mfOnCreate() override;
    virtual bool StockMode() const { return false; }
};

// "Etiquetas Stock": the quantity from the stock.
class TkvPR551ES final : public TkvPR551ET {
    Q_OBJECT
public:
    using TkvPR551ET::TkvPR551ET;

protected:
    bool StockMode() const override { return true; }
};

} // namespace talvo::manufacturing
