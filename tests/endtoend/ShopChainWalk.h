#pragma once

#include "framework/data/fwRegist.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/FreshProgram.h"

namespace talvo::endtoend {

// The walks of a chain of shops: the entries of the shop chain show under
// their installation setting, which is on before the program first starts.
class ShopChainWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        {
            TfwApplicationRegistry registry(InstallationKey());
            registry.WriteInteger(QStringLiteral("VentasTiendas"), 1);
        }
        FreshProgramTest::SetUp();
    }

    // Shop 7: warehouse T07 of customer 700, whose sales post to 43000700;
    // bread sold at 21 % VAT. Written by SQL on the test's connection, as no
    // window of the first start makes them.
    void writeShopMasters()
    {
        exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) SELECT 1, 'GENERAL', 21, 5.2"
                            " WHERE NOT EXISTS (SELECT 1 FROM TiposIVA WHERE Empresa = 1 AND Nombre = 'GENERAL')"));
        exec(QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo, FechaCreado,"
                            " FechaModificado, Operador, CodigoTienda) VALUES (1, 'T07', 'Tienda Centro', 1,"
                            " LOCALTIMESTAMP(3), LOCALTIMESTAMP(3), 0, 7)"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, Actualizado, AlmacenTPV, CuentaContable) VALUES (1, 700, 'Tienda Centro',"
            " 'CONTADO', 0, 0, 700, 1, 6, 0, LOCALTIMESTAMP(3), 'T07', '43000700')"));
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
            " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo, TVRedondeo,"
            " Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision, AvisaFaltaStock,"
            " EnviarATPV, FechaAlta) VALUES (1, 'PAN', 'Pan', 'GENERAL', 'MERC', 0, 0, 0, 0, 0, 0, 0.8, 1, 0, 0, 3,"
            " 0, 0, 0, 1, 1, 1, 1, 1, LOCALTIMESTAMP(3))"));
    }
};

} // namespace talvo::endtoend
