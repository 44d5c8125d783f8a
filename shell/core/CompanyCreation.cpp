#include "shell/core/CompanyCreation.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

QString DefaultCompanyParameters()
{
    static const char *const lines[] = {
        "BaseCalculoMargenVentas=0",
        "ContableNivelesPC=5",
        "ContableGruposProveedores=40;41;173;523",
        "ContableGruposClientes=43;44",
        "ContableRepercutidoPorcIVA=21",
        "ContableRepercutidoPorcRE=0",
        "ContableSoportadoPorcIVA=21",
        "ContableSoportadoPorcRE=0",
        "TipoCalculoMArgen=2",
        "MargenMinimo=0",
        "AvisaLimiteCredito=1",
        "OrdenCronologicoFacturasVentas=1",
        "PermiteMargenMinimo=1",
        "PermiteVentaACosteZero=1",
        "PromocionesVentasActivas=0",
        "VentasBuscarUltimoPrecioCliente=0",
        "VentasDiasBuscarUltimoPrecioCliente=60",
        "VentasSoloTarifaMinimaBuscarUltimoPrecioCliente=1",
        "AvisaStockNegativo=-1",
        "PermiteSalidaStockNegativo=-1",
        "AlmacenCentral=Central",
        "CalculoComisiones=-1",
        "CopiasPresupuestosVentas=1",
        "CopiasPedidosVentas=1",
        "CopiasAlbaranesVentas=1",
        "CopiasFacturasVentas=1",
        "CopiasPedidosCompras=1",
        "FmtMoneda=#,##0.00##;; ",
        "FmtCantidad=#,##0.########;;#,###.##",
        "FmtPrecioCoste=#,##0.00##;;#,###.##",
        "FmtPrecioVenta=#,##0.00##;; ",
        "FmtDtos=#,##0.00;;#,###.##",
        "FmtMargen=#,##0.00%;; ",
        "FmtEntero=#,##0;;#,###",
        "SerieFmtDocA=Estandard",
        "GrupoContableNego=General",
        "GrupoContableNegoTaller=General",
        "GrupoContableNegoAlquiler=General",
        "CarpetaEnlaceContable=.\\LDG6\\DAT",
        "EnlaceContableCarteraVentasConceptoCliente=Cobro",
        "EnlaceContableCarteraVentasConceptoTesoreria=Remesa",
        "TipoIVA=Normal",
        "GrupoContableProd=General",
        "FormaPagoContado=Contado",
        "TratarRAEEComoCoste=-1",
        "ComprasActualizarTarifasProveedores=1",
        "PedidosGuardarHistorico=1",
        "BaseCalculoTarifas=1",
        "AutoContabilizarFacturasVentas=1",
        "EnlazarVentasConModuloCaja=1",
    };
    QString text;
    for (const char *line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

bool DatabaseHasCompany(TfwConnection &connection)
{
    TfwQuery q;
    q.SetDBConnection(&connection);
    q.SetSQLText(QStringLiteral("SELECT TOP 1 ID FROM Empresa"));
    q.Open();
    return !q.Eof();
}

QString FirstCompanyName()
{
    return QStringLiteral("EMPRESA 1");
}

const QStringList &CompanyBaseRowStatements()
{
    static const QStringList statements = [] {
        QStringList s;
        auto row = [&s](const QString &table, const QString &columns, const QString &values) {
            s << QStringLiteral("INSERT INTO %1 (Empresa, %2) VALUES (:@Empresa, %3)").arg(table, columns, values);
        };
        const QString simple = QStringLiteral("Codigo, Descripcion");
        row(QStringLiteral("ALMACENES"), simple, QStringLiteral("'Central', 'Almacen Central'"));
        row(QStringLiteral("Tarifas"), simple, QStringLiteral("'Distribuidor', 'Tarifa para Distribuidores'"));
        row(QStringLiteral("Tarifas"), simple, QStringLiteral("'Oferta', 'Ofertas'"));
        row(QStringLiteral("CENTROS"), QStringLiteral("Codigo, Descripcion, Almacen, Serie"),
            QStringLiteral("'Central', 'Centro Principal', 'Central', 1"));
        row(QStringLiteral("PedidosPeriocidad"), simple, QStringLiteral("'Semanal', 'Servir Semanalmente'"));
        row(QStringLiteral("PedidosPeriocidad"), simple, QStringLiteral("'Mensual', 'Servir Mensualmente'"));
        row(QStringLiteral("PedidosPeriocidad"), simple, QStringLiteral("'Trimestral', 'Servir Trimestralmente'"));
        const QString vat = QStringLiteral("Nombre, IVA, RE, CtaSoportado, CtaRepercutido");
        row(QStringLiteral("TiposIVA"), vat, QStringLiteral("'Normal', 21, 0, '47200001', '47700001'"));
        row(QStringLiteral("TiposIVA"), vat, QStringLiteral("'Reducido', 10, 0, '47200001', '47700001'"));
        row(QStringLiteral("GruposContablesNegocio"), simple, QStringLiteral("'General', ''"));
        row(QStringLiteral("GruposContablesNegocio"), simple, QStringLiteral("'Garantia', ''"));
        row(QStringLiteral("GruposContablesProductos"), simple, QStringLiteral("'General', ''"));
        const QString groups = QStringLiteral(
            "GrupoContableNegocio, GrupoContableProducto, CtaVentas, CtaCompras, CtaExistencias, CtaCostes");
        const QString accounts = QStringLiteral("'70000001', '60000001', '32500001', '60200001'");
        row(QStringLiteral("GruposContablesCtas"), groups, QStringLiteral("'General', 'General', ") + accounts);
        row(QStringLiteral("GruposContablesCtas"), groups, QStringLiteral("NULL, 'General', ") + accounts);
        row(QStringLiteral("GruposContablesCtas"), groups, QStringLiteral("'General', NULL, ") + accounts);
        const QString effects = QStringLiteral("Codigo, Descripcion, TipoeFactura");
        row(QStringLiteral("TiposEfecto"), effects, QStringLiteral("'Efecto', '', 2"));
        row(QStringLiteral("TiposEfecto"), effects, QStringLiteral("'Talon', '', 5"));
        row(QStringLiteral("TiposEfecto"), effects, QStringLiteral("'Transfer', '', 4"));
        const QString payment = QStringLiteral(
            "Codigo, Descripcion, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto, Financiacion, ImporteMinimo, "
            "SiMinimoCambiarPor, Contrapartida, GeneraEfecto, DescuentaAbonos, PorcIRPF, CalculoIRPF");
        const struct {
            const char *code, *description;
            int terms, first, rest;
            const char *effect;
        } methods[] = {
            {"Giro1x15", "Giro a 15 Dias", 1, 15, 0, "Efecto"},
            {"Giro1x30", "Giro a 30 Dias", 1, 30, 0, "Efecto"},
            {"Giro2x0x30", "Giro a la Vista / 30 Dias", 2, 0, 30, "Efecto"},
            {"Giro2x30", "Giro a 30/60 Dias", 2, 30, 30, "Efecto"},
            {"Giro3x0x30", "Giro a la Vista/30/60 Dias", 3, 0, 30, "Efecto"},
            {"Giro3x30", "Giro a 30/60/90 Dias", 3, 30, 30, "Efecto"},
            {"Giro4x30", "Giro a 30/60/90/120 Dias", 4, 30, 30, "Efecto"},
            {"GiroVista", "Giro Vista", 1, 0, 0, "Efecto"},
            {"Talon1x30", "Talon a 30 Dias", 1, 30, 0, "Talon"},
            {"Trans1x30", "Transferencia a 30 Dias", 1, 30, 0, "Transfer"},
        };
        row(QStringLiteral("FormasPago"), payment,
            QStringLiteral("'Contado', 'Contado', 1, 0, 0, NULL, 0, 0, NULL, NULL, 0, 0, 0, 0"));
        for (const auto &m : methods)
            row(QStringLiteral("FormasPago"), payment,
                QStringLiteral("'%1', '%2', %3, %4, %5, '%6', 0, 0, NULL, NULL, 1, 0, 0, 0")
                    .arg(QLatin1String(m.code), QLatin1String(m.description))
                    .arg(m.terms)
                    .arg(m.first)
                    .arg(m.rest)
                    .arg(QLatin1String(m.effect)));
        return s;
    }();
    return statements;
}

void InsertCompanyBaseRows(TfwConnection &connection, int company)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    for (const QString &statement : CompanyBaseRowStatements()) {
        command.SetCommandText(statement);
        command.Execute({{QStringLiteral("@Empresa"), company}});
    }
}

TCompanyWindowSlots &CompanyWindowSlots()
{
    static TCompanyWindowSlots areas;
    return areas;
}

} // namespace talvo
