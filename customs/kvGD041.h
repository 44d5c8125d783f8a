#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "framework/forms/data/fwMemData.h"

// The invoicing of container files: storage time, movements and customs
// inspections become billing lines priced by the container's tariff, and the
// pending billing lines become sales delivery notes.
namespace talvo {
class TfwConnection;
class TfwIncidenceCollection;
namespace sales {
class TpuAlbaranVenta;
}
} // namespace talvo

namespace talvo::customs {

class TdcGDAContenedores;
class TdcGDAMovimientos;
class TdcGDAFacturacion;
class TdcGDAInspecciones;
class TdcGDATarifas;
class TdcGDATarifasLin;
class TqpStockContenedorPorProducto;

// The delivery notes' settings, kept for every user under "TkvGD041".
struct TParametrosAlbaran {
    int Serie = 1; // 1..26 shown as "A".."Z", 0 blank
    QString GrupoContableCEE = QStringLiteral("General");
    QString GrupoContableExtraComunitario = QStringLiteral("General");
};
inline const QString kGD041ModuleId = QStringLiteral("TkvGD041");
// Reads the stored settings (the defaults for what is not stored) and writes
// them for every user.
TParametrosAlbaran LoadParametrosAlbaran(TfwConnection &connection);
void StoreParametrosAlbaran(TfwConnection &connection, const TParametrosAlbaran &parametros);

// One delivery note made by the process.
struct TGDAAlbaranGenerado {
    int Serie = 0;
    QString Numero;
    QString NombreCliente;
};

// "DSResultado": the delivery notes of a run for "Albaranes Generados".
class TDSAlbaranesAlquiler : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    dataset::Field *Serie = nullptr;
    dataset::Field *Numero = nullptr;
    dataset::Field *NombreCliente = nullptr;

    void Fill(const QList<TGDAAlbaranGenerado> &notes);

protected:
    void CreateFields() override;
};

// The text of a delivery-note line of a billing line by days ("por Bulto y
// Día"), and of every other one.
QString GDADetalleDiasText(
    const QString &descripcion, const QDateTime &desde, const QDateTime &hasta, double dias, double precio, int zona);
QString GDADetalleText(const QString &descripcion, const QDateTime &fecha);
// A billing line's amount: four decimals, ties to even.
double GDAImporte(int calculo, double precio, double bultos, double dias);

class TpuFacturacion : public QObject {
    Q_OBJECT
public:
    // Works on `connection` (inside its caller's transaction); `ask` shows the
    // warnings and informations (none: they pass unseen).
    TpuFacturacion(QObject *owner, TfwConnection *connection, const TfwContext &context, TfwAsk ask = {});
    ~TpuFacturacion() override;

    // Storage lines of a container up to `fecha`; `lineaMovimiento` 0 in a
    // periodic run, else the movement about to be invoiced. Problems go to
    // Incidences() and give 0.
    int BillStorage(int numero, int lineaMovimiento, const QDateTime &fecha);
    int BillMovement(int numero, int linea, const QDateTime &fecha);
    // Storage up to the movement, then the movement, in a transaction of its
    // own; with incidences nothing stays and they are shown.
    int InvoiceMovement(int numero, int linea, const QDateTime &fecha);
    bool UndoMovementInvoicing(int numero, int linea);
    int BillInspection(int numero, const QDateTime &fecha, const QDateTime &inspeccion);
    // The pending billing lines of a container into one delivery note.
    void CreateDeliveryNotes(int numero, const QDateTime &fecha);
    void CreateDeliveryNotesInTransaction(int numero, const QDateTime &fecha);
    // One note: its card; more: the list of the notes made.
    void ShowDeliveryNotes();
    void ShowIncidences();

    // The storage run over the containers chosen, in one transaction on the
    // process's connection: storage lines first, then their delivery notes;
    // any incidence, or nothing to bill, leaves nothing behind. `status`
    // hears each phase and container.
    enum class TStorageRun { Billed, Incidences, NothingToBill };
    TStorageRun RunStorage(const QList<int> &numeros, const QDateTime &fecha,
        const std::function<void(const QString &phase, int numero)> &status = {});

    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    const QList<TGDAAlbaranGenerado> &Result() const { return m_result; }
    void ClearResult() { m_result.clear(); }
    // The result as the list window shows it.
    TDSAlbaranesAlquiler *ResultList();

private:
    void addIncidence(const QString &message);
    void selectContainer(int numero);
    void requireInDeposit(const QString &message);
    int nextLinea(int numero);
    void addToNote(const QDateTime &fecha);
    void stampGroup(const QString &grupo);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TfwAsk m_ask;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    TdcGDAContenedores *m_containers = nullptr;
    TdcGDAMovimientos *m_movements = nullptr;
    TdcGDAMovimientos *m_otherMovements = nullptr;
    TdcGDAFacturacion *m_lines = nullptr;
    TdcGDATarifas *m_tariffs = nullptr;
    TdcGDATarifasLin *m_tariffLines = nullptr;
    TdcGDAInspecciones *m_inspections = nullptr;
    TqpStockContenedorPorProducto *m_stock = nullptr;
    sales::TpuAlbaranVenta *m_note = nullptr;
    bool m_paramsLoaded = false;
    TParametrosAlbaran m_params;
    QList<TGDAAlbaranGenerado> m_result;
    TDSAlbaranesAlquiler *m_resultList = nullptr;
    // The delivery note being written by CreateDeliveryNotes.
    QString m_noteNumber;
    QString m_lastProduct;
    bool m_productOpened = false;
};

} // namespace talvo::customs
