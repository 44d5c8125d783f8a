/*
 * Supplies the starting rows of a new company. The statements are built once as text, with the
 * company left as a parameter, and InsertCompanyBaseRows runs them in list order for one company.
 * RegisterMasterDataCompanyData hands that function and the creation of withholding types to
 * company creation, which decides when they run. Rows that others name by code come earlier in the
 * list, so the order is part of the data.
 */
#include "masterdata/CompanyBaseRows.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "masterdata/ReferenceRows.h"
#include "shell/core/CompanyCreation.h"

namespace talvo {

const QStringList &CompanyBaseRowStatements()
{
    // The lambda runs on the first call; later calls return the same list by reference.
    static const QStringList statements = [] {
        QStringList s;
        auto row = [&s](const QString &table, const QString &columns, const QString &values) {
            // Columns and values are pasted in as SQL text, so strings bring their own quotes and
            // the company alone stays a parameter. The first row becomes INSERT INTO ALMACENES
            // (Empresa, Codigo, Descripcion) VALUES (:@Empresa, 'Central', 'Almacen Central').
            s << QStringLiteral("INSERT INTO %1 (Empresa, %2) VALUES (:@Empresa, %3)").arg(table, columns, values);
        };
        const QString simple = QStringLiteral("Codigo, Descripcion");
        row(QStringLiteral("ALMACENES"), simple, QStringLiteral("'Central', 'Almacen Central'"));
        row(QStringLiteral("Tarifas"), simple, QStringLiteral("'Distribuidor', 'Tarifa para Distribuidores'"));
        row(QStringLiteral("Tarifas"), simple, QStringLiteral("'Oferta', 'Ofertas'"));
        // The third value names the warehouse added above, so that row goes in first.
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
        // The same four accounts serve three pairs: both groups General, then each side in turn
        // NULL.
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
        // The field first is the days to the first term and rest the days between later ones:
        // Giro3x30 (3, 30, 30) falls due at 30, 60 and 90 days, Giro3x0x30 (3, 0, 30) at 0, 30 and
        // 60.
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
        // Cash stands outside the table because its effect type is an unquoted NULL and its
        // GeneraEfecto is 0, where the loop writes a quoted code and 1.
        row(QStringLiteral("FormasPago"), payment,
            QStringLiteral("'Contado', 'Contado', 1, 0, 0, NULL, 0, 0, NULL, NULL, 0, 0, 0, 0"));
        // The effect codes used here are those inserted into TiposEfecto above.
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
    // One command serves all rows; each turn replaces its text and passes the company again.
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    for (const QString &statement : CompanyBaseRowStatements()) {
        command.SetCommandText(statement);
        command.Execute({{QStringLiteral("@Empresa"), company}});
    }
}

void RegisterMasterDataCompanyData()
{
    AddCompanyBaseRows(QStringLiteral("masterdata"), &InsertCompanyBaseRows);
    // The slot is assigned, not added to, so a later assignment replaces it; the lambda swaps the
    // arguments into the order AddDefaultIRPFTypes takes.
    CompanyWindowSlots().createWithholdingTypes
        = [](TfwConnection &connection, int company) { AddDefaultIRPFTypes(company, &connection); };
}

} // namespace talvo
