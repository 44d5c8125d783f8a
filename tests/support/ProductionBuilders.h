#pragma once

#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of the production rows the manufacturing tests share: kits and
// order headers. A warehouse is MasterDataBuilders' writeWarehouse.

// One line of a kit's definition (ProductosConjuntos).
struct FxKitComponent {
    QString element;
    QString quantity = QStringLiteral("1");
};
// A kit product and its definition.
struct FxProductionKit {
    int company = 1;
    QString code = QStringLiteral("KIT");
    QString name = QStringLiteral("Conjunto");
    QList<FxKitComponent> components = {};
};
// Writes the kit, each component not yet there as a bare product named after
// its code, and the definition lines 10000, 20000, ... in the order given.
void writeProductionKit(TestDatabase &db, const FxProductionKit &kit);

// An order header as a new order starts: series 1, kind 0 (normal), state 0
// (planned) and task type "P"; its kit's description is "Conjunto " + kit.
struct FxProductionOrder {
    int company = 1;
    QString number = QStringLiteral("OP0001");
    QString kit = QStringLiteral("KIT"); // CodConjunto; empty: none
    QString warehouse = QStringLiteral("Central");
    QString quantity = QStringLiteral("1"); // Cantidad and Unidades
    QString date = QStringLiteral("2026-03-02");
    int state = 0; // Estado
    int kind = 0; // Tipo
    QString lot = {}; // Lote
};
void writeProductionOrder(TestDatabase &db, const FxProductionOrder &order);

// Removes the production orders of every company; their lines, pallets,
// incidences and hours go with them.
void clearProductionOrders(TestDatabase &db);

// Products, kit lines and the order's own component rows of the explosion and
// the order's processes.

// A product a kit or an order names: "Nombre " + code, type "TIPO " + code,
// base unit "UD".
struct FxProductionProduct {
    QString code = {};
    bool restricted = false; // AccesoRestringido
    int variantDimensions = 0; // DimVariantes
    int company = 1;
};
void writeProductionProduct(TestDatabase &db, const FxProductionProduct &product);

// A line of a kit's definition (ProductosConjuntos).
struct FxKitLine {
    QString kit = {};
    int line = 1;
    QString element = {};
    double quantity = 1;
    int explode = 0;
    bool restricted = false;
    int print = 1;
    QString unit = {};
    int company = 1;
};
void writeKitLine(TestDatabase &db, const FxKitLine &line);

// A row of an order's own copy of its kit.
struct FxOrderComponent {
    int line = 1; // LineaComponente
    QString product = {};
    double quantity = 1;
    int explode = 0;
    bool restricted = false;
    int print = 1;
    QString description = {};
    QString unit = {};
    double minutes = 0;
};
void writeOrderComponent(TestDatabase &db, const QString &numero, const FxOrderComponent &component, int company = 1);

// One line of a machine plan naming the order (TipoLinea 1), with its plan header.
void writeMachinePlanLine(TestDatabase &db, int plan, const QString &numero, int company = 1);

// A consumption line of an order (OrdenesProduccionCon); empty texts and
// dates are written as NULL.
struct FxConsumptionLine {
    int line = 10000;
    QString product = {};
    QString needed = QStringLiteral("0"); // CantNecesaria
    QString consumed = QStringLiteral("0"); // CantConsumida
    QString date = {}; // Fecha
    QString warehouse = QStringLiteral("Central");
    QString type = {}; // TipoProducto
    QString transfer = {}; // NumeroTraspaso
    bool restricted = false; // AccesoRestringido
    int variantDimensions = 0; // DimVariantes
    QString batch = {}; // NumeroSerie
    QString amount = QStringLiteral("0"); // Importe (Precio stays 0)
};
void writeConsumptionLine(TestDatabase &db, const QString &numero, const FxConsumptionLine &line, int company = 1);

