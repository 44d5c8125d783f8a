#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The copy of a journal entry to a new date with a new concept, document
// and amount: header and lines written in one transaction of the engine's
// own connection, so a failure leaves no numbered, partial entry and gives
// the year's counter back.
namespace talvo {

class TfwConnection;

struct TEntryDuplicateRequest {
    int Ejercicio = 0; // the source entry
    int Numero = 0;
    QDate NuevaFecha {};
    QString NuevoConcepto {};
    QString NuevoDocumento {};
    Currency NuevoImporte {};
    int Decimales = 2;
};

// What the dialog shows first: the concept, document and amount of the
// source entry's first line.
struct TEntryFirstLine {
    QString Concepto;
    QString Documento;
    Currency Importe;
};

class TEntryDuplicator final : public QObject {
    Q_OBJECT
public:
    // Opens a connection of its own when none is given.
    // The entries of the context's company; a null connection: one of its own.
    TEntryDuplicator(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Raises when the source entry is missing; empty values without lines.
    TEntryFirstLine FirstLine(int ejercicio, int numero);
    // The new entry's (Ejercicio, Numero).
    QVariantList Duplicate(const TEntryDuplicateRequest &request);

    // A normal entry of one line (line 10000) dated `fecha`, numbered in
    // the fiscal year of that date; its (Ejercicio, Numero). Header and line
    // are written together or not at all.
    QVariantList CreateSingleLineEntry(const QString &cuenta, const QString &concepto, Currency importe,
        const QString &signo, const QString &documento, const QString &centro, const QDate &fecha);

    // Runs before each copied line is posted (tests force failures here).
    std::function<void(int linea)> BeforeLinePost;

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
};

} // namespace talvo
