#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// The check of one stock movement before a line is saved (warehouse, period
// lock, product and batch state, batch stock, resulting stock), the cost of
// an outgoing line, and the two small checks document editors run on their
// own: an active warehouse and the warehouse period lock.
namespace talvo {

class TfwConnection;
class TfwQuery;

// The choices of the shortage question: "&Cancelar" (0, stops the
// movement), "&Continuar con la salida" (1), "&Ver Stocks" (2, shows the
// product's stocks and asks again).
const QStringList &StockShortageOptions();
// The shortage question (the check's message) under "Aviso de Stock", with
// the warning look, "&Cancelar" preselected and the product as subject.
TfwRuleNote StockShortageQuestion(const QString &message, const QString &producto);
// Puts a shortage through `ask`: false when the user cancels, true when
// they go on with the exit; "&Ver Stocks" shows the product's stocks and
// asks again.
bool AskStockShortage(const TfwAsk &ask, const QString &message, const QString &producto);

// What the rules of a document line read of its product, in one text for
// all of them (values PARAM_EMPRESA and PARAM_PRODUCTO), so that a read memo
// over the line's entry reads it once (SqlSession::ReadMemo).
extern const QString ProductLineFactsSql;

// The check of one stock movement on a connection. Positive units leave the
// warehouse, negative units enter it (entries are never short).
class TkvStock : public QObject {
    Q_OBJECT
public:
    // Without a connection it works on the session connection; `company` is
    // checked with its own products, warehouses, stock, period lock and
    // stock parameters.
    TkvStock(QObject *owner, TfwConnection *connection, int company);
    ~TkvStock() override;

    int Company() const;

    // Check's findings without raising or asking: a refusal alone (its
    // text), else the warnings (an expired batch, stock reaching zero or
    // falling below the minimum) and a shortage to ask about, as a question
    // with StockShortageOptions, the product as subject and Message() as
    // its text. Message() holds all of it in the order found, then the
    // "Producto: " and "Almacen: " lines; empty when all is well.
    TfwRuleNotes Review(const QString &Producto, const QString &Almacen, const QString &Lote, const QString &Atributo1,
        const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad, Currency Unidades,
        const QDate &Fecha, int DimVariantes, bool WarnStock);

    // Validates the movement; false refuses it. With RaiseOnError a refusal
    // raises EStop; without it the refusal and the warnings stay in
    // Message(), followed by a "Producto: " and an "Almacen: " line (empty
    // when all is well). With WarnStock a shortage is put to the user, who
    // may cancel (a silent abort), go on with the exit or look at the stocks.
    bool Check(const QString &Producto, const QString &Almacen, const QString &Lote, const QString &Atributo1,
        const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad, Currency Unidades,
        const QDate &Fecha, int DimVariantes, bool RaiseOnError, bool WarnStock);

    // An inactive warehouse is refused; an empty code passes.
    bool CheckWarehouseActive(const QString &Almacen, bool RaiseOnError);
    // The warehouse period lock of the company; raises EStop.
    void CheckPeriod(const QDate &Fecha);

    // Stock of the product in the warehouse in the company.
    Currency GetStock(const QString &Producto, const QString &Almacen);
    // Cost of an outgoing line: the batch's average entry price for a
    // traceable product with a batch, else the cost of sale of the warehouse,
    // else the product's net cost.
    Currency GetCost(const QString &Producto, const QString &Almacen, const QString &Lote, const QDate &FechaCaducidad);

    // The line's values before an edit, counted back when the same line is
    // checked again.
    void SetPrevious(const QString &Producto, const QString &Almacen, const QString &Lote, const QString &Atributo1,
        const QString &Atributo2, const QString &Atributo3, const QDate &FechaCaducidad, Currency Unidades);
    void ClearPrevious();

    // The refusal and warnings of the last Check or CheckWarehouseActive.
    QString Message() const { return m_message; }

    // The window's ask for Check's shortage question; without one the stock
    // windows' (TStockServices::ask).
    TfwAsk Ask;

private:
    struct Previous {
        bool set = false;
        QString Producto, Almacen, Lote, Atributo1, Atributo2, Atributo3;
        QDate FechaCaducidad;
        Currency Unidades;
    };

    TfwConnection *connection() const;
    TfwQuery *newQuery(const QString &sql);
    Currency StockOf(const QString &Producto, const QString &Almacen, bool byAttributes, const QString &Atributo1,
        const QString &Atributo2, const QString &Atributo3);
    // What the check reads of the line's warehouse, in one read: whether it
    // is active, the product's stock in it (of the line's attributes when
    // asked) and the product's minimum there; none for an unknown warehouse.
    struct WarehouseFacts {
        bool active = false;
        Currency stock;
        Currency minimum;
    };
    std::optional<WarehouseFacts> WarehouseFactsOf(const QString &Producto, const QString &Almacen, bool byAttributes,
        const QString &Atributo1, const QString &Atributo2, const QString &Atributo3);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    Previous m_previous;
    QString m_message;
};

// Refuses movements of purchases, sales and production in an inactive
// warehouse.
class TkvAlmacenActivo : public QObject {
    Q_OBJECT
public:
    // The warehouses of `company`.
    TkvAlmacenActivo(QObject *owner, TfwConnection *connection, int company);
    // Raises EStop for an inactive warehouse; an empty or unknown code passes.
    void Check(const QString &Almacen);

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
};

// The warehouse period lock of a company.
class TkvPeriodoProtegidoAlmacen2 : public QObject {
    Q_OBJECT
public:
    TkvPeriodoProtegidoAlmacen2(QObject *owner, TfwConnection *connection);
    // A null date and the lock date itself pass; an earlier date raises
    // EStop.
    void Check(int Empresa, const QDate &Fecha);

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo
