#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the container-deposit rows the tests share: containers, their
// movements, inspections and billing lines, tariff headings, tariffs with
// their lines and locations; and readers of the stored rows. Stamps are
// written as now() by user 1.

// Empties every container-deposit table.
void clearContainers(TestDatabase &db);

struct FxContainer {
    int company = 1;
    int number = 1;
    QString plate = QStringLiteral("MSKU1234567"); // Matricula; empty: NULL
    int origin = 1; // Origen: 0 extra-community, 1 CEE
    int customer = 7;
    int state = 1; // Estado: 0 reservation, 1 in deposit, 2 finished
    int situation = 2; // Situacion: 0 pending, 1 quarantine, 2 checked
    int documentation = 1; // EstadoDocumentacion
    QString dvd = {}; // empty: NULL
    QString heading = {}; // PartidaArencelaria; empty: NULL
    QString headingName = {};
    QString product = QStringLiteral("P1"); // empty: NULL
    QString productName = QStringLiteral("Producto 1");
    QString tariff = QStringLiteral("T1");
    int zone = 0;
};
void writeContainer(TestDatabase &db, const FxContainer &container);

struct FxContainerMovement {
    int company = 1;
    int number = 1;
    int line = 1;
    QString date = QStringLiteral("2026-03-02 10:00"); // empty: pending (NULL)
    int kind = 0; // Tipo: 0 entry, 1 exit
    int originDestination = 0; // OrigenDestino
    QString product = QStringLiteral("P1");
    double packages = 0; // Bultos
    double units = 0;
    double quantity = 0;
    QString package = QStringLiteral("CAJA"); // Envase
    QString warehouse = QStringLiteral("A1");
    int zone = 0;
    QString location = QStringLiteral("U1");
    int invoiced = 0; // Facturado
    int linkedTransfer = 0; // TraspasoVinculado; 0: NULL
    QString otherWarehouse = {}; // AlmacenOrigenDestino; empty: NULL
};
void writeContainerMovement(TestDatabase &db, const FxContainerMovement &movement);

struct FxContainerInspection {
    int company = 1;
    int number = 1;
    QString date = QStringLiteral("2026-03-03 09:00");
    int invoiced = 0;
};
void writeContainerInspection(TestDatabase &db, const FxContainerInspection &inspection);

struct FxContainerIrregularity {
    int company = 1;
    int number = 1;
    QString date = QStringLiteral("2026-03-03 09:00");
};
void writeContainerIrregularity(TestDatabase &db, const FxContainerIrregularity &irregularity);

struct FxContainerBilling {
    int company = 1;
    int number = 1;
    int line = 1;
    int reason = 0; // Motivo
    int calculation = 0; // Calculo
    QString date = QStringLiteral("2026-03-02");
    double price = 1;
    QString amount = QStringLiteral("1"); // Importe
    QString deliveryNote = {}; // Albaran; empty: NULL
};
void writeContainerBilling(TestDatabase &db, const FxContainerBilling &billing);

void writeTariffHeading(TestDatabase &db, const QString &code, const QString &description, int company = 1);
void writeContainerTariff(TestDatabase &db, const QString &code, const QString &name, int company = 1);
struct FxTariffLine {
    int line = 10000;
    int reason = 1; // Motivo
    int calculation = 2; // Calculo
    double normal = 1;
    double refrigerated = 2;
    double controlled = 3;
};
void writeContainerTariffLine(TestDatabase &db, const QString &tariff, const FxTariffLine &line, int company = 1);
void writeContainerLocation(TestDatabase &db, int zone, const QString &code, const QString &name, int company = 1);

// "Numero|Estado|Situacion|Matricula|Cliente|ClienteNombre|Tarifa" of a
// container (NULL as empty), empty when none.
QString containerRow(TestDatabase &db, int number, int company = 1);
// The containers' numbers in order.
QStringList containerNumbers(TestDatabase &db, int company = 1);
// "Linea|Fecha|Tipo|OrigenDestino|Bultos|Unidades|Cantidad|Almacen|
// TraspasoVinculado" of a container's movements in line order.
QStringList containerMovementRows(TestDatabase &db, int number, int company = 1);
// "Linea|Motivo|Calculo|Importe|Albaran" of a container's billing lines.
QStringList containerBillingRows(TestDatabase &db, int number, int company = 1);
// "Codigo|Linea|Descripcion|Motivo|Calculo" of a tariff's lines.
QStringList containerTariffLineRows(TestDatabase &db, const QString &tariff, int company = 1);
// "Zona|Codigo|Nombre" of every location in zone and code order.
QStringList containerLocationRows(TestDatabase &db, int company = 1);
// "Codigo|Descripcion" of every tariff heading in code order.
QStringList tariffHeadingRows(TestDatabase &db, int company = 1);
// Whether a column of a row holds NULL: `table` and `column` are fixed
// names of the tests, `where` a fixed condition.
bool containerColumnIsNull(TestDatabase &db, const QString &table, const QString &column, const QString &where);

} // namespace talvo::test
