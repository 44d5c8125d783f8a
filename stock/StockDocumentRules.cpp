/*
 * Gives stock journal and transfer documents their numbering, defaults and line checks. CheckLine
 * turns the current line into a TStockMovement, adds the stored one when the line is being edited,
 * and hands both to the shared stock checker, which answers with notes: refusals, or questions
 * that AskStockNotes puts to the user. Units that leave a warehouse are passed as positive and
 * units that come in as negative. The constructors create the header and line components first and
 * attach them last, together with the key fields and the numbering.
 */
#include "stock/StockDocumentRules.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "stock/StockDocuments.h"
#include "stock/dmDiarioMovProductos.h"
#include "stock/dmTraspasosProductos.h"
#include "stock/kvStock.h"

namespace talvo {

using dataset::DataSet;
using dataset::DataSetState;
using dataset::Field;

namespace {

// A null field gives an invalid QDate, which stands for "no date" in the movement and in the
// checks.
QDate dateOf(const Field *f)
{
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

QDate dateOf(const QVariant &v)
{
    return v.isNull() ? QDate() : v.toDateTime().date();
}

Currency currencyOf(const QVariant &v)
{
    // Null counts as zero. A variant that already holds a Currency is taken as it is; other types
    // go through their text form.
    if (v.isNull())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    return Currency::parse(v.toString());
}

// The line's movement as it is now or, with `old`, as it was stored before
// the edit; `warehouse` names the field of the warehouse the stock leaves.
TStockMovement movementOf(const DataSet &line, const QString &warehouse, bool old)
{
    // Reads either side of an edit with the same code, so the old and the new movement cannot
    // differ in which fields they take.
    auto value = [&](const char *name) {
        const Field *f = line.FieldByName(QLatin1String(name));
        return old ? f->OldValue() : f->Value();
    };
    TStockMovement m;
    m.Producto = value("Producto").toString();
    // The warehouse field is passed by name because journal lines use Almacen and transfer lines
    // AlmacenOrigen.
    m.Almacen = (old ? line.FieldByName(warehouse)->OldValue() : line.FieldByName(warehouse)->Value()).toString();
    m.Lote = value("NumeroSerie").toString();
    m.Atributo1 = value("Atributo1").toString();
    m.Atributo2 = value("Atributo2").toString();
    m.Atributo3 = value("Atributo3").toString();
    m.FechaCaducidad = dateOf(value("FechaCaducidad"));
    m.Unidades = currencyOf(value("Unidades"));
    m.DimVariantes = value("DimVariantes").toInt();
    return m;
}

} // namespace

TfwRuleNotes StockPeriodNotes(TfwConnection &connection, int company, const QDate &fecha)
{
    TfwRuleNotes notes;
    // The period check reports a closed date by throwing EStop; here that becomes a refusal note
    // with the same message. Other exceptions pass through to the caller.
    try {
        TkvPeriodoProtegidoAlmacen2 period(nullptr, &connection);
        period.Check(company, fecha);
    } catch (const EStop &e) {
        notes.Refuse(e.message());
    }
    return notes;
}

TfwRuleNotes StockMovementNotes(
    TkvStock &stock, const TStockMovement &movement, const std::optional<TStockMovement> &before, const QDate &fecha)
{
    // The checker is reused from line to line, so the previous movement must be set or cleared
    // before Review; otherwise the one left from an earlier line would enter into this check.
    if (before)
        stock.SetPrevious(before->Producto, before->Almacen, before->Lote, before->Atributo1, before->Atributo2,
            before->Atributo3, before->FechaCaducidad, before->Unidades);
    else
        stock.ClearPrevious();
    return stock.Review(movement.Producto, movement.Almacen, movement.Lote, movement.Atributo1, movement.Atributo2,
        movement.Atributo3, movement.FechaCaducidad, movement.Unidades, fecha, movement.DimVariantes, true);
}

// Asks the questions in order and stops at the first one declined. Notes of other kinds are passed
// over, so a true result does not mean there was no refusal: callers have to test Refused
// themselves.
bool AskStockNotes(const TfwRuleNotes &notes, const TfwAsk &ask)
{
    for (const TfwRuleNote &note : notes.Notes())
        if (note.Kind == TfwRuleKind::Question && !AskStockShortage(ask, note.Text, note.Subject.toString()))
            return false;
    return true;
}

// ---- TStockDocument

TStockDocument::TStockDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(owner, connection, context)
{
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), &connection, context);
    m_stock = new TkvStock(this, &connection, context.Company);
}

QString TStockDocument::NumberText() const
{
    // A header without a number yet gives an empty text instead of a formatted zero.
    const Field *numero = Header()->DataSet()->FieldByName(QStringLiteral("Numero"));
    return numero->IsNull() ? QString() : StockDocumentNumberText(numero->AsInteger());
}

TfwNumbering TStockDocument::Numbering()
{
    TfwNumbering numbering;
    numbering.TakenWhen = TfwNumbering::When::OnInsert;
    // The lambdas keep `this`, so the numbering must not be used after the document is gone.
    // CounterCode is called when a number is taken, not when this is built, so it follows the
    // concrete document's counter.
    numbering.Take = [this](int series, const QDate &date) {
        QString text;
        m_counters->NextNumber(CounterCode(), series, date, false, QString(), Context().Company, text);
        return text;
    };
    numbering.GiveBack = [this](int series, const QDate &date, const QString &text) {
        return m_counters->UndoLastNumber(CounterCode(), series, date, text, Context().Company);
    };
    // The counter works with text, while the header field holds the number, so the text is
    // converted before it is stored.
    numbering.FieldValue = [](const QString &text) { return QVariant(StockDocumentNumber(text)); };
    return numbering;
}

