#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwRuleNotes.h"

// The editing of one container movement without a screen. The editor owns
// its own connection with the movement (the main data set), a second
// movement component to read the container's other movements, a third for
// the other half of a transfer, the tariff headings, the customers, the
// storage products and the per-product stock. It gives the movement its
// defaults by kind, its field rules and the checks before it is stored, and
// stores or deletes it in one transaction with the stock check and, for a
// transfer, its linked entry. The window binds its controls to Movement()
// and answers the editor's questions through Ask.
namespace talvo {
class TfwConnection;
class TdcClientes;
namespace dataset {
class Field;
}
} // namespace talvo

namespace talvo::goodsstorage {
class TdcMFSProductos;
}

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAMovimientos;
class TdcGDAPartidasArencelarias;
class TqpStockContenedorPorProducto;

// The five movement kinds, each a window of its own.
enum class TGdaMovementKind { Entrada, Salida, SalidaRPA, EntradaRPA, Traspaso };

// What a kind is: its window, caption, `Tipo` and `OrigenDestino`, and the
// print windows of its "Imprimir" commands (empty: the command is disabled).
struct TGdaMovementKindInfo {
    TGdaMovementKind kind;
    const char *windowClass;
    const char *caption;
    int tipo;
    int origenDestino;
    const char *printMovimiento;
    const char *printSolicitud;
    const char *printEtiquetas;
    const char *printAlbaran;
};
const TGdaMovementKindInfo &GdaMovementKindInfo(TGdaMovementKind kind);

// One row of the container's per-product stock, as the product pick gives it.
struct TGdaStockPick {
    QString producto, productoNombre, partidaArencelaria, partidaArencelariaNombre;
    QString almacen, envase, ubicacion;
    QVariant zona;
    double bultos = 0, unidades = 0, cantidad = 0;
};

// The row the stock query stands on.
TGdaStockPick GdaStockPickOf(const TqpStockContenedorPorProducto &stock);

class TpcGdaMovementEditor : public TfwProcedureComponent {
    Q_OBJECT
public:
    // `container` is the container component of the movements grid (it
    // stands on the movement's container), or none: the editor then reads
    // the container on its own connection (SelectContainer).
    TpcGdaMovementEditor(
        QObject *owner, const TfwContext &context, TdcGDAContenedores *container, TGdaMovementKind kind);
    ~TpcGdaMovementEditor() override;

    TdcGDAMovimientos *Movement() const { return m_movement; }
    TdcGDAContenedores *Container() const { return m_container; }
    TfwConnection &Connection() const { return *m_connection; }
    TGdaMovementKind Kind() const { return m_kind; }

    // Questions and refusals put to the user (without Ask: the cautious
    // reading, so a confirmation is answered no).
    TfwAsk Ask;

    // The container of the movements, when the editor reads its own.
    void SelectContainer(int numero);

    // A new movement of the container, with its defaults; the RPA return
    // stops when it has no RPA exit to come from.
    void OpenNew();
    // The stored movement (Numero, Linea).
    void OpenExisting(int numero, int linea);
    // Whether the kind picks its product from the container's stock.
    bool PicksFromStock() const;
    // The product pick's row taken into the movement.
    void TakeStockRow(const TGdaStockPick &row);

    // The menu's enabling: invoicing and its undo by Facturado and the
    // container's state.
    bool CanInvoice() const;
    bool CanUndoInvoicing() const;

    // "Facturar": the question first ("¿Confirma Facturación?"), then the
    // stored movement billed (the container's storage up to it first) on the
    // editor's connection, dated by the movement's day; the billing lines
    // made (0 when an incidence, which is shown, stopped it). The movement
    // is read again.
    bool ConfirmInvoicing();
    int InvoiceMovement();
    // "Retroceder Facturación": a movement not invoiced is refused; asks,
    // removes the movement's billing lines and tells when done; true then.
    // The movement is read again.
    bool UndoInvoicing();
    // The stored movement read again (nothing for one not stored).
    void Reread();

private:
    void installRules();
    void installFieldRules();
    void newRecord();
    void beforeChange(bool deleting);
    void beforePost();
    void store(int kind, QList<QVariant> &values, const std::function<void()> &write);
    void deleteLinkedEntry(int numero, int linea);
    void createLinkedEntry(const QList<QVariant> &exit);
    void saveContainer();
    int nextLinea() const;

    TfwContext m_context;
    TGdaMovementKind m_kind;
    TdcGDAContenedores *m_container = nullptr;
    TfwConnection *m_connection = nullptr;
    TdcGDAMovimientos *m_movement = nullptr;
    TdcGDAMovimientos *m_others = nullptr;
    TdcGDAMovimientos *m_linked = nullptr;
    TdcGDAPartidasArencelarias *m_headings = nullptr;
    TdcClientes *m_customers = nullptr;
    goodsstorage::TdcMFSProductos *m_products = nullptr;
    TqpStockContenedorPorProducto *m_stock = nullptr;
    bool m_appending = false;
    bool m_normalising = false;
};

} // namespace talvo::customs
