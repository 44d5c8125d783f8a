#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The storage invoicing of a deposit line: the deposit charges of a lot (its
// entry handled: two products, the first with the entry's quantity) and the
// storage charges of an exit (its units priced by the fortnights since the
// lot's first entry), written as one sales delivery note of the deposit's
// customer. The note and the note number written into the invoiced line and
// into the lot's first entry are kept or undone together.
namespace talvo {
class TfwConnection;
class TdcClientes;
class TdcContadores;
class TdcProductos;
class TdcTiposIVA;
struct TkvRegistroEmpresa;
namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales
} // namespace talvo

namespace talvo::customs {

class TdcDepositoAlmacenCab;
class TdcDepositoAlmacenLin;
class TkvGetPrimeraEntradaPartida;

// What the note is made of: the values of "Facturar Deposito". The texts are
// the window's display texts of the dates, the fortnight price and the
// fortnights, which the storage lines repeat as the user saw them.
struct TDepositInvoiceOptions {
    int Serie = 1;
    QDateTime Fecha;
    bool FacturarGastos = false;
    QString DepositoCodigo;
    QString DepositoCodigo2;
    double DepositoCant = 0;
    Currency DepositoPrecio;
    bool FacturarAlmacenaje = false;
    QString AlmacenajeCodigo;
    QDateTime Desde;
    QDateTime Hasta;
    double AlmacenajeCant = 0;
    Currency AlmacenajeQuincenas;
    Currency AlmacenajePrecio;
    QString DesdeTexto;
    QString HastaTexto;
    QString AlmacenajePrecioTexto;
    QString AlmacenajeQuincenasTexto;
};

// The values the window keeps for every user, with their defaults. The two
// prices are stored as texts with the program's decimal comma.
struct TDepositInvoiceStored {
    int Serie = 1;
    QString DepositoCodigo;
    QString DepositoCodigo2;
    QString DepositoPrecio = QStringLiteral("0,01");
    QString AlmacenajeCodigo;
    QString AlmacenajePrecio = QStringLiteral("2,7");

    // A stored price text as an amount, whatever the machine's locale.
    static Currency Amount(const QString &text);
    // An amount as the stored text ("2,7").
    static QString AmountText(Currency value);
};

// The invoiced line with what the note takes of its deposit.
struct TDepositInvoiceSource {
    QString Numero; // the deposit
    QString Centro;
    QString AlmacenCab;
    int VenCliente = 0;
    QString Agente;
    int Linea = 0; // the invoiced line
    int TipoMov = 0;
    QDateTime Fecha;
    QString Producto;
    QString Partida;
    QString DUA;
    QString Comentario;
    QString Almacen;
    QString Albaran;
    Currency Unidades;

    // The current rows of both components.
    static TDepositInvoiceSource Of(const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin);
};

// The first entry of the invoiced lot; empty (date 0, quantity 0, no
// number) when the lot has none.
struct TDepositFirstEntry {
    QDateTime Fecha;
    Currency Cantidad;
    QString Albaran;
    QString Numero;
    int Linea = 0;

    bool Found() const { return !Numero.trimmed().isEmpty(); }
    static TDepositFirstEntry Read(
        TkvGetPrimeraEntradaPartida &query, int empresa, const TDepositInvoiceSource &source);
};

// The date value 0 (30 December 1899) that stands for "no date".
QDateTime DepositZeroDate();
// The days between both moments divided by 15, not rounded up.
double DepositFortnights(const QDateTime &from, const QDateTime &to);
// "Esta línea ya tiene asignado el albaran: " ... ", ¿Desea volverla a Facturar?"
QString DepositReinvoiceQuestion(const QString &albaran);

// The window's proposal for the line: its date; the deposit charges with the
// first entry's quantity when that entry has no note yet; for an exit the
// storage charges of its units from the first entry's date to the line's.
void PresetDepositInvoice(
    TDepositInvoiceOptions &options, const TDepositInvoiceSource &source, const TDepositFirstEntry &entry);

// The run of a deposit line's invoicing: a closed deposit ends at once; a
// line with a note asks through `ask` before billing it again; `askValues`
// shows the proposal and gives back what the user accepted (false: nothing
// is written); then the note. A failure of the note is told through `ask`
// as a warning and nothing is kept. The note's number, empty when none.
QString InvoiceDepositLine(TfwConnection *connection, const TfwContext &context, const TfwAsk &ask,
    const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin, TkvGetPrimeraEntradaPartida &firstEntry,
    const std::function<bool(TDepositInvoiceOptions &options)> &askValues);

// Writes the note on the caller's connection (the deposit editor's).
class TpuDepositInvoice final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TpuDepositInvoice)
public:
    TpuDepositInvoice(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TpuDepositInvoice() override;

    // The note of the line in one transaction: header (counter 9 in the
    // chosen series), the deposit lines, the storage lines, and the note's
    // number in the invoiced line's Albaran and, when the deposit charges go
    // and the lot has a first entry, in that entry's. Returns the number.
    // Any failure undoes all of it and passes on.
    QString CreateStorageDeliveryNote(
        const TDepositInvoiceOptions &options, const TDepositInvoiceSource &source, const TDepositFirstEntry &entry);

private:
    // Both note components without pending edits and closed.
    void closeNote();
    void writeHeader(const TDepositInvoiceOptions &options, const TDepositInvoiceSource &source);
    void addDeliveryNoteLine(const QString &producto, const QString &descripcion, Currency cantidad, Currency precio);
    void addTextLine(const QString &text) { addDeliveryNoteLine(QString(), text, Currency(), Currency()); }
    void markLine(const QString &numero, int linea, const QString &albaran);

    TfwConnection *m_connection;
    TfwContext m_context;
    std::shared_ptr<const TkvRegistroEmpresa> m_settings;
    sales::TdcAlbaranesVentasCab *m_cab = nullptr;
    sales::TdcAlbaranesVentasLin *m_lin = nullptr;
    TdcClientes *m_clientes = nullptr;
    TdcProductos *m_productos = nullptr;
    TdcTiposIVA *m_tiposIVA = nullptr;
    TdcContadores *m_contadores = nullptr;
    TdcDepositoAlmacenLin *m_depositLines = nullptr;
    QString m_lineAlmacen;
    int m_linea = 0;
};

} // namespace talvo::customs
