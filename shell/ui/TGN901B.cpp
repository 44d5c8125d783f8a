#include "shell/ui/TGN901B.h"

#include <QColorDialog>
#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwExecut.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/ProgramStart.h"
#include "shell/ui/TfrmPassword.h"

namespace talvo {

namespace {

// How a node's value is read from and written into the parameters text.
enum class TGN901BValue : quint8 {
    Text, // as typed
    TextOrDefault, // blank reads as the default
    List, // the item index
    Integer,
    Decimal,
    Amount,
    Percentage,
    Boolean,
    Date,
    Separator, // its first character, ":" when blank
    Password, // the kept scrambled password
};

struct TGN901BNode {
    QString group; // path of group captions separated by '>'
    QString caption;
    TfwNodeType type;
    QString key;
    TGN901BValue value;
    QVariant defaultValue;
    QStringList items;
    QString lookup;
};

const QString gn901bMaskedPassword = QStringLiteral("************");

QStringList gn901bSeriesItems()
{
    QStringList items {QString()};
    for (char c = 'A'; c <= 'Z'; ++c)
        items << QString(QLatin1Char(c));
    return items;
}

// The sheet in the window's order. The VAT-included and warehouse-system
// nodes follow the installation switches.
std::vector<TGN901BNode> gn901bNodes(const TMenuSwitches &switches)
{
    using V = TGN901BValue;
    std::vector<TGN901BNode> n;
    auto add = [&n](const QString &group, const QString &caption, TfwNodeType type, const QString &key, V value,
                   const QVariant &def = QVariant(), const QStringList &items = {}, const QString &lookup = {}) {
        n.push_back({group, caption, type, key, value, def, items, lookup});
    };
    auto text = [&add](const QString &group, const QString &caption, const QString &key) {
        add(group, caption, ntString, key, V::Text);
    };
    auto boolean = [&add](const QString &group, const QString &caption, const QString &key, bool def) {
        add(group, caption, ntBoolean, key, V::Boolean, def);
    };
    auto integer = [&add](const QString &group, const QString &caption, const QString &key, int def) {
        add(group, caption, ntInteger, key, V::Integer, def);
    };
    const QStringList series = gn901bSeriesItems();

    const QString datos = QStringLiteral("Datos Empresa");
    add(datos, QStringLiteral("NIF"), ntString, QStringLiteral("NIF"), V::Text);
    add(datos, QStringLiteral("Tipo Fiscal"), ntList, QStringLiteral("TipoFiscal"), V::List, 0,
        {QString(), QStringLiteral("Persona Física"), QStringLiteral("Jurídica")});
    text(datos, QStringLiteral("Nombre Fiscal"), QStringLiteral("NombreFiscal"));
    const QString person = datos + QStringLiteral(">Datos Persona Física");
    text(person, QStringLiteral("Nombre"), QStringLiteral("PersonaFisicaNombre"));
    text(person, QStringLiteral("Primer Apellido"), QStringLiteral("PersonaFisicaApellido1"));
    text(person, QStringLiteral("Segundo Apellido"), QStringLiteral("PersonaFisicaApellido2"));
    text(datos, QStringLiteral("Domicilio"), QStringLiteral("DomicilioFiscal"));
    text(datos, QStringLiteral("Población"), QStringLiteral("Poblacion"));
    text(datos, QStringLiteral("Código Postal"), QStringLiteral("CPostal"));
    text(datos, QStringLiteral("Provincia"), QStringLiteral("Estado"));
    text(datos, QStringLiteral("Teléfono"), QStringLiteral("Telefono"));
    text(datos, QStringLiteral("Fax"), QStringLiteral("Fax"));
    text(datos, QStringLiteral("EMail"), QStringLiteral("Email"));
    text(datos, QStringLiteral("Web"), QStringLiteral("Web"));
    text(datos, QStringLiteral("Registro Mercantil"), QStringLiteral("RegistroMercantil"));
    const QString certificate = datos + QStringLiteral(">Certificado Digital");
    add(certificate, QStringLiteral("Fichero Certificado Digital"), ntButtonText, QStringLiteral("CertificadoDigital"),
        V::Text);
    add(certificate, QStringLiteral("Contraseña Certificado"), ntButtonText, QStringLiteral("CertificadoContrasenya"),
        V::Password);

    const QString almacen = QStringLiteral("Almacén / Productos");
    add(almacen, QStringLiteral("Permitir Movimientos Desde Fecha"), ntDate, QStringLiteral("PeriodoProtegido"),
        V::Date);
    text(almacen, QStringLiteral("Almacen Principal"), QStringLiteral("AlmacenCentral"));
    text(almacen, QStringLiteral("Carpeta Imagenes"), QStringLiteral("CarpetaImagenesProductos"));
    const QString stocks = almacen + QStringLiteral(">Stocks");
    boolean(stocks, QStringLiteral("Avisa Stock Negativo"), QStringLiteral("AvisaStockNegativo"), true);
    boolean(stocks, QStringLiteral("Permite Salidas con Stock Negativo"), QStringLiteral("PermiteSalidaStockNegativo"),
        true);
    const QString ean = almacen + QStringLiteral(">Código de Barras (EAN)");
    text(ean, QStringLiteral("Caracter Inicial para Lectura Código Barras"), QStringLiteral("TPVCharLectorOptico"));
    integer(ean, QStringLiteral("Cód. Fabricante (2000000 para Productos Internos)"),
        QStringLiteral("NumeroEANFabricante"), 0);
    const QString weight = ean + QStringLiteral(">EAN Peso");
    text(weight, QStringLiteral("Dígitos Prefijo"), QStringLiteral("EANPesoDigitosPrefijo"));
    integer(weight, QStringLiteral("Long. Código Producto"), QStringLiteral("EANPesoCodigoLong"), 0);
    integer(weight, QStringLiteral("Long. Peso"), QStringLiteral("EANPesoPesoLong"), 0);
    integer(weight, QStringLiteral("Posición Decimales Peso"), QStringLiteral("EANPesoPesoPosDecimales"), 0);
    boolean(almacen, QStringLiteral("Controlar Productos Fitosanitarios"),
        QStringLiteral("ControlarProductosFitosanitarios"), false);
    const QString libresPro = almacen + QStringLiteral(">Campos Libres");
    const QStringList masks {QStringLiteral("999-999-999"), QStringLiteral("000-000-000"), QStringLiteral("!###0,00"),
        QStringLiteral("!9999,99")};
    for (int i = 1; i <= 4; ++i) {
        const QString number = QString::number(i);
        text(libresPro, QStringLiteral("Atributo Titulo ") + number, QStringLiteral("ProAtributo%1Titulo").arg(i));
        add(libresPro, QStringLiteral("Atributo Mascara ") + number, ntString,
            QStringLiteral("ProAtributo%1Mascara").arg(i), V::Text, QVariant(), masks);
    }
    text(libresPro, QStringLiteral("Titulo Clave 1"), QStringLiteral("ProLibreClave1Titulo"));
    text(libresPro, QStringLiteral("Titulo Clave 2"), QStringLiteral("ProLibreClave2Titulo"));
    text(libresPro, QStringLiteral("Titulo Texto"), QStringLiteral("ProLibreTexto1Titulo"));
    text(libresPro, QStringLiteral("Titulo Fecha"), QStringLiteral("ProLibreFecha1Titulo"));
    text(libresPro, QStringLiteral("Titulo Numero Entero"), QStringLiteral("ProLibreEntero1Titulo"));
    text(libresPro, QStringLiteral("Titulo Numero Decimal"), QStringLiteral("ProLibreNumerico1Titulo"));
    add(almacen, QStringLiteral("Base Calculo Tarifas"), ntList, QStringLiteral("BaseCalculoTarifas"), V::List, 0,
        {QString(), QStringLiteral("Coste Estandard"), QStringLiteral("Coste Neto"), QStringLiteral("Ultimo Coste")});
    boolean(
        almacen, QStringLiteral("Sumar Impto. Especial al Coste Neto"), QStringLiteral("TratarRAEEComoCoste"), true);
    add(almacen, QStringLiteral("Char Separador SubCategorias"), ntString, QStringLiteral("SepSubCategorias"),
        V::Separator, QVariant(), {QStringLiteral(":"), QStringLiteral(".")});

    // The free fields of suppliers and customers share their captions.
    auto freeFields = [&text](const QString &group, const QString &prefix) {
        text(group, QStringLiteral("Titulo Clave 1"), prefix + QStringLiteral("LibreClave1Titulo"));
        text(group, QStringLiteral("Titulo Clave 2"), prefix + QStringLiteral("LibreClave2Titulo"));
        text(group, QStringLiteral("Titulo Texto 1"), prefix + QStringLiteral("LibreTexto1Titulo"));
        text(group, QStringLiteral("Titulo Texto 2"), prefix + QStringLiteral("LibreTexto2Titulo"));
        text(group, QStringLiteral("Titulo Fecha"), prefix + QStringLiteral("LibreFecha1Titulo"));
        text(group, QStringLiteral("Titulo Numero Entero"), prefix + QStringLiteral("LibreEntero1Titulo"));
        text(group, QStringLiteral("Titulo Numero Decimal"), prefix + QStringLiteral("LibreNumerico1Titulo"));
    };

    const QString compras = QStringLiteral("Compras");
    boolean(compras, QStringLiteral("Auto Actualizar Tarifas Proveedores"),
        QStringLiteral("ComprasActualizarTarifasProveedores"), false);
    const QString pedidosCompras = compras + QStringLiteral(">Pedidos");
    boolean(pedidosCompras, QStringLiteral("Guardar Histórico de Recibidos"),
        QStringLiteral("PedidosComprasGuardarHistorico"), false);
    boolean(pedidosCompras, QStringLiteral("Aviso de Pedidos Duplicados"),
        QStringLiteral("ComprasAvisarPedidosDuplicados"), true);
    integer(pedidosCompras, QStringLiteral("Copias Pedidos"), QStringLiteral("CopiasPedidosCompras"), 0);
    freeFields(compras + QStringLiteral(">Campos Libres"), QStringLiteral("Prov"));

    const QString ventas = QStringLiteral("Ventas");
    integer(ventas, QStringLiteral("Código Cliente Contado"), QStringLiteral("TPVClienteContado"), 0);
    add(ventas, QStringLiteral("Código Forma Pago Contado"), ntString, QStringLiteral("FormaPagoContado"), V::Text,
        QVariant(), {}, QStringLiteral("TluFormasPago"));
    add(ventas, QStringLiteral("Tipo IRPF"), ntString, QStringLiteral("TipoIRPF"), V::Text, QVariant(), {},
        QStringLiteral("TluTiposIRPF"));
    if (switches.VentasTiendas)
        boolean(
            ventas, QStringLiteral("Precio Venta con IVA Incluido"), QStringLiteral("PrecioVentaIVAIncluido"), false);
    else
        boolean(ventas, QStringLiteral("Documentos con IVA Incluido"), QStringLiteral("VentasConIVAIncluido"), false);
    boolean(ventas, QStringLiteral("Calcular Comisiones"), QStringLiteral("CalculoComisiones"), false);
    boolean(ventas, QStringLiteral("Avisa Límite Crédito"), QStringLiteral("AvisaLimiteCredito"), true);
    boolean(ventas, QStringLiteral("Activar Promociones Ventas"), QStringLiteral("PromocionesVentasActivas"), false);
    const QString pedidosVentas = ventas + QStringLiteral(">Pedidos");
    boolean(pedidosVentas, QStringLiteral("Auto Rellenar Cant. a Enviar"),
        QStringLiteral("PedidosVentasAutoRellenarCantEnviar"), true);
    boolean(pedidosVentas, QStringLiteral("Guardar Histórico de Servidos"), QStringLiteral("PedidosGuardarHistorico"),
        false);
    const QString facturas = ventas + QStringLiteral(">Facturas");
    boolean(
        facturas, QStringLiteral("Respetar Orden Cronologico"), QStringLiteral("OrdenCronologicoFacturasVentas"), true);
    add(facturas, QStringLiteral("Serie Facturas Rectificativas"), ntList, QStringLiteral("SerieAbonos"), V::List, 0,
        series);
    boolean(facturas, QStringLiteral("Contabilizar Automaticamente"), QStringLiteral("AutoContabilizarFacturasVentas"),
        false);
    boolean(facturas, QStringLiteral("Agrupa Albaranes por Proyecto"),
        QStringLiteral("FacturacionAgrupaAlbaranesPorProyecto"), true);
    boolean(
        facturas, QStringLiteral("Enlazar con Modulo de Caja"), QStringLiteral("EnlazarVentasConModuloCaja"), false);
    add(facturas, QStringLiteral("Importe Máximo sin NIF"), ntCurrency, QStringLiteral("TPVImporteMaxSinNIF"),
        V::Amount);
    const QString margen = ventas + QStringLiteral(">Margen");
    add(margen, QStringLiteral("Tipo Calculo Precio"), ntList, QStringLiteral("TipoCalculoMArgen"), V::List, 0,
        {QString(), QStringLiteral("Margen Sobre Coste"), QStringLiteral("Margen Sobre Venta")});
    add(margen, QStringLiteral("Margen Mínimo"), ntFloat, QStringLiteral("MargenMinimo"), V::Decimal);
    boolean(margen, QStringLiteral("Avisa Margen Mínimo"), QStringLiteral("AvisaMargenMinimo"), true);
    boolean(margen, QStringLiteral("Permite Ventas con Margen Mínimo"), QStringLiteral("PermiteMargenMinimo"), true);
    boolean(
        margen, QStringLiteral("Permite Ventas sin Precio de Coste"), QStringLiteral("PermiteVentaACosteZero"), true);
    const QString copias = ventas + QStringLiteral(">Copias Documentos");
    integer(copias, QStringLiteral("Presupuestos"), QStringLiteral("CopiasPresupuestosVentas"), 0);
    integer(copias, QStringLiteral("Pedidos"), QStringLiteral("CopiasPedidosVentas"), 0);
    integer(copias, QStringLiteral("Albaranes"), QStringLiteral("CopiasAlbaranesVentas"), 0);
    integer(copias, QStringLiteral("Facturas"), QStringLiteral("CopiasFacturasVentas"), 0);
    freeFields(ventas + QStringLiteral(">Campos Libres"), QStringLiteral("Clie"));
    add(ventas + QStringLiteral(">TPV"), QStringLiteral("Serie Predeterminada"), ntList, QStringLiteral("SerieTPV"),
        V::List, 0, series);

    const QString contable = QStringLiteral("Contable");
    add(contable, QStringLiteral("Niveles Plan Contable"), ntInteger, QStringLiteral("ContableNivelesPC"), V::Integer,
        5, {QStringLiteral("5"), QStringLiteral("6")});
    add(contable, QStringLiteral("Longitud Subcuentas"), ntInteger, QStringLiteral("ContableSubcuentasLong"),
        V::Integer, 8,
        {QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    auto orDefault = [&add](const QString &group, const QString &caption, const QString &key, const char *def) {
        add(group, caption, ntString, key, V::TextOrDefault, QString::fromLatin1(def));
    };
    const QString emitidas = contable + QStringLiteral(">Facturas Emitidas");
    orDefault(emitidas, "Grupos de Cuentas Clientes", QStringLiteral("ContableGruposClientes"), "43;44");
    orDefault(emitidas, "Grupos de Cuentas IVA Repercutido", QStringLiteral("ContableGruposIVARepercutido"), "477");
    add(emitidas, QStringLiteral("% IVA Habitual"), ntCurrency, QStringLiteral("ContableRepercutidoPorcIVA"),
        V::Percentage, 21);
    add(emitidas, QStringLiteral("% RE Habitual"), ntCurrency, QStringLiteral("ContableRepercutidoPorcRE"),
        V::Percentage, 0);
    orDefault(emitidas, "Cuenta IVA Repercutido Criterio Caja",
        QStringLiteral("ContableCuentaIVARepercutidoCriterioCaja"), "47701001");
    orDefault(emitidas, "Cuenta IVA Repercutido Cobro Criterio Caja",
        QStringLiteral("ContableCuentaIVARepercutidoCobradoCriterioCaja"), "47700001");
    const QString recibidas = contable + QStringLiteral(">Facturas Recibidas");
    orDefault(recibidas, "Grupos de Cuentas Acreedores/Proveedores", QStringLiteral("ContableGruposProveedores"),
        "40;41;173;523");
    orDefault(recibidas, "Grupos de Cuentas IVA Soportado", QStringLiteral("ContableGruposIVASoportado"), "472");
    add(recibidas, QStringLiteral("% IVA Habitual"), ntCurrency, QStringLiteral("ContableSoportadoPorcIVA"),
        V::Percentage, 21);
    add(recibidas, QStringLiteral("% RE Habitual"), ntCurrency, QStringLiteral("ContableSoportadoPorcRE"),
        V::Percentage, 0);
    orDefault(recibidas, "Grupos de Cuentas IRPF", QStringLiteral("ContableGruposIRPF"), "4751");
    orDefault(recibidas, "Cuenta IVA Soportado Criterio Caja", QStringLiteral("ContableCuentaIVASoportadoCriterioCaja"),
        "47201001");
    orDefault(recibidas, "Cuenta IVA Soportado Pago Criterio Caja",
        QStringLiteral("ContableCuentaIVASoportadoPagoCriterioCaja"), "47200001");
    const QString modelo = contable + QStringLiteral(">Modelo 340");
    integer(modelo, QStringLiteral("Contador Declaración"), QStringLiteral("LiquidacionIVAContador"), 0);
    add(modelo, QStringLiteral("Declarado hasta Fecha"), ntDate, QStringLiteral("LiquidacionIVAHastaFecha"), V::Date);
    const QString analitica = contable + QStringLiteral(">Analítica");
    add(analitica, QStringLiteral("Grupos"), ntButtonText, QStringLiteral("ContableAnaliticaGrupos"), V::TextOrDefault,
        QStringLiteral("6;7"));
    boolean(analitica, QStringLiteral("Activada"), QStringLiteral("ContableAnaliticaActivada"), false);
    const QString sii = contable + QStringLiteral(">SII");
    boolean(sii, QStringLiteral("Inscrita en el SII"), QStringLiteral("SII_Activo"), false);
    add(sii, QStringLiteral("Fecha Inicio"), ntDate, QStringLiteral("SII_FechaInicio"), V::Date);
    integer(
        sii, QStringLiteral("Plazo Envío Facturas (Días Laborales)"), QStringLiteral("SII_DiasPlazoEnvioFacturas"), 4);

    const QString cartera = QStringLiteral("Cartera");
    text(cartera, QStringLiteral("Dias de Pago"), QStringLiteral("DiasPago"));
    integer(cartera, QStringLiteral("Dias Crédito Circulante"), QStringLiteral("DiasCirculante"), 58);
    orDefault(cartera, "Sufijo SEPA", QStringLiteral("SEPA_Sufijo"), "000");
    orDefault(cartera, "Concepto SEPA", QStringLiteral("Concepto_SEPA"),
        "FACTURA {NumeroDocumento} - VTO {FechaVencimiento}");

    const QString iva = QStringLiteral("IVA");
    add(iva, QStringLiteral("Tipo Habitual"), ntString, QStringLiteral("TipoIVA"), V::Text, QVariant(), {},
        QStringLiteral("TluTiposIVA"));
    boolean(iva, QStringLiteral("Régimen Criterio IVA de Caja"), QStringLiteral("RegimenCriterioIVACaja"), false);

    const QString intrastat = QStringLiteral("Intrastat");
    boolean(
        intrastat, QStringLiteral("Declarar Compras (Flujo Introducción)"), QStringLiteral("IntrastatCompras"), false);
    boolean(intrastat, QStringLiteral("Declarar Ventas (Flujo Expedición)"), QStringLiteral("IntrastatVentas"), false);

    const QString taller = QStringLiteral("Taller");
    add(taller, QStringLiteral("Tipo"), ntList, QStringLiteral("OTTipo"), V::List, 0,
        {QStringLiteral("General"), QStringLiteral("Vehículos")});
    add(taller, QStringLiteral("Tipo Identificación Máquina/Vehículo"), ntList, QStringLiteral("OTClave"), V::List, 0,
        {QString(), QStringLiteral("Cód Máquina"), QStringLiteral("Nº Bastidor"), QStringLiteral("Nº Matrícula")});
    add(taller, QStringLiteral("Serie Ordenes de Trabajo"), ntList, QStringLiteral("OTSerie"), V::List, 20, series);
    add(taller, QStringLiteral("Grupo Contable Negocio Taller"), ntString, QStringLiteral("GrupoContableNegoTaller"),
        V::Text, QVariant(), {}, QStringLiteral("TluGruposContablesNegocio"));

    const QString alquiler = QStringLiteral("Alquiler");
    add(alquiler, QStringLiteral("Grupo Contable Negocio Alquiler"), ntString,
        QStringLiteral("GrupoContableNegoAlquiler"), V::Text, QVariant(), {},
        QStringLiteral("TluGruposContablesNegocio"));
    add(alquiler, QStringLiteral("% Dto. Cliente en Contratos"), ntList, QStringLiteral("AlquilerDtoCliente"), V::List,
        0,
        {QStringLiteral("Copiar % del Último Contrato"), QStringLiteral("Copiar % de la Ficha del Cliente"),
            QStringLiteral("No Rellenar Automáticamente")});

    add(QStringLiteral("Cristalerias"), QStringLiteral("Recargo Energético"), ntFloat,
        QStringLiteral("RecargoEnergetico"), V::Decimal);

    const QString sistema = QStringLiteral("Sistema");
    text(sistema, QStringLiteral("Carpeta Vinculos"), QStringLiteral("CarpetaVinculos"));
    add(sistema, QStringLiteral("Grupo Contable Producto Estándard"), ntString, QStringLiteral("GrupoContableProd"),
        V::Text, QVariant(), {}, QStringLiteral("TluGruposContablesProductos"));
    add(sistema, QStringLiteral("Grupo Contable Negocio Estándard"), ntString, QStringLiteral("GrupoContableNego"),
        V::Text, QVariant(), {}, QStringLiteral("TluGruposContablesNegocio"));
    const QString formatos = sistema + QStringLiteral(">Formatos Impresión Documentos");
    for (char c = 'A'; c <= 'Z'; ++c)
        add(formatos, QStringLiteral("Serie ") + QLatin1Char(c), ntString,
            QStringLiteral("SerieFmtDoc") + QLatin1Char(c), V::Text, QVariant(), {},
            QStringLiteral("TluFormatosDocumentosCab"));
    const QString numeros = sistema + QStringLiteral(">Formato Visulaización Números");
    const QStringList numberFormats {QStringLiteral("#,##0;; "), QStringLiteral("#,##0.00##;; "),
        QStringLiteral("#,##0.0000;; "), QStringLiteral("#,##0.00;(#,##0.00); ")};
    const struct {
        const char *caption;
        const char *key;
    } formats[] = {{"Monetario", "FmtMoneda"}, {"Cantidad", "FmtCantidad"}, {"Stocks", "FmtStocks"},
        {"Precio Coste", "FmtPrecioCoste"}, {"Precio Venta", "FmtPrecioVenta"}, {"Dtos.", "FmtDtos"},
        {"% Impuestos", "FmtPorcImptos"}, {"% Comisión", "FmtPorcComis"}, {"% Margen", "FmtMargen"},
        {"Peso", "FmtPeso"}, {"Volumen", "FmtVolumen"}, {"Número Entero", "FmtEntero"},
        {"Número Flotante", "FmtFlotante"}, {"Cotización", "FmtCotizacion"}};
    for (const auto &f : formats)
        add(numeros, QString::fromUtf8(f.caption), ntString, QString::fromLatin1(f.key), V::Text, QVariant(),
            numberFormats);
    integer(sistema + QStringLiteral(">Colores"), QStringLiteral("Color Escritorio (0=Estandard)"),
        QStringLiteral("ColorEscritorio"), 0);

    if (switches.IntegracionMecalux)
        text(
            QStringLiteral("Mecalux"), QStringLiteral("Cadena conexión BBDD"), QStringLiteral("CadenaConexionMecalux"));
    return n;
}

// The row columns among the nodes.
bool gn901bIsColumn(const QString &key)
{
    return key == QLatin1String("NIF") || key == QLatin1String("PeriodoProtegido");
}

QDate gn901bRowDate(const dataset::Field *field)
{
    if (!field || field->IsNull())
        return QDate();
    const QDate d = field->AsDateTime().date();
    return d == QDate(1899, 12, 30) ? QDate() : d;
}

// The hooks keep the node's previous value by handing it back.
QVariant gn901bKeep(const TfwDataSheetNode *node)
{
    return node->GetValue();
}

} // namespace

TGN901B::TGN901B(QWidget *parent, TfwConnection *connection)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TGN901B"));
    setWindowTitle(QStringLiteral("Datos Empresa"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    if (connection) {
        m_connection = connection;
    } else {
        m_ownConnection = std::make_unique<TfwConnection>();
        m_ownConnection->Open();
        m_connection = m_ownConnection.get();
    }
    m_empresa = TfwDataComponent::Create<TdcEmpresa>(this, QString(), m_connection);
    Switches = ReadMenuSwitches(InstallationKey());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panDataSheet = new QWidget(this);
    m_panDataSheet->setObjectName(QStringLiteral("panDataSheet"));
    auto *sheetLayout = new QVBoxLayout(m_panDataSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_panDataSheet);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    QFont captionFont = m_sheet->FixedFont();
    m_sheet->SetFixedFont(captionFont);
    QPalette palette = m_sheet->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    m_sheet->setPalette(palette);
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(300);
    m_sheet->SetSheetOptions(soSeparator | soHorzLines | soCurrentBold | soTreeLines | soButtons);
    sheetLayout->addWidget(m_sheet);
    layout->addWidget(m_panDataSheet, 1);

    auto *bottom = new QWidget(this);
    auto *buttons = new QHBoxLayout(bottom);
    m_btnDelete = new QPushButton(QStringLiteral("Borrar"), bottom);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Deleting a company comes with the company maintenance: the button stays hidden.
    m_btnDelete->setVisible(false);
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    m_btnOk = new QPushButton(QStringLiteral("Aceptar"), bottom);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancelar"), bottom);
    m_btnCancel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addWidget(bottom);
    connect(m_btnOk, &QPushButton::clicked, this, [this] {
        m_sheet->CommitEdit();
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 560);
}

TGN901B::~TGN901B() = default;

TfwDataSheetNode *TGN901B::Node(const QString &key) const
{
    return m_sheet->FindNode(key);
}

void TGN901B::BuildSheet()
{
    m_sheet->BeginUpdate();
    m_sheet->Clear();
    TfwDataSheetNode *id = m_sheet->AddNode(QStringLiteral("Codigo Empresa"), QStringLiteral("ID"), ntInteger);
    id->ReadOnly = !m_creating;
    m_sheet->AddNode(QStringLiteral("Nombre Empresa"), QStringLiteral("Nombre"), ntString);
    QHash<QString, TfwDataSheetNode *> groups;
    for (const TGN901BNode &spec : gn901bNodes(Switches)) {
        TfwDataSheetNode *parent = nullptr;
        QString path;
        for (const QString &caption : spec.group.split(u'>')) {
            path += u'>' + caption;
            TfwDataSheetNode *&group = groups[path];
            if (!group)
                group = parent ? m_sheet->AddChildNode(parent, caption, ntGroup)
                               : m_sheet->AddNode(caption, QString(), ntGroup);
            parent = group;
        }
        TfwDataSheetNode *node = m_sheet->AddChildNode(parent, spec.caption, spec.type, spec.key);
        node->Items() = spec.items;
        // A lookup offers its list only once its area registered the class.
        if (!spec.lookup.isEmpty() && LookUpListClassByName(spec.lookup))
            node->LookupClass = spec.lookup;
    }
    AttachHooks();
    m_sheet->EndUpdate();
}

void TGN901B::AttachHooks()
{
    TfwDataSheetNode *nif = Node(QStringLiteral("NIF"));
    nif->OnSetText = [this](TfwDataSheetNode *node, const QString &text) {
        if (text.trimmed().isEmpty()) {
            node->SetValue(QString());
            return;
        }
        if (ValidateTaxIdOfType(1, QString(), text)
            || ConfirmYes(QStringLiteral("Este NIF podria ser incorrecto ¿Confirma el NIF?")))
            node->SetValue(NormalizeTaxId(text));
    };

    Node(QStringLiteral("ContableNivelesPC"))->OnValidate = [this](TfwDataSheetNode *, QVariant &value) {
        if (m_loading)
            return;
        const int levels = value.toInt();
        if (levels < 5 || levels > 6)
            throw EStop(QStringLiteral("Valor no permito"));
    };
    Node(QStringLiteral("ContableSubcuentasLong"))->OnValidate = [this](TfwDataSheetNode *, QVariant &value) {
        if (m_loading)
            return;
        const int length = value.toInt();
        if (length < 8 || length > 12)
            throw EStop(QStringLiteral("Valor no permito"));
        if (length < m_initialLength)
            throw EStop(QStringLiteral("No es posible disminuir la longitud de las subcuentas"));
    };

    // A declaration value already set is changed only on confirmation; the
    // guard keeps the question from being asked again while it is open.
    auto confirmChange = [this](const QString &question) {
        return [this, question](TfwDataSheetNode *node, QVariant &value) {
            if (m_loading || m_askingDeclaration)
                return;
            const QVariant old = gn901bKeep(node);
            const bool set = node->ValueType() == ntDate ? old.toDate().isValid() : old.toInt() != 0;
            if (!set)
                return;
            m_askingDeclaration = true;
            const bool yes = ConfirmYes(question);
            m_askingDeclaration = false;
            if (!yes)
                value = old;
        };
    };
    Node(QStringLiteral("LiquidacionIVAContador"))->OnValidate
        = confirmChange(QStringLiteral("¿Confirma que desea Cambiar el \"Contador de Declaraciones\"?"));
    Node(QStringLiteral("LiquidacionIVAHastaFecha"))->OnValidate
        = confirmChange(QStringLiteral("¿Confirma que desea Cambiar el valor de \"Declarado hasta Fecha\"?"));

    auto confirmSwitchOff = [this](const QString &question) {
        return [this, question](TfwDataSheetNode *, QVariant &value) {
            if (m_loading || value.toBool())
                return;
            if (!ConfirmYes(question, QString(), 2))
                value = true;
        };
    };
    Node(QStringLiteral("AvisaLimiteCredito"))->OnValidate = confirmSwitchOff(
        QStringLiteral("Si desactiva esta opción, la aplicación TALVO SQL no le avisara de los excesos del límite de "
                       "crédito durante la entrada de los Pedidos y Albaranes ¿Confirma la desactivación de los "
                       "avisos?"));
    Node(QStringLiteral("OrdenCronologicoFacturasVentas"))->OnValidate = confirmSwitchOff(
        QStringLiteral("Si desactiva esta opción, la aplicación TALVO SQL no le avisara al facturar si la fecha de la "
                       "factura no respeta el orden cronologico.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("ATENCION: El no respetar el orden cronologico puede conllevar sanciones fiscales")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Confirma la desactivación de los avisos?"));

    Node(QStringLiteral("ContableAnaliticaGrupos"))->OnButtonClick
        = [this](TfwDataSheetNode *) { ChooseAnalyticGroups(); };
    TfwDataSheetNode *colour = Node(QStringLiteral("ColorEscritorio"));
    colour->ButtonStyle = 1;
    colour->OnButtonClick = [this](TfwDataSheetNode *) { ChooseDesktopColour(); };
    Node(QStringLiteral("CertificadoDigital"))->OnButtonClick = [this](TfwDataSheetNode *) { ChooseCertificateFile(); };
    TfwDataSheetNode *password = Node(QStringLiteral("CertificadoContrasenya"));
    // Only the password entry changes it: typed text is dropped.
    password->OnSetText = [](TfwDataSheetNode *, const QString &) {};
    password->OnButtonClick = [this](TfwDataSheetNode *) { EnterCertificatePassword(); };
}

void TGN901B::LoadSheet()
{
    m_sheet->BeginUpdate();
    m_loading = true;
    try {
        Node(QStringLiteral("ID"))->SetValue(m_empresa->ID->AsInteger());
        Node(QStringLiteral("Nombre"))->SetValue(m_empresa->Nombre->AsString());
        Node(QStringLiteral("NIF"))->SetValue(m_empresa->NIF->AsString());
        Node(QStringLiteral("PeriodoProtegido"))->SetValue(gn901bRowDate(m_empresa->PeriodoProtegido));
        m_parameters.SetText(m_empresa->Parametros->AsString());
        for (const TGN901BNode &spec : gn901bNodes(Switches)) {
            if (gn901bIsColumn(spec.key))
                continue;
            TfwDataSheetNode *node = Node(spec.key);
            const QString value = m_parameters.Value(spec.key);
            switch (spec.value) {
            case TGN901BValue::Text:
                node->SetValue(value);
                break;
            case TGN901BValue::TextOrDefault:
                node->SetValue(ParameterTextOr(value, spec.defaultValue.toString()));
                break;
            case TGN901BValue::List:
                node->SetValue(ParameterInteger(value, spec.defaultValue.toInt(), 0, int(spec.items.size()) - 1));
                break;
            case TGN901BValue::Integer:
                node->SetValue(ParameterInteger(value, spec.defaultValue.toInt()));
                break;
            case TGN901BValue::Decimal:
                node->SetValue(ParameterDecimal(value));
                break;
            case TGN901BValue::Amount:
                node->SetValue(QVariant::fromValue(ParameterAmount(value)));
                break;
            case TGN901BValue::Percentage:
                node->SetValue(
                    QVariant::fromValue(ParameterPercentage(value, Currency::fromInt(spec.defaultValue.toInt()))));
                break;
            case TGN901BValue::Boolean:
                node->SetValue(ParameterBoolean(value, spec.defaultValue.toBool()));
                break;
            case TGN901BValue::Date:
                node->SetValue(ParameterDate(value));
                break;
            case TGN901BValue::Separator: {
                const QChar first = value.isEmpty() ? QChar() : value.at(0);
                node->SetValue(first.isNull() || first.isSpace() ? QStringLiteral(":") : QString(first));
                break;
            }
            case TGN901BValue::Password:
                m_scrambledPassword = value;
                node->SetValue(value.isEmpty() ? QString() : gn901bMaskedPassword);
                break;
            }
        }
    } catch (...) {
        m_loading = false;
        m_sheet->EndUpdate();
        throw;
    }
    m_loading = false;
    m_sheet->EndUpdate();
}

void TGN901B::RememberInitialValues()
{
    m_initialLevels = Node(QStringLiteral("ContableNivelesPC"))->AsInteger();
    m_initialLength = Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger();
    m_initialAnalytics = Node(QStringLiteral("ContableAnaliticaActivada"))->GetValue().toBool();
}

static std::function<int(TGN901B &)> &gn901bDefaultRunner()
{
    static std::function<int(TGN901B &)> runner;
    return runner;
}

std::function<int(TGN901B &)> TGN901B::SetDefaultModalRunner(std::function<int(TGN901B &)> runner)
{
    std::function<int(TGN901B &)> previous = std::move(gn901bDefaultRunner());
    gn901bDefaultRunner() = std::move(runner);
    return previous;
}

int TGN901B::RunModal()
{
    TfwApplicationRegistry registry(InstallationKey() + QStringLiteral("\\Modules\\TGN901B"));
    if (!registry.RestorePosition(this))
        move(screen() ? screen()->availableGeometry().center() - rect().center() : pos());
    const std::function<int(TGN901B &)> &runner = ModalRunner ? ModalRunner : gn901bDefaultRunner();
    const int result = runner ? runner(*this) : exec();
    TfwApplicationRegistry(InstallationKey() + QStringLiteral("\\Modules\\TGN901B")).SavePosition(this);
    return result;
}

bool TGN901B::EditCompany()
{
    m_creating = false;
    m_firstCompany = false;
    m_empresa->SelectByPKOrRaise(Company);
    setWindowTitle(QString::number(Company) + QStringLiteral(" - ") + m_empresa->Nombre->AsString());
    BuildSheet();
    LoadSheet();
    RememberInitialValues();
    return RunModal() == QDialog::Accepted;
}

bool TGN901B::CreateCompany(bool firstCompany)
{
    m_creating = true;
    m_firstCompany = firstCompany;
    m_empresa->SelectByPK(Session().Values().CurrentCompany);
    m_empresa->Append();
    m_empresa->Parametros->setValue(DefaultCompanyParameters());
    if (firstCompany) {
        m_empresa->ID->setValue(FirstCompanyNumber);
        m_empresa->Nombre->setValue(FirstCompanyName());
    } else {
        m_empresa->ID->setValue(ProposedCompanyNumber(Connection()));
    }
    setWindowTitle(QStringLiteral("Crear Empresa"));
    BuildSheet();
    LoadSheet();
    RememberInitialValues();
    return RunModal() == QDialog::Accepted;
}

void TGN901B::done(int result)
{
    try {
        if (!FormCloseQuery(result))
            return;
    } catch (...) {
        HandleApplicationException();
        return;
    }
    QDialog::done(result);
}

bool TGN901B::FormCloseQuery(int result)
{
    if (result != QDialog::Accepted) {
        if (m_creating && m_firstCompany)
            throw EStop(QStringLiteral("Debe crear al menos una Empresa"));
        return true;
    }
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    bool activateAnalytics = false;
    if (!m_creating) {
        const bool analytics = Node(QStringLiteral("ContableAnaliticaActivada"))->GetValue().toBool();
        if (analytics != m_initialAnalytics) {
            if (analytics) {
                if (!ConfirmYes(QStringLiteral("¿Confirma la Activación de la Contabilidad Analítica?"), QString(), 2))
                    return false;
                activateAnalytics = true;
            } else if (!ConfirmYes(
                           QStringLiteral("¿Confirma la Desactivación de la Contabilidad Analítica?"), QString(), 2)) {
                return false;
            }
            m_structureChanged = true;
        }
        if (Node(QStringLiteral("ContableNivelesPC"))->AsInteger() != m_initialLevels) {
            if (!ConfirmYes(QStringLiteral("¿Confirma el cambio de Niveles del Plan Contable?"), QString(), 2))
                return false;
            m_structureChanged = true;
        }
        const int length = Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger();
        if (length != m_initialLength) {
            if (!ConfirmYes(QStringLiteral("¿Confirma el cambio de la longitud de las subcuentas?"), QString(), 2))
                return false;
            TfwHourglass hourglass;
            if (areas.lengthenSubaccounts && !areas.lengthenSubaccounts(Connection(), Company, m_initialLength, length))
                return false;
            // The new length is in place: later failures do not undo it.
            m_initialLength = length;
            if (areas.regenerateHigherAccounts)
                areas.regenerateHigherAccounts(Connection(), Session().Values().CurrentCompany);
            if (areas.regenerateLedgerBalanceViews)
                areas.regenerateLedgerBalanceViews(Connection());
            if (areas.regenerateBankBalanceView)
                areas.regenerateBankBalanceView(Connection());
        }
    }
    {
        TfwHourglass hourglass;
        SaveCompany();
    }
    if (OnReloadCompany)
        OnReloadCompany();
    if (activateAnalytics && areas.activateAnalytics) {
        TfwHourglass hourglass;
        areas.activateAnalytics(Connection(), Node(QStringLiteral("ContableAnaliticaGrupos"))->GetValue().toString());
    }
    return true;
}

void TGN901B::WriteParameters(TCompanyParameterList &list) const
{
    for (const TGN901BNode &spec : gn901bNodes(Switches)) {
        if (gn901bIsColumn(spec.key))
            continue;
        const TfwDataSheetNode *node = Node(spec.key);
        const QVariant value = node->GetValue();
        QString text;
        switch (spec.value) {
        case TGN901BValue::Text:
        case TGN901BValue::TextOrDefault:
        case TGN901BValue::Separator:
            text = value.toString();
            break;
        case TGN901BValue::List:
        case TGN901BValue::Integer:
            text = QString::number(node->AsInteger());
            break;
        case TGN901BValue::Decimal:
            text = DecimalParameterText(value.toDouble());
            break;
        case TGN901BValue::Amount:
        case TGN901BValue::Percentage:
            text = AmountParameterText(value.value<Currency>());
            break;
        case TGN901BValue::Boolean:
            text = BooleanParameterText(value.toBool());
            break;
        case TGN901BValue::Date:
            text = DateParameterText(value.toDate());
            break;
        case TGN901BValue::Password:
            text = m_scrambledPassword;
            break;
        }
        list.SetValue(spec.key, text);
    }
}

void TGN901B::SaveCompany()
{
    int code = Company;
    if (m_creating) {
        code = Node(QStringLiteral("ID"))->AsInteger();
        if (code < 1)
            throw EStop(QStringLiteral("Código Empresa Incorrecto"));
    }
    const QString name = Node(QStringLiteral("Nombre"))->GetValue().toString();
    if (name.trimmed().isEmpty())
        throw EStop(QStringLiteral("Nombre Empresa Incorrecto"));

    const QString nif = Node(QStringLiteral("NIF"))->GetValue().toString();
    const QDate lock = Node(QStringLiteral("PeriodoProtegido"))->GetValue().toDate();
    TCompanyParameterList list = m_parameters;
    WriteParameters(list);

    if (m_creating) {
        // The row and the areas' data in one transaction; on failure nothing
        // is kept and the window stays as it was, ready for another try.
        talvo::CreateCompany(Connection(),
            {.code = code, .name = name, .nif = nif, .protectedPeriod = lock, .parameters = list.Text()},
            QDate::currentDate().year());
        m_parameters = list;
        Company = code;
        m_empresa->Cancel();
        m_empresa->SelectByPK(code);
        CreateCompanyData(code);
        return;
    }
    if (m_empresa->State() == dataset::DataSetState::Browse)
        m_empresa->Edit();
    m_empresa->Nombre->setValue(name);
    m_empresa->NIF->setValue(nif);
    if (lock.isValid())
        m_empresa->PeriodoProtegido->setValue(lock.startOfDay());
    else
        m_empresa->PeriodoProtegido->Clear();
    m_empresa->Parametros->setValue(list.Text());
    m_empresa->Post();
    m_parameters = list;
    ShowWarning(QStringLiteral("ATENCIÓN: Para que los cambios sean aplicados a los otros usuarios que estan "
                               "conectados, debera pedirles que salgan y vuelvan a entrar a la aplicación"));
}

void TGN901B::CreateCompanyData(int company)
{
    // The question only makes sense once an importer of the model chart is there.
    if (!CompanyWindowSlots().importModelChart || !ConfirmYes(QStringLiteral("¿Desea Copiar el Plan Contable Modelo?")))
        return;
    TfwHourglass hourglass;
    try {
        ImportCompanyModelChart(Connection(), company, Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger());
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        hourglass.restore();
        ShowWarning(QStringLiteral("No ha sido posible cargar el Plan Contable modelo") + QStringLiteral("\r\n\r\n")
            + QString::fromUtf8(e.what()));
    }
}

void TGN901B::EnterCertificatePassword()
{
    std::optional<QString> typed;
    if (CertificatePasswordPrompt) {
        typed = CertificatePasswordPrompt();
    } else {
        TfrmPassword dialog(this);
        dialog.setWindowTitle(QStringLiteral("Introducir contraseña certificado digital"));
        QString password;
        if (dialog.EnterPassword(password))
            typed = password;
    }
    if (!typed)
        return;
    QString password = *typed;
    typed.reset();
    TfwDataSheetNode *node = Node(QStringLiteral("CertificadoContrasenya"));
    node->SetValue(QString());
    m_scrambledPassword.clear();
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    if (areas.testCertificate) {
        try {
            TfwHourglass hourglass;
            areas.testCertificate(Node(QStringLiteral("CertificadoDigital"))->GetValue().toString(), password);
        } catch (...) {
            password.fill(QChar(u' '));
            password.clear();
            HandleApplicationException();
            return;
        }
        ShowInformation(QStringLiteral("Test de lectura del \"Certificado Digital\" pasado correctamente"));
    }
    m_scrambledPassword = ScrambleText(password, CertificatePasswordKey());
    password.fill(QChar(u' '));
    password.clear();
    node->SetValue(gn901bMaskedPassword);
}

void TGN901B::ChooseCertificateFile()
{
    TfwDataSheetNode *node = Node(QStringLiteral("CertificadoDigital"));
    QString fileName = node->GetValue().toString();
    if (!SelectFileToOpen(fileName, QString(),
            QStringLiteral("X.509 certificates (*.cer, *.csr, *.crt, *.pem, *.pfx, *.spc, *.p7b, *.p12)|*.cer;*.csr;"
                           "*.crt;*.pem;*.pfx;*.spc;*.p7b;*.p12|All Files (*.*)|*.*")))
        return;
    node->SetValue(fileName);
    EnterCertificatePassword();
}

void TGN901B::ChooseAnalyticGroups()
{
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    if (!areas.chooseAnalyticGroups)
        return;
    TfwDataSheetNode *node = Node(QStringLiteral("ContableAnaliticaGrupos"));
    if (const std::optional<QString> groups = areas.chooseAnalyticGroups(node->GetValue().toString()))
        node->SetValue(*groups);
}

void TGN901B::ChooseDesktopColour()
{
    TfwDataSheetNode *node = Node(QStringLiteral("ColorEscritorio"));
    const int value = node->AsInteger();
    // Stored as $BBGGRR.
    const QColor initial(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, this);
    if (!chosen.isValid())
        return;
    node->SetValue(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

} // namespace talvo
