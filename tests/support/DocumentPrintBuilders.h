#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// Rows the document print tests share: stored print formats and the columns
// of the rows a printed document reads.

// A format's design of one document type (FormatosDocumentosLin), its
// header row made when missing.
void writeDocumentFormat(TestDatabase &db, const QString &format, int documentType, const QString &design);
// "Formato|TipoDoc|Objeto" of every format layout, by format and type.
QStringList readDocumentFormats(TestDatabase &db);
// Every format and layout removed.
void clearDocumentFormats(TestDatabase &db);
// Columns of a row found by its key columns, by name (plain identifiers),
// values as given (money as text). The table must be one of those the print
// tests write: Clientes, Proveedores, FacturasVentas, FacturasVentasIVA,
// FacturasCompras, DocumentosComprasCab, DocumentosComprasLin,
// AlbaranesComprasLin, Productos, ProductosTraducciones, the packages of
// sales delivery notes and their contents, warehouse inspections and their
// analyses, Transportistas.
void setRowColumns(TestDatabase &db, const QString &table, const QVariantMap &key, const QVariantMap &columns);
// Inserts a row of one of the tables above, replacing one of the same key.
void insertRow(TestDatabase &db, const QString &table, const QVariantMap &key, const QVariantMap &columns);
// A column of every row of a table matching the key, as text, in the
// order of `orderBy`, joined with "|".
QString rowColumn(TestDatabase &db, const QString &table, const QVariantMap &key, const QString &column,
    const QString &orderBy = QString());

} // namespace talvo::test