// An output line of an order (OrdenesProduccionEnt); Unidades follow
// Cantidad, the unit factors are 1.
struct FxOutputLine {
    int line = 100000;
    QString product = {};
    QString needed = QStringLiteral("0"); // CantidadNecesaria and UnidadesNecesarias
    QString produced = QStringLiteral("0"); // Cantidad and Unidades
    QString date = {}; // Fecha
    QString warehouse = QStringLiteral("Central");
    bool pending = false; // PdteVerificar
};
void writeOutputLine(TestDatabase &db, const QString &numero, const FxOutputLine &line, int company = 1);

// The shop floor's marks on an order and its lines, and the operators' time
// punches booked on it.

// Confirmed for preparation and for process (at the order's date, by user 1),
// blocked with its reason, of restricted access.
struct FxOrderShopMarks {
    bool preparation = false;
    bool process = false;
    bool blocked = false;
    QString reason = {};
    bool restricted = false;
    int company = 1;
};
void writeOrderShopMarks(TestDatabase &db, const QString &numero, const FxOrderShopMarks &marks);

// The processing of a consumption line: the minutes the next line waits, the
// processing quantity and the times ("YYYY-MM-DD HH:MM:SS"; empty: none).
struct FxProcessingLine {
    int line = 10000;
    double minutes = 0;
    QString quantity = QStringLiteral("0"); // CantProceso
    QString due = {}; // FechaInicioProceso
    QString processed = {}; // FechaRealProceso
    int company = 1;
};
void writeProcessingLine(TestDatabase &db, const QString &numero, const FxProcessingLine &line);

// A time punch (OTMarcajes) booked on `order`.
struct FxTimePunch {
    int operario = 1;
    QString start = {}; // FechaInicio, "YYYY-MM-DD HH:MM:SS"
    QString end = {}; // FechaFin; empty: none
    QString order = {}; // OP
    QString name = QStringLiteral("Operario");
    QString task = QStringLiteral("P");
    double hours = 0;
    int company = 1;
};
void writeTimePunch(TestDatabase &db, const FxTimePunch &punch);
// Machine planning: a work centre with its warehouse (Centros, Almacenes),
// a machine (ProduccionMaquinas) and an operation (ProduccionOperaciones);
// times in hours.
void writeWorkCentre(TestDatabase &db, const QString &code, const QString &warehouse, int company = 1);
struct FxMachine {
    QString code = QStringLiteral("M1");
    QString name = QStringLiteral("Prensa");
    QString centre = QStringLiteral("C1");
    double perHour = 10; // UnidadesHora
    double setUpHours = 0.25; // MargenTiempo
    int status = 0; // Estatus
    int company = 1;
};
void writeMachine(TestDatabase &db, const FxMachine &machine);
struct FxPlanOperation {
    QString code = QStringLiteral("LIMPIEZA");
    QString name = QStringLiteral("Limpieza");
    double hours = 0.5; // TiempoPreparacion
    int company = 1;
};
void writePlanOperation(TestDatabase &db, const FxPlanOperation &operation);
// An incidence type (ProduccionIncidencias), active.
void writeIncidenceType(TestDatabase &db, const QString &code, const QString &name, int company = 1);
// A pallet of an output line (OrdenesProduccionPalets); empty texts are
// NULL.
struct FxPallet {
    int line = 100000;
    int order = 1; // NumeroOrden
    QString sscc = {};
    int state = 0; // Estado
    QString ean14 = {};
    int boxes = 0; // CantPorPalet
    QString unitsPerBox = QStringLiteral("1"); // UnidadesPorUnidadMedida
    QString start = {}; // FechaInicioFabricacion
    QString end = {}; // FechaFinFabricacion
};
void writePallet(TestDatabase &db, const QString &numero, const FxPallet &pallet, int company = 1);
// Gives an output line its batch and expiry date ("yyyy-mm-dd", empty: none).
void setOutputLineBatch(
    TestDatabase &db, const QString &numero, int line, const QString &batch, const QString &expiry, int company = 1);

} // namespace talvo::test
