#pragma once

#include <QObject>
#include <QString>

#include "reports/fwQueryPageReport.h"

// "Etiqueta rápida Cliente": the label text of one customer, to one of its
// ship-to addresses or to its fiscal address, which the user may edit
// before it prints.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcClientesDirEnvio;
class TdcPaises;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::customers {

// Composes the text from the customer, its ship-to address and the country
// table, read on the connection given.
class TCustomerLabelComposer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCustomerLabelComposer)
public:
    TCustomerLabelComposer(TfwConnection *connection, const TfwContext &context, QObject *owner);

    // The label's lines joined by "\n"; empty when the customer does not
    // exist. A ship-to code of the customer gives that address, with the
    // customer's contact and phone where the address has none; without one
    // the customer's fiscal name (when it differs from the name) and fiscal
    // address are used.
    QString Compose(int customer, const QString &shipTo);

    TdcClientes *Clientes = nullptr;
    TdcClientesDirEnvio *DirEnvio = nullptr;
    TdcPaises *Paises = nullptr;

private:
    // The country's description, or the code when it has none.
    QString countryName(const QString &code);
};

namespace kvVE021E {

// The page report of the quick label: one record whose key is the customer
// and whose text goes to the page format as Calculados.TextoEtiqueta.
class TqrLiniaEtiquetas : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    explicit TqrLiniaEtiquetas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcClientes *Clientes = nullptr;
    dataset::MemTable *Calculados = nullptr;

protected:
    // A customer that no longer exists still prints the text.
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
};

} // namespace kvVE021E

} // namespace talvo::customers
