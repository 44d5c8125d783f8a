#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"

// "Crear Pedido": an accepted purchase quote becomes a purchase order. Sales
// has a process of the same name, hence the unit's namespace.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::kvPV190 {

// One quote per run, in one transaction on a connection of its own; works for
// the context's company.
class TpuServirPresupuesto final : public TfwProcessUnit {
    Q_OBJECT
public:
    TpuServirPresupuesto(QObject *owner, const TfwContext &context);
    ~TpuServirPresupuesto() override;

    // Inputs.
    QString QuoteNumber;
    QDate OrderDate; // today when created
    bool KeepQuote = false; // the quote stays as history instead of going

    // The order made; empty when none.
    QString OrderNumber;
    // The status text of the run ("Creando Pedido: " and the new number).
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void ProcessItem() override;

private:
    struct Private;
    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    std::unique_ptr<Private> d;
};

} // namespace talvo::kvPV190
