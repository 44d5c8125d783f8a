#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"

#include "shell/core/MenuTree.h"

namespace talvo {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;
using D = TCompanyParameterDeclaration;

} // namespace

std::vector<TCompanyParameterDeclaration> GeneralCompanyParameters()
{
    const QStringList series = CompanySeriesItems();
    std::vector<D> p;

    const QString datos = QStringLiteral("Datos Empresa");
    const QString person = datos + QStringLiteral(">Datos Persona Física");
    const QString certificate = datos + QStringLiteral(">Certificado Digital");
    p.insert(p.end(),
        {
            {.key = "NIF", .group = datos, .caption = "NIF", .column = true},
            {.key = "TipoFiscal",
                .kind = K::List,
                .defaultValue = 0,
                .group = datos,
                .caption = "Tipo Fiscal",
                .items = {QString(), "Persona Física", "Jurídica"}},
            {.key = "NombreFiscal", .group = datos, .caption = "Nombre Fiscal"},
            {.key = "PersonaFisicaNombre", .group = person, .caption = "Nombre"},
            {.key = "PersonaFisicaApellido1", .group = person, .caption = "Primer Apellido"},
            {.key = "PersonaFisicaApellido2", .group = person, .caption = "Segundo Apellido"},
            {.key = "DomicilioFiscal", .group = datos, .caption = "Domicilio"},
            {.key = "Poblacion", .group = datos, .caption = "Población"},
            {.key = "CPostal", .group = datos, .caption = "Código Postal"},
            {.key = "Estado", .group = datos, .caption = "Provincia"},
            {.key = "Telefono", .group = datos, .caption = "Teléfono"},
            {.key = "Fax", .group = datos, .caption = "Fax"},
            // Written "Email" by the window; keys compare without regard to case.
            {.key = "Email", .group = datos, .caption = "EMail"},
            {.key = "Web", .group = datos, .caption = "Web"},
            {.key = "RegistroMercantil", .group = datos, .caption = "Registro Mercantil"},
            {.key = "CertificadoDigital",
                .group = certificate,
                .caption = "Fichero Certificado Digital",
                .button = true},
            {.key = "CertificadoContrasenya",
                .kind = K::Password,
                .group = certificate,
                .caption = "Contraseña Certificado"},
            {.key = "PeriodoProtegido",
                .kind = K::Date,
                .group = "Almacén / Productos",
                .caption = "Permitir Movimientos Desde Fecha",
                .column = true},
        });

    const QString iva = QStringLiteral("IVA");
    const QString taller = QStringLiteral("Taller");
    const QString alquiler = QStringLiteral("Alquiler");
    p.insert(p.end(),
        {
            {.key = "TipoIVA",
                .group = iva,
                .caption = "Tipo Habitual",
                .lookup = "TluTiposIVA",
                .startingValue = "Normal",
                .startingLine = 42,
                .field = LoadInto(&R::TipoIVA)},
            {.key = "RegimenCriterioIVACaja",
                .kind = K::Boolean,
                .defaultValue = false,
                .group = iva,
                .caption = "Régimen Criterio IVA de Caja",
                .field = LoadInto(&R::RegimenCriterioIVACaja)},
            // Also names what work orders are about.
            {.key = "OTTipo",
                .kind = K::List,
                .defaultValue = 0,
                .group = taller,
                .caption = "Tipo",
                .items = {"General", "Vehículos"},
                .field =
                    [](R &record, const D &declaration, const QString &text) {
                        record.OTTipo = CompanyParameterAs<quint8>(declaration, text);
                        record.OTObjeto = record.OTTipo == 1 ? QStringLiteral("Vehículo") : QStringLiteral("Máquina");
                    }},
            // None chosen: the vehicle's frame number, else the machine's code.
            {.key = "OTClave",
                .kind = K::List,
                .defaultValue = 0,
                .group = taller,
                .caption = "Tipo Identificación Máquina/Vehículo",
                .items = {QString(), "Cód Máquina", "Nº Bastidor", "Nº Matrícula"},
                .derive =
                    [](const QString &text, const TCompanyParameterSource &source) {
                        if (ParameterInteger(text, 0, 0, 255) != 0)
                            return text;
                        const bool vehicles
                            = ParameterInteger(source.list.Value(QStringLiteral("OTTipo")), 0, 0, 255) == 1;
                        return vehicles ? QStringLiteral("2") : QStringLiteral("1");
                    },
                .field = LoadInto(&R::OTClave)},
            {.key = "OTSerie",
                .kind = K::List,
                .defaultValue = 11,
                .group = taller,
                .caption = "Serie Ordenes de Trabajo",
                .items = series,
                .shownDefault = 20,
                .field = LoadInto(&R::OTSerie)},
            {.key = "GrupoContableNegoTaller",
                .group = taller,
                .caption = "Grupo Contable Negocio Taller",
                .lookup = "TluGruposContablesNegocio",
                .startingValue = "General",
                .startingLine = 37,
                .field = LoadInto(&R::GrupoContableNegoTaller)},
            {.key = "GrupoContableNegoAlquiler",
                .group = alquiler,
                .caption = "Grupo Contable Negocio Alquiler",
                .lookup = "TluGruposContablesNegocio",
                .startingValue = "General",
                .startingLine = 38,
                .derive =
                    [](const QString &text, const TCompanyParameterSource &source) {
                        return text.isEmpty() ? source.list.Value(QStringLiteral("GrupoContableNego")) : text;
                    },
                .field = LoadInto(&R::GrupoContableNegoAlquiler)},
            {.key = "AlquilerDtoCliente",
                .kind = K::List,
                .defaultValue = 0,
                .group = alquiler,
                .caption = "% Dto. Cliente en Contratos",
                .items
                = {"Copiar % del Último Contrato", "Copiar % de la Ficha del Cliente", "No Rellenar Automáticamente"},
                .field = LoadInto(&R::AlquilerDtoCliente)},
            {.key = "RecargoEnergetico",
                .kind = K::Decimal,
                .group = "Cristalerias",
                .caption = "Recargo Energético",
                .field = LoadInto(&R::RecargoEnergetico)},
        });

    const QString sistema = QStringLiteral("Sistema");
    p.insert(p.end(),
        {
            {.key = "CarpetaVinculos",
                .group = sistema,
                .caption = "Carpeta Vinculos",
                .derive =
                    [](const QString &text, const TCompanyParameterSource &source) {
                        return text.trimmed().isEmpty() ? DefaultLinksFolder(source.company) : text;
                    },
                .field = LoadInto(&R::CarpetaVinculos)},
            {.key = "GrupoContableProd",
                .group = sistema,
                .caption = "Grupo Contable Producto Estándard",
                .lookup = "TluGruposContablesProductos",
                .startingValue = "General",
                .startingLine = 43,
                .field = LoadInto(&R::GrupoContableProd)},
            {.key = "GrupoContableNego",
                .group = sistema,
                .caption = "Grupo Contable Negocio Estándard",
                .lookup = "TluGruposContablesNegocio",
                .startingValue = "General",
                .startingLine = 36,
                .field = LoadInto(&R::GrupoContableNego)},
        });
    const QString formatos = sistema + QStringLiteral(">Formatos Impresión Documentos");
    for (char c = 'A'; c <= 'Z'; ++c) {
        const int series = c - 'A' + 1;
        p.push_back({.key = QStringLiteral("SerieFmtDoc") + QLatin1Char(c),
            .group = formatos,
            .caption = QStringLiteral("Serie ") + QLatin1Char(c),
            .lookup = "TluFormatosDocumentosCab",
            .startingValue = c == 'A' ? QStringLiteral("Estandard") : QString(),
            .startingLine = c == 'A' ? 35 : 0,
            .field = LoadInto(&R::SerieFmtDoc, std::size_t(series))});
    }
    const QString numeros = sistema + QStringLiteral(">Formato Visulaización Números");
    const QStringList numberFormats {QStringLiteral("#,##0;; "), QStringLiteral("#,##0.00##;; "),
        QStringLiteral("#,##0.0000;; "), QStringLiteral("#,##0.00;(#,##0.00); ")};
    const struct {
        const char *caption;
        const char *key;
        QString R::*member;
        const char *starting;
        int line;
    } formats[] = {{"Monetario", "FmtMoneda", &R::FmtMoneda, "#,##0.00##;; ", 28},
        {"Cantidad", "FmtCantidad", &R::FmtCantidad, "#,##0.########;;#,###.##", 29},
        {"Stocks", "FmtStocks", &R::FmtStocks, "", 0},
        {"Precio Coste", "FmtPrecioCoste", &R::FmtPrecioCoste, "#,##0.00##;;#,###.##", 30},
        {"Precio Venta", "FmtPrecioVenta", &R::FmtPrecioVenta, "#,##0.00##;; ", 31},
        {"Dtos.", "FmtDtos", &R::FmtDtos, "#,##0.00;;#,###.##", 32},
        {"% Impuestos", "FmtPorcImptos", &R::FmtPorcImptos, "", 0},
        {"% Comisión", "FmtPorcComis", &R::FmtPorcComis, "", 0},
        {"% Margen", "FmtMargen", &R::FmtMargen, "#,##0.00%;; ", 33}, {"Peso", "FmtPeso", &R::FmtPeso, "", 0},
        {"Volumen", "FmtVolumen", &R::FmtVolumen, "", 0},
        {"Número Entero", "FmtEntero", &R::FmtEntero, "#,##0;;#,###", 34},
        {"Número Flotante", "FmtFlotante", &R::FmtFlotante, "", 0},
        {"Cotización", "FmtCotizacion", &R::FmtCotizacion, "", 0}};
    for (const auto &f : formats)
        p.push_back({.key = QString::fromLatin1(f.key),
            .group = numeros,
            .caption = QString::fromUtf8(f.caption),
            .items = numberFormats,
            .startingValue = QString::fromLatin1(f.starting),
            .startingLine = f.line,
            .field = LoadInto(f.member)});
    p.push_back({.key = "ColorEscritorio",
        .kind = K::Integer,
        .defaultValue = 0,
        .group = sistema + QStringLiteral(">Colores"),
        .caption = "Color Escritorio (0=Estandard)",
        .field = LoadInto(&R::ColorEscritorio)});
    // Read only with the installation's switch; otherwise the session keeps
    // the value of the company opened before.
    p.push_back({.key = "CadenaConexionMecalux",
        .group = "Mecalux",
        .caption = "Cadena conexión BBDD",
        .shownWith = [](const TMenuSwitches &s) { return s.IntegracionMecalux; },
        .field =
            [](R &record, const D &, const QString &text) {
                if (MecaluxIntegrationOn())
                    record.CadenaConexionMecalux = text;
            }});

    // Loaded, not edited in the window: the series whose documents are
    // exempt from VAT, of sales and purchases alike.
    p.insert(p.end(),
        {
            {.key = "SerieIVAExento", .kind = K::Integer, .defaultValue = 0, .field = LoadInto(&R::SerieIVAExento)},
            {.key = "EmpresaIVAExento", .kind = K::Integer, .defaultValue = 0, .field = LoadInto(&R::EmpresaIVAExento)},
            // Read by the tax-declaration screens through TkvParametrosEmpresa.
            {.key = "PersonaContacto"},
        });
    // Read by the program's own rules (account codes, prices) or by both sales
    // and purchases, which never link each other: shown among the sales' and the
    // ledger's keys.
    const QString ventas = QStringLiteral("Ventas");
    const QString margen = ventas + QStringLiteral(">Margen");
    const QString contable = QStringLiteral("Contable");
    const QString emitidas = contable + QStringLiteral(">Facturas Emitidas");
    const QString recibidas = contable + QStringLiteral(">Facturas Recibidas");
    const QString analitica = contable + QStringLiteral(">Analítica");
    p.push_back({.key = "FormaPagoContado",
        .group = ventas,
        .caption = "Código Forma Pago Contado",
        .lookup = "TluFormasPago",
        .after = "TPVClienteContado",
        .startingValue = "Contado",
        .startingLine = 44,
        .field = LoadInto(&R::FormaPagoContado)});
    p.push_back({.key = "PrecioVentaIVAIncluido",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = ventas,
        .caption = "Precio Venta con IVA Incluido",
        .shownWith = [](const TMenuSwitches &s) { return s.VentasTiendas; },
        .after = "TipoIRPF",
        .field = LoadInto(&R::PrecioVentaIVAIncluido)});
    p.push_back({.key = "MargenMinimo",
        .kind = K::Decimal,
        .group = margen,
        .caption = "Margen Mínimo",
        .after = "TipoCalculoMArgen",
        .startingValue = "0",
        .startingLine = 10,
        .field = LoadInto(&R::MargenMinimo)});
    p.push_back({.key = "AvisaMargenMinimo",
        .kind = K::Boolean,
        .defaultValue = true,
        .group = margen,
        .caption = "Avisa Margen Mínimo",
        .after = "MargenMinimo",
        .field = LoadInto(&R::AvisaMargenMinimo)});
    p.push_back({.key = "ContableNivelesPC",
        .kind = K::Integer,
        .defaultValue = 5,
        .group = contable,
        .caption = "Niveles Plan Contable",
        .items = {"5", "6"},
        .after = "SerieTPV",
        .startingValue = "5",
        .startingLine = 2,
        .field = LoadInto(&R::ContableNivelesPC)});
    p.push_back({.key = "ContableSubcuentasLong",
        .kind = K::Integer,
        .defaultValue = 8,
        .group = contable,
        .caption = "Longitud Subcuentas",
        .items = {"8", "9", "10", "11", "12"},
        .after = "ContableNivelesPC",
        .field = LoadInto(&R::ContableSubcuentasLong)});
    p.push_back({.key = "ContableGruposClientes",
        .kind = K::TextOrDefault,
        .defaultValue = "43;44",
        .group = emitidas,
        .caption = "Grupos de Cuentas Clientes",
        .after = "ContableSubcuentasLong",
        .startingValue = "43;44",
        .startingLine = 4,
        .field = LoadInto(&R::ContableGruposClientes)});
    p.push_back({.key = "ContableGruposProveedores",
        .kind = K::TextOrDefault,
        .defaultValue = "40;41;173;523",
        .group = recibidas,
        .caption = "Grupos de Cuentas Acreedores/Proveedores",
        .after = "ContableCuentaIVARepercutidoCobradoCriterioCaja",
        .startingValue = "40;41;173;523",
        .startingLine = 3,
        .field = LoadInto(&R::ContableGruposProveedores)});
    p.push_back({.key = "ContableGruposIVASoportado",
        .kind = K::TextOrDefault,
        .defaultValue = "472",
        .group = recibidas,
        .caption = "Grupos de Cuentas IVA Soportado",
        .after = "ContableGruposProveedores",
        .field = LoadInto(&R::ContableGruposIVASoportado)});
    p.push_back({.key = "ContableAnaliticaGrupos",
        .kind = K::TextOrDefault,
        .defaultValue = "6;7",
        .group = analitica,
        .caption = "Grupos",
        .button = true,
        .after = "LiquidacionIVAHastaFecha",
        .field = LoadInto(&R::ContableAnaliticaGrupos)});
    p.push_back({.key = "ContableAnaliticaActivada",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = analitica,
        .caption = "Activada",
        .after = "ContableAnaliticaGrupos",
        .field = LoadInto(&R::ContableAnaliticaActivada)});
    return p;
}

} // namespace talvo
