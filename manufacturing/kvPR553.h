#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/PalletSSCC.h"

// The rules of an output line's pallets that need no screen: the hours
// typed in short, the checks before a pallet is saved, whether the line is
// already palletised, the label check before lists and transfers, and the
// texts of the pallets window.
namespace talvo {
class TfwConnection;
class TdcContadores;
class TdcOrdenesProduccionPalets;
class TdcProductosUnidadesMed;
} // namespace talvo

namespace talvo::manufacturing {

// "Ya se han paletizado todas las unidades producidas ¿Seguro que desea
// añadir un nuevo palet?"
QString OverPalletisedQuestion();
// "ATENCIÓN: La etiqueta de este Palet ya ha sido impresa. ¿Seguro que desea
// volverla a reimprimir? "
QString ReprintLabelQuestion();
// "Falta el número de Lote para esta Producción"
QString MissingBatchMessage();
// "No se han impreso todas las etiquetas ¿Desea Continuar?"
QString LabelsNotPrintedQuestion();
// "Ya se ha Generado el Traspaso Nº: " + the number.
QString TransferAlreadyMadeMessage(const QString &numeroTraspaso);

// A manufacturing time as typed in the pallets grid, read at `now`: empty
// clears the field (a null result); more than 5 characters with a ":" is a
// full date and time; otherwise a time of day: 1-2 characters an hour
// ("7" is 7:00), 3-4 hour and minutes ("0630" is 06:30), 5 as typed
// ("06:30"). The day is today, or yesterday when the time lies more than
// 1000 minutes after now's time of day. Text that makes no time raises the
// platform's ConvertError ("730" reads as "73:0").
QDateTime ParseManufacturingTime(const QString &text, const QDateTime &now);
// The grid's text of a time: "hh:nn" on `today`, the plain date and time
// otherwise.
QString ManufacturingTimeText(const QDateTime &value, const QDate &today);

// The checks before a pallet is saved, in order: an end after `now` is
// refused, an empty start takes the end, a start after the end (an empty end
// is the earliest time) is refused. Returns the refusal, empty when the
// times may be saved; `start` may have taken the end.
QString CheckPalletTimes(QDateTime &start, const QDateTime &end, const QDateTime &now);

// What one pallet holds.
struct TPalletContent {
    int CantPorPalet = 0;
    double UnidadesPorUnidadMedida = 0;
};
// The units on the pallets, the running total rounded to 4 decimals after
// each one.
double PalletisedUnits(const QList<TPalletContent> &pallets);
// A new pallet asks first: the line needs something and its pallets already
// hold at least that.
bool NewPalletNeedsConfirmation(const QList<TPalletContent> &pallets, double cantidadNecesaria);

// The first pallet (in pallet order) whose label was not printed (`Estado`
// 0), or -1.
int FirstPalletWithoutLabel(const QList<int> &estados);

// The pallets of one output line on the caller's connection: their
// selection, a new pallet with its defaults and SSCC, the unit change, the
// checks and the post, the cancel that gives the counter number back, the
// deletion for right holders, the label marked printed and the list's
// renumbering.
class TOrderPallets final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOrderPallets)
public:
    // `restrictedRight`: the user's right to the restricted areas.
    TOrderPallets(QObject *owner, TfwConnection *connection, int company, bool restrictedRight);
    ~TOrderPallets() override;

    TdcOrdenesProduccionPalets *Pallets() const { return m_pallets; }
    // The current date and time; tests fix it.
    std::function<QDateTime()> Now;

    // Selects the pallets of the output line (by `NumeroOrden`) and reads the
    // line's product, needed quantity, batch and transfer number.
    void Open(const QString &numero, int linea);
    QString Producto() const { return m_producto; }
    QString NumeroSerie() const { return m_numeroSerie; }
    QString NumeroTraspaso() const { return m_numeroTraspaso; }
    // The choices of `UnidadMedidaVenta`: the product's units.
    QStringList UnitChoices() const { return m_units; }

    // The questions put while a row is inserted (the over-palletisation
    // question).
    TfwAsk Ask;
    // A new pallet was saved: its label is printed next.
    std::function<void()> OnNewPalletSaved;

    // Starts a new pallet (as inserting a row in the grid does); false when
    // the line is palletised already and the user declines another. The new
    // row has the line's keys, the next number after the last pallet's, its
    // location and end time as start, the product's sales unit and an SSCC
    // (counter number held).
    bool NewPallet();
    // The unit's EAN, boxes per pallet and units per box (4 decimals); empty,
    // 0 and 0 without such unit. A change of `UnidadMedidaVenta` runs it.
    void ChangeUnit(const QString &unit);
    // A time typed into a time column of the current row (typing into the
    // field runs it).
    void EnterTime(bool end, const QString &text);
    // Posts the current row: the checks first (a MessageError with the
    // refusal leaves it in edit). True when the row was new.
    bool Save();
    // Cancels the current row's edit; a new row gives its number back.
    void Cancel();
    // Deletes the current pallet for a right holder; false (nothing done,
    // nothing said) for others.
    bool Delete();
    // An SSCC for the current row when it has none.
    void AssignSSCC();
    // The current pallet's label is prepared: `Estado` 0 becomes 1.
    void MarkLabelPrinted();
    // Numbers the pallets 1, 2 ... in their order.
    void Renumber();
    // The label check: the first pallet without label, the cursor on it;
    // false when every label is printed.
    bool LocateFirstWithoutLabel();
    const THeldSSCCNumber &HeldNumber() const { return m_held; }

private:
    QDateTime now() const;
    void selectPallets();
    void installEvents();
    void beforeInsert();
    void newRecord();
    void beforePost();
    void afterPost();

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    bool m_restrictedRight = false;
    TdcOrdenesProduccionPalets *m_pallets = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcProductosUnidadesMed *m_unitRows = nullptr;
    QString m_numero;
    int m_linea = 0;
    QString m_producto;
    QString m_unidadMedidaVenta;
    double m_cantidadNecesaria = 0;
    QString m_numeroSerie;
    QString m_numeroTraspaso;
    QStringList m_units;
    int m_lastNumber = 0;
    QDateTime m_lastEnd;
    QString m_lastLocation;
    bool m_new = false;
    bool m_inserting = false;
    THeldSSCCNumber m_held;
};

} // namespace talvo::manufacturing
