#pragma once

#include <QMap>

#include "framework/forms/ui/fwModuleForm.h"
#include "sales/CustomerStatistics.h"

class QLineEdit;

// "Estadísticas Cliente": a customer's credit figures, read only. The
// customer is a customers component given as master, else the key (a
// customer code).
namespace talvo::sales {

class TkvVE002E : public TfwModuleForm {
    Q_OBJECT
public:
    using TfwModuleForm::TfwModuleForm;

    int Cliente() const { return m_cliente; }
    const TCustomerCreditFigures &Figures() const { return m_figures; }
    // The box that shows a figure, by the figure's name ("LimiteCredito",
    // "PdteFacturar", ..., "CreditoDisponible").
    QLineEdit *FigureBox(const QString &name) const { return m_boxes.value(name); }
    // Reads the customer's figures again.
    void Refresh();

protected:
    void mfOnCreate() override;
    void BeforeShowModule() override;

private:
    int resolveCustomer() const;

    QMap<QString, QLineEdit *> m_boxes;
    TCustomerCreditFigures m_figures;
    int m_cliente = 0;
};

} // namespace talvo::sales
