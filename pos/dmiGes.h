#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "platform/core/Currency.h"

// The readers of the files the handheld sales system leaves in its device
// folders: CABECERAS.CSV (documents) with Lineas.csv (their lines) and
// COBROS.CSV (collections). ";" between fields, a field in double quotes
// may hold ";"; blank lines are skipped; there is no title line. A field
// that must be a whole number and is not, or a line too short, stops the
// reading with EStop naming the file and the line.
namespace talvo::pos {

// The status line while a file is read ("Importando Fichero: ...").
using TiGesStatus = std::function<void(const QString &text)>;

struct TiGesLinea {
    int Documento = 0; // the document id
    QString Producto;
    QString Descripcion;
    double Cantidad = 0;
    Currency Precio;
    Currency DtoLinea1;
    Currency Importe;
    QString Memo;
};

// A document's header, holding its lines.
struct TiGesCabecera {
    int Id = 0;
    QString Tipo; // "A" delivery note, "F" invoice, "P" quote or order
    bool Presupuesto = false; // kind "P": quote, else order
    int NumDoc = 0; // the device's document number
    QDate Fecha; // null when it does not read
    int Cliente = 0;
    QString SuReferencia;
    QString Vendedor;
    QString FormaPago;
    Currency ImporteCobrado; // kind "F"
    QString Comentario;
    QString EnvCodigo;
    QList<TiGesLinea> Lineas;
};

struct TiGesDocumento {
    TiGesCabecera Cabecera;
};

class TiGesDocumentos final {
public:
    // Clears, reads the headers of `path` and then, from the Lineas.csv of
    // its folder (when there is a document), the lines of each in file order.
    void LoadFromFile(const QString &path, const TiGesStatus &status = {});
    QList<TiGesDocumento> Items;
};

struct TiGesRecibo {
    int Cliente = 0;
    QString Documento;
    int NumeroVto = 0;
    QDate FechaCobro;
    Currency Importe;
};

class TiGesRecibos final {
public:
    void LoadFromFile(const QString &path, const TiGesStatus &status = {});
    QList<TiGesRecibo> Items;
};

} // namespace talvo::pos
