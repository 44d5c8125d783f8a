// The production tables' schema: every dependant of an order goes with its
// header, so a number given again (the simulation's SIMULADA0001) starts
// from nothing.
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo {
namespace {

// Fills each dependant table for the order to delete and for a neighbour, deletes one header and
// counts what is left.
TEST(ProductionSchemaTest, DeletingAHeaderTakesEveryDependantWithIt)
{
    test::TestDatabase db(QStringLiteral("production_schema"));
    // The neighbours differ in one part of the key each: OP2 in the same company, and OP1 in
    // company 2. The DELETE names 'op1' in lower case and must still find OP1, so the order number
    // is compared without regard to case.
    db.exec(QStringLiteral(
        "INSERT INTO OrdenesProduccionCab (Empresa, Numero) VALUES (1, 'OP1'), (1, 'OP2'), (2, 'OP1');"
        "INSERT INTO OrdenesProduccionCabComponentes (Empresa, Numero, LineaComponente, Producto, Cantidad)"
        " VALUES (1, 'OP1', 1, 'A', 2), (1, 'OP2', 1, 'A', 2), (2, 'OP1', 1, 'A', 2);"
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea) VALUES (1, 'OP1', 10000), (1, 'OP2', 10000);"
        "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea) VALUES (1, 'OP1', 100000), (1, 'OP2', 100000);"
        "INSERT INTO OrdenesProduccionPalets (Empresa, Numero, Linea, NumeroOrden, SSCC)"
        " VALUES (1, 'OP1', 100000, 1, '1'), (1, 'OP2', 100000, 1, '2');"
        "INSERT INTO OrdenesProduccionIncidencias (Empresa, Numero, Fecha, Incidencia)"
        " VALUES (1, 'OP1', now(), 'x'), (1, 'OP2', now(), 'y');"
        "INSERT INTO OrdenesProduccionHoras (Empresa, Numero, Fecha) VALUES (1, 'OP1', now()), (1, 'OP2', now());"
        "INSERT INTO OrdenesProduccionExp (Empresa, Numero) VALUES (1, 'OP1'), (1, 'OP2');"
        "DELETE FROM OrdenesProduccionCab WHERE Empresa = 1 AND Numero = 'op1';"));
    for (const char *table :
        {"OrdenesProduccionCabComponentes", "OrdenesProduccionCon", "OrdenesProduccionEnt", "OrdenesProduccionPalets",
            "OrdenesProduccionIncidencias", "OrdenesProduccionHoras", "OrdenesProduccionExp"}) {
        const QString name = QString::fromLatin1(table);
        // The components table got three rows, one of them for OP1 of company 2, so two are left
        // after the deletion. The other tables got two rows and keep the one of OP2.
        const int kept = name == QLatin1String("OrdenesProduccionCabComponentes") ? 2 : 1;
        EXPECT_EQ(db.rowCount(name), kept) << table;
    }
}

} // namespace
} // namespace talvo
