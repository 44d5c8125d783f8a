#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// Rows the work-order card's tests start from and read back: the workshop
// counters, a centre, a brand, a line without its header, and a
// document's header and lines as stored.
namespace talvo::test {

class TestDatabase;

// The counter `code` (43 work orders, 44 appointments, 45 quotes) of a
// series, in force from 2000, with its last-used number; replaces that
// code's counters of the series.
void writeWorkshopCounter(TestDatabase &db, int code, int serie, const QString &lastUsed, int company = 1);
// Its last-used number ("<none>" without a counter).
QString workshopCounterLastUsed(TestDatabase &db, int code, int serie, int company = 1);
// A centre of Centros with its warehouse.
void writeWorkshopCentre(TestDatabase &db, const QString &code, const QString &warehouse, int company = 1);
// A work-order type of OTOrdenTipos.
void writeWorkOrderType(TestDatabase &db, const QString &code, int company = 1);
// A brand of OTMarcas with its warranty data.
void writeWorkshopBrand(TestDatabase &db, const QString &brand, int warrantyCustomer, int supplier,
    int internalCustomer, const QString &labourPrice, int company = 1);
// A line row without its header (a number no header holds yet).
void writeOrphanWorkOrderLine(TestDatabase &db, int clase, const QString &number, int kind, int line, int company = 1);
// The stored columns by name (lower case): a header (empty when none) and
// the lines of a document in TipoLinea, Linea order.
QVariantMap readWorkOrderHeaderRow(TestDatabase &db, int clase, const QString &number, int company = 1);
QList<QVariantMap> readWorkOrderLineRows(TestDatabase &db, int clase, const QString &number, int company = 1);
// A file's stored Situacion.
QString workshopFileSituation(TestDatabase &db, const QString &id, int company = 1);

} // namespace talvo::test