TfwRuleNotes TStockDocument::CheckPeriod(const QDate &date)
{
    return StockPeriodNotes(Connection(), Context().Company, date);
}

// ---- TStockJournalDocument

TStockJournalDocument::TStockJournalDocument(
    QObject *owner, TfwConnection &connection, const TfwContext &context, int codDiario)
    : TStockDocument(owner, connection, context)
{
    SetCodDiario(codDiario);
    // The components are created under the caller's owner when there is one, and under the
    // document otherwise.
    QObject *fieldOwner = owner ? owner : this;
    m_cab = TfwDataComponent::Create<TdcDiarioMovProductosCab>(
        fieldOwner, QStringLiteral("DiarioMovProductosCab"), &connection, context);
    m_lin = TfwDataComponent::Create<TdcDiarioMovProductosLin>(
        fieldOwner, QStringLiteral("DiarioMovProductosLin"), &connection, context);
    // OpenNumber passes its key values in this same order: journal first, then number.
    Attach(m_cab, m_lin, {QStringLiteral("CodDiario"), QStringLiteral("Numero")}, Numbering());
}

void TStockJournalDocument::OpenNumber(int numero)
{
    OpenDocument({m_codDiario, numero});
}

int TStockJournalDocument::CounterCode() const
{
    return StockJournalCounterCode(m_codDiario);
}

void TStockJournalDocument::HeaderDefaults()
{
    m_cab->CodDiario->setAsInteger(m_codDiario);
}

void TStockJournalDocument::CalculateLine()
{
    m_lin->CalculateAmounts();
}

TfwRuleNotes TStockJournalDocument::CheckLine()
{
    const DataSet &line = *m_lin->DataSet();
    // Entries (Tipo 0) come in: negative units for the check.
    TStockMovement movement = movementOf(line, QStringLiteral("Almacen"), false);
    // An entry of 5 units is checked as -5; a line of another Tipo keeps its sign.
    if (m_lin->Tipo->AsInteger() == 0)
        movement.Unidades = -movement.Unidades;
    // Only an edited line has a stored movement to set against the new one. Its sign comes from
    // the old Tipo, since the edit may have changed it: an entry of 5 turned into an exit of 5
    // gives -5 before and 5 now.
    std::optional<TStockMovement> before;
    if (line.State() == DataSetState::Edit) {
        before = movementOf(line, QStringLiteral("Almacen"), true);
        if (line.FieldByName(QStringLiteral("Tipo"))->OldValue().toInt() == 0)
            before->Unidades = -before->Unidades;
    }
    return StockMovementNotes(*StockCheck(), movement, before, dateOf(m_cab->Fecha));
}

// ---- TStockTransferDocument

TStockTransferDocument::TStockTransferDocument(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : TStockDocument(owner, connection, context)
{
    QObject *fieldOwner = owner ? owner : this;
    m_cab = TfwDataComponent::Create<TdcTraspasosProductosCab>(
        fieldOwner, QStringLiteral("TraspasosProductosCab"), &connection, context);
    m_lin = TfwDataComponent::Create<TdcTraspasosProductosLin>(
        fieldOwner, QStringLiteral("TraspasosProductosLin"), &connection, context);
    // Transfers are identified by number alone, so OpenNumber passes a single key value.
    Attach(m_cab, m_lin, {QStringLiteral("Numero")}, Numbering());
}

void TStockTransferDocument::OpenNumber(int numero)
{
    OpenDocument({numero});
}

int TStockTransferDocument::CounterCode() const
{
    return StockTransferCounterCode;
}

void TStockTransferDocument::LineDefaults()
{
    // The line starts with the header's warehouses as they are at this moment; CheckLine later
    // reads the line's own fields, which may differ.
    m_lin->AlmacenOrigen->setValue(m_cab->AlmacenOrigen->Value());
    m_lin->AlmacenDestino->setValue(m_cab->AlmacenDestino->Value());
}

void TStockTransferDocument::CalculateLine()
{
    m_lin->CalculateAmounts();
}

TfwRuleNotes TStockTransferDocument::CheckLine()
{
    const DataSet &line = *m_lin->DataSet();
    std::optional<TStockMovement> before;
    // No sign change is needed as in the journal: a transfer takes its units out of the origin, so
    // they are already positive.
    if (line.State() == DataSetState::Edit)
        before = movementOf(line, QStringLiteral("AlmacenOrigen"), true);
    // The exit from the origin is the movement that can fall short.
    TfwRuleNotes notes = StockMovementNotes(
        *StockCheck(), movementOf(line, QStringLiteral("AlmacenOrigen"), false), before, dateOf(m_cab->Fecha));
    // A refusal about the origin settles the matter, so the destination is not looked at.
    if (notes.Refused())
        return notes;
    // The destination must take movements: its refusal comes before any
    // question about the origin.
    if (!StockCheck()->CheckWarehouseActive(m_lin->AlmacenDestino->AsString(), false)) {
        // A fresh set of notes drops the questions gathered for the origin, so the user is not
        // asked about a shortage on a line that is refused anyway.
        TfwRuleNotes refused;
        refused.Refuse(StockCheck()->Message());
        return refused;
    }
    return notes;
}

} // namespace talvo
