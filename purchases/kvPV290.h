#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwProcessUnit.h"

// "Crear Albaranes": the quantities entered as received on a purchase order
// become a purchase delivery note, and the order keeps what is still
// pending. Sales has a process of the same name, hence the unit's namespace.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::kvPV290 {

// One order per run, in one transaction on a connection of its own; works for
// the context's company.
class TpuServirPedido final : public TfwProcessUnit {
    Q_OBJECT
public:
    TpuServirPedido(QObject *owner, const TfwContext &context);
    // On the caller's open `connection`: inside the caller's transaction the
    // run is a level of its own (kept or undone with the caller's), and the
    // connection stays open when it ends.
    TpuServirPedido(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TpuServirPedido() override;

    // Inputs.
    QString OrderNumber;
    QDate DeliveryDate; // today when created
    QString SupplierNote; // the supplier's own delivery-note number

    // The delivery note made (empty when none) and its supplier's name.
    QString DeliveryNote;
    QString SupplierName;
    // The status text of the run ("Creando Albaran: " and the new number).
    std::function<void(const QString &text)> OnStatus;

    TfwConnection *Connection() const { return m_connection; }

protected:
    void ProcessItem() override;

private:
    struct Private;
    void createComponents();
    void receiveLine(int linea);
    void cleanUpOrder();
    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    std::unique_ptr<Private> d;
};

} // namespace talvo::kvPV290
