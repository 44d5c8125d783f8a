#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// An intra-community delivery note with the statistical data the Intrastat
// declaration reads, written to the sales or the purchase tables (lines
// without product), and the invoice it points at when it has one. Amounts
// are text ("12.5") so they reach the database exactly.

enum class FxIntrastatFlow { Sales, Purchases };

struct FxIntrastatLine {
    int linea = 10000;
    QString codigoNC = QStringLiteral("84713000"); // empty: NULL
    QString paisOrigen = QStringLiteral("DE");
    QString regimen = QStringLiteral("1"); // text on sales lines, a number on purchase lines; empty: NULL
    QString masaNeta = QStringLiteral("10");
    QString unidadSuplementaria = QStringLiteral("0");
    QString importeFacturado = QStringLiteral("100");
    QString valorEstadistico = QStringLiteral("100");
    QString descripcion = QStringLiteral("Ordenador portátil");
};

struct FxIntrastatNote {
    FxIntrastatFlow flow = FxIntrastatFlow::Sales;
    int company = 1;
    QString numero = QStringLiteral("A000001");
    QDate fecha = QDate(2024, 3, 5);
    int estado = 2; // "Facturado"
    int regimenIVA = 4; // the note's ("Intracomunitario")
    QString pais = QStringLiteral("DE"); // VenPais or ComPais
    QString incoterms = QStringLiteral("EXW");
    int declarar = 1;
    QString naturaleza = QStringLiteral("11");
    QString modoTransporte = QStringLiteral("3");
    QString puerto = {};
    QString numFactura = {}; // empty: no invoice
    QDate fechaFactura = {}; // null: the note's date
    int regimenIVAFactura = 4; // the invoice's
    QList<FxIntrastatLine> lines = {FxIntrastatLine {}};
};
// Writes the note, its lines and its invoice, replacing rows of the same keys.
void writeIntrastatNote(TestDatabase &db, const FxIntrastatNote &note);

} // namespace talvo::test
