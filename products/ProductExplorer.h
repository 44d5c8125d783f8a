#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/core/Currency.h"

// The figures of the product explorer: the stock situation of a product,
// batch, warehouse or variant (stock, minimum, pending to serve and to
// receive, production expected, shortage) and its stock movements summed by
// origin, with how each line is drawn and what opens behind it.
namespace talvo {

class TfwConnection;
class TfwQuery;

// The explorer's filters; blank means "any".
struct TProductExplorerFilter {
    QString Producto;
    QString Almacen;
    QString Lote;
    QString Atributo1;
    QString Atributo2;
    QString Atributo3;

    TProductExplorerFilter Trimmed() const;
    bool HasVariant() const;
};

// One line of the result, as the explorer's result table holds it.
struct TProductExplorerRow {
    int Codigo = 0;
    QString Tipo;
    qint64 Registros = 0;
    Currency Unidades;
    Currency Importe;
    QDateTime Fecha;
};

// An exploration: a stop text (nothing else is filled), or the product's
// name, the lines in order and the warnings met on the way.
struct TProductExploration {
    QString Stop;
    QString Nombre;
    QList<TProductExplorerRow> Rows;
    QStringList Warnings;

    const TProductExplorerRow *Row(int codigo) const;
};

// The caption of a line code ("     Minímo" for 12); empty for an unknown code.
QString ProductExplorerRowText(int codigo);
// The name stock movements give an origin (0 "Ent/Sal" ... 8 "OT"); empty
// for one without a line.
QString MovementOriginName(int origin);
QString UndefinedOriginWarning(int origin);

class TProductExplorer : public QObject {
    Q_OBJECT
public:
    TProductExplorer(QObject *owner, TfwConnection *connection);

    // Runs an exploration of `filter` (already trimmed) in `company`.
    TProductExploration Explore(int company, const TProductExplorerFilter &filter);

private:
    void open(const QString &sql, const QList<std::pair<QString, QVariant>> &params);

    TfwQuery *m_query;
};

// How a result line is drawn.
enum class TProductExplorerLook {
    Heading, // black, plain: headings and the blank line
    Empty, // grey: nothing counted
    Negative, // red: a stock figure below zero
    Normal,
};
TProductExplorerLook ProductExplorerLook(const TProductExplorerRow &row);

// A preset filter of the window opened behind a line.
struct TProductExplorerFieldFilter {
    QString Table;
    QString Field;
    QString Value;
    bool operator==(const TProductExplorerFieldFilter &) const = default;
};

// The window behind a line: its class, its key and its preset filters.
struct TProductExplorerDetail {
    QString ClassName;
    QVariant Key;
    QList<TProductExplorerFieldFilter> Filters;
};
// Nothing for the headings, the blank line and "Faltas".
std::optional<TProductExplorerDetail> ProductExplorerDetail(int codigo, const TProductExplorerFilter &filter);

} // namespace talvo
