#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "framework/data/fwDocument.h"
#include "platform/core/Currency.h"

// The stock journal (entries and exits, regularisations) and the transfer
// between warehouses as documents: numbering from the counters, the
// warehouse period lock, every line through the stock check. The windows
// only lay them out and ask what the rules put to the user.
namespace talvo {

class TdcContadores;
class TdcDiarioMovProductosCab;
class TdcDiarioMovProductosLin;
class TdcTraspasosProductosCab;
class TdcTraspasosProductosLin;
class TkvStock;

// One stock movement as the stock check sees it: positive units leave the
// warehouse, negative ones enter it.
struct TStockMovement {
    QString Producto;
    QString Almacen;
    QString Lote;
    QString Atributo1;
    QString Atributo2;
    QString Atributo3;
    QDate FechaCaducidad;
    Currency Unidades;
    int DimVariantes = 0;
};

// The warehouse period lock of the company for a document dated `fecha`: a
// refusal for a date before the lock date.
TfwRuleNotes StockPeriodNotes(TfwConnection &connection, int company, const QDate &fecha);
// The stock check of a movement at the document's date: its refusal, the
// shortage as a question (StockShortageOptions, the product as subject) and
// its warnings. `before` is the line's movement before an edit, counted
// back.
TfwRuleNotes StockMovementNotes(
    TkvStock &stock, const TStockMovement &movement, const std::optional<TStockMovement> &before, const QDate &fecha);

// What the stock rules put to the user through the window's `ask`, as a
// document's Resolver: a shortage is asked (AskStockShortage, the note's
// subject the product); the stock check's warnings stay silent. False when
// the user cancels.
bool AskStockNotes(const TfwRuleNotes &notes, const TfwAsk &ask);

// What the two stock documents share: the counters, the stock check and the
// period lock of the context's company.
class TStockDocument : public TfwDocument {
    Q_OBJECT
public:
    TStockDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcContadores *Counters() const { return m_counters; }
    TkvStock *StockCheck() const { return m_stock; }
    // The header's number as the counters wrote it ("A000001"); empty
    // without one.
    QString NumberText() const;

protected:
    virtual int CounterCode() const = 0;
    // The numbering of the document's counter (taken on insert).
    TfwNumbering Numbering();
    TfwRuleNotes CheckPeriod(const QDate &date) override;

private:
    TdcContadores *m_counters = nullptr;
    TkvStock *m_stock = nullptr;
};

// Stock entries and exits (journal 0) and regularisations (journal 1): key
// [journal code, number].
class TStockJournalDocument : public TStockDocument {
    Q_OBJECT
public:
    // The components belong to `owner` (the window that shows their fields).
    TStockJournalDocument(QObject *owner, TfwConnection &connection, const TfwContext &context, int codDiario = 0);

    TdcDiarioMovProductosCab *Cab() const { return m_cab; }
    TdcDiarioMovProductosLin *Lin() const { return m_lin; }
    int CodDiario() const { return m_codDiario; }
    // The journal of the documents started from now on: 1 is
    // regularisations, any other entries and exits.
    void SetCodDiario(int codDiario) { m_codDiario = codDiario == 1 ? 1 : 0; }
    // Selects the stored document of the journal; raises when there is none.
    void OpenNumber(int numero);

protected:
    int CounterCode() const override;
    TfwRuleNotes CheckLine() override;
    void HeaderDefaults() override;
    void CalculateLine() override;

private:
    TdcDiarioMovProductosCab *m_cab = nullptr;
    TdcDiarioMovProductosLin *m_lin = nullptr;
    int m_codDiario = 0;
};

// Transfers between warehouses: key the number. A line's exit from its
// origin is what the stock check weighs; its destination must be active.
class TStockTransferDocument : public TStockDocument {
    Q_OBJECT
public:
    TStockTransferDocument(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcTraspasosProductosCab *Cab() const { return m_cab; }
    TdcTraspasosProductosLin *Lin() const { return m_lin; }
    void OpenNumber(int numero);

protected:
    int CounterCode() const override;
    TfwRuleNotes CheckLine() override;
    // A new line starts with the header's warehouses.
    void LineDefaults() override;
    void CalculateLine() override;

private:
    TdcTraspasosProductosCab *m_cab = nullptr;
    TdcTraspasosProductosLin *m_lin = nullptr;
};

} // namespace talvo
