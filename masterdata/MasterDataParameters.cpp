/*
 * Declares the company parameters that master data needs and registers them in one go under the
 * name "masterdata". Each declaration joins a stored key with its place and caption in the
 * parameters window and, in nearly all cases, with the TkvRegistroEmpresa member its value is
 * loaded into. The list is built in order: products first, then the free fields of suppliers and
 * customers, then a few keys placed among those of sales and bills. Entries that name a key in
 * `after` ask for a place behind it, and the whole list is moved out at the end.
 */
#include "masterdata/MasterDataParameters.h"

#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/MenuTree.h"

namespace talvo::masterdata {

namespace {

using K = TCompanyParameterKind;
using R = TkvRegistroEmpresa;
using D = TCompanyParameterDeclaration;

// An attribute without a title is "Variante Atributo n"; the fourth is always "Atributo 4".
template<int N> QString attributeTitle(const QString &text, const TCompanyParameterSource &)
{
    // With N = 4 the stored text is not looked at. For the others, number 2 with no text gives
    // "Variante Atributo 2", while a text such as "Talla" is kept. N is a template argument
    // because a plain function pointer cannot carry the number with it.
    if constexpr (N == 4)
        return QStringLiteral("Atributo 4");
    else
        return text.isEmpty() ? QStringLiteral("Variante Atributo %1").arg(N) : text;
}

using TitleRule = QString (*)(const QString &, const TCompanyParameterSource &);
// Slot 0 is null so that the attribute's number is its index; only 1 to 4 may be used.
constexpr TitleRule attributeTitles[]
    = {nullptr, &attributeTitle<1>, &attributeTitle<2>, &attributeTitle<3>, &attributeTitle<4>};

// The free fields of customers and suppliers share their captions; their
// group follows `after` among the general keys of sales or purchases.
void addFreeFieldTitles(std::vector<D> &list, const QString &group, const QString &prefix, const QString &after,
    const std::array<QString R::*, 7> &members)
{
    // Runs in step with `members`: entry i gives the caption and key ending for member i. With the
    // prefix "Clie" the first key is "ClieLibreClave1Titulo". A new caption needs a new member at
    // the same position in both calls and a larger array size.
    static const char *const captions[][2] = {{"Titulo Clave 1", "LibreClave1Titulo"},
        {"Titulo Clave 2", "LibreClave2Titulo"}, {"Titulo Texto 1", "LibreTexto1Titulo"},
        {"Titulo Texto 2", "LibreTexto2Titulo"}, {"Titulo Fecha", "LibreFecha1Titulo"},
        {"Titulo Numero Entero", "LibreEntero1Titulo"}, {"Titulo Numero Decimal", "LibreNumerico1Titulo"}};
    // The first names the key to follow; the others follow it in their order.
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Only the first entry names a key to follow. Giving the same `after` to the rest would
        // tie all seven to one place instead of leaving them in list order.
        list.push_back({.key = prefix + QLatin1String(captions[i][1]),
            .group = group,
            .caption = QString::fromUtf8(captions[i][0]),
            .after = i == 0 ? after : QString(),
            .field = LoadInto(members[i])});
    }
}

} // namespace

void RegisterMasterDataParameters()
{
    // Group names are paths with ">" between the levels, each built on the one above, so `weight`
    // reads "Almacén / Productos>Código de Barras (EAN)>EAN Peso". A change to `almacen` carries
    // through to all of them.
    const QString almacen = QStringLiteral("Almacén / Productos");
    const QString ean = almacen + QStringLiteral(">Código de Barras (EAN)");
    const QString weight = ean + QStringLiteral(">EAN Peso");
    const QString libres = almacen + QStringLiteral(">Campos Libres");
    // The designated initialisers must keep the order of the declaration's members, or the code
    // does not compile. An entry without `.kind` or `.defaultValue` takes what the declaration
    // type itself sets. NumeroEANFabricante has no `.field`, so its value is not loaded into a
    // member of the company record.
    std::vector<D> p {
        {.key = "CarpetaImagenesProductos",
            .group = almacen,
            .caption = "Carpeta Imagenes",
            .field = LoadInto(&R::CarpetaImagenesProductos)},
        {.key = "TPVCharLectorOptico",
            .group = ean,
            .caption = "Caracter Inicial para Lectura Código Barras",
            .field = LoadInto(&R::TPVCharLectorOptico)},
        {.key = "NumeroEANFabricante",
            .kind = K::Integer,
            .defaultValue = 0,
            .group = ean,
            .caption = "Cód. Fabricante (2000000 para Productos Internos)"},
        {.key = "EANPesoDigitosPrefijo",
            .group = weight,
            .caption = "Dígitos Prefijo",
            .field = LoadInto(&R::EANPesoDigitosPrefijo)},
        {.key = "EANPesoCodigoLong",
            .kind = K::Integer,
            .defaultValue = 0,
            .group = weight,
            .caption = "Long. Código Producto",
            .field = LoadInto(&R::EANPesoCodigoLong)},
        {.key = "EANPesoPesoLong",
            .kind = K::Integer,
            .defaultValue = 0,
            .group = weight,
            .caption = "Long. Peso",
            .field = LoadInto(&R::EANPesoPesoLong)},
        {.key = "EANPesoPesoPosDecimales",
            .kind = K::Integer,
            .defaultValue = 0,
            .group = weight,
            .caption = "Posición Decimales Peso",
            .field = LoadInto(&R::EANPesoPesoPosDecimales)},
        {.key = "ControlarProductosFitosanitarios",
            .kind = K::Boolean,
            .defaultValue = false,
            .group = almacen,
            .caption = "Controlar Productos Fitosanitarios",
            .field = LoadInto(&R::ControlarProductosFitosanitarios)},
    };
    // Offered alike for the mask of each of the four attributes.
    const QStringList masks {QStringLiteral("999-999-999"), QStringLiteral("000-000-000"), QStringLiteral("!###0,00"),
        QStringLiteral("!9999,99")};
    // Title and mask are added in pairs, so the list runs title 1, mask 1, title 2, mask 2 and so
    // on. The number n serves three ends at once: it completes the key, picks the title rule and
    // is the index in the record's arrays, where element 0 is not filled from here.
    for (int n = 1; n <= 4; ++n) {
        const QString number = QString::number(n);
        p.push_back({.key = QStringLiteral("ProAtributo%1Titulo").arg(n),
            .group = libres,
            .caption = QStringLiteral("Atributo Titulo ") + number,
            .derive = attributeTitles[n],
            .field = LoadInto(&R::ProAtributoTitulo, std::size_t(n))});
        p.push_back({.key = QStringLiteral("ProAtributo%1Mascara").arg(n),
            .group = libres,
            .caption = QStringLiteral("Atributo Mascara ") + number,
            .items = masks,
            .field = LoadInto(&R::ProAtributoMascara, std::size_t(n))});
    }
    // The products' free fields are written out and do not use addFreeFieldTitles, because their
    // set differs: there is one text field, captioned without a number, and no second text. In
    // BaseCalculoTarifas and TratarRAEEComoCoste `startingValue` is a setting separate from
    // `defaultValue`, and in the first the two differ ("1" against 0), so a change to one does not
    // carry over to the other.
    p.insert(p.end(),
        {
            {.key = "ProLibreClave1Titulo",
                .group = libres,
                .caption = "Titulo Clave 1",
                .field = LoadInto(&R::ProLibreClave1Titulo)},
            {.key = "ProLibreClave2Titulo",
                .group = libres,
                .caption = "Titulo Clave 2",
                .field = LoadInto(&R::ProLibreClave2Titulo)},
            {.key = "ProLibreTexto1Titulo",
                .group = libres,
                .caption = "Titulo Texto",
                .field = LoadInto(&R::ProLibreTexto1Titulo)},
            {.key = "ProLibreFecha1Titulo",
                .group = libres,
                .caption = "Titulo Fecha",
                .field = LoadInto(&R::ProLibreFecha1Titulo)},
            {.key = "ProLibreEntero1Titulo",
                .group = libres,
                .caption = "Titulo Numero Entero",
                .field = LoadInto(&R::ProLibreEntero1Titulo)},
            {.key = "ProLibreNumerico1Titulo",
                .group = libres,
                .caption = "Titulo Numero Decimal",
                .field = LoadInto(&R::ProLibreNumerico1Titulo)},
            {.key = "BaseCalculoTarifas",
                .kind = K::List,
                .defaultValue = 0,
                .group = almacen,
                .caption = "Base Calculo Tarifas",
                .items = {QString(), "Coste Estandard", "Coste Neto", "Ultimo Coste"},
                .startingValue = "1",
                .startingLine = 48,
                .field = LoadInto(&R::BaseCalculoTarifas)},
            {.key = "TratarRAEEComoCoste",
                .kind = K::Boolean,
                .defaultValue = true,
                .group = almacen,
                .caption = "Sumar Impto. Especial al Coste Neto",
                .startingValue = "-1",
                .startingLine = 45,
                .field = LoadInto(&R::TratarRAEEComoCoste)},
            {.key = "SepSubCategorias",
                .kind = K::Character,
                .defaultValue = ":",
                .group = almacen,
                .caption = "Char Separador SubCategorias",
                .items = {":", "."},
                .field = LoadInto(&R::SepSubCategorias)},
            // Loaded, not edited in the window.
            {.key = "ProLibreFecha2Titulo", .field = LoadInto(&R::ProLibreFecha2Titulo)},
            {.key = "ProLibreEntero2Titulo", .field = LoadInto(&R::ProLibreEntero2Titulo)},
        });
    // The members must stand in the order of the captions table. They all have the same type, so
    // two swapped ones would still compile, and each title would then be loaded into the other's
    // member.
    addFreeFieldTitles(p, QStringLiteral("Compras>Campos Libres"), QStringLiteral("Prov"),
        QStringLiteral("CopiasPedidosCompras"),
        {&R::ProvLibreClave1Titulo, &R::ProvLibreClave2Titulo, &R::ProvLibreTexto1Titulo, &R::ProvLibreTexto2Titulo,
            &R::ProvLibreFecha1Titulo, &R::ProvLibreEntero1Titulo, &R::ProvLibreNumerico1Titulo});
    // The same seven captions for customers: the first follows CopiasFacturasVentas and the other
    // six come after it.
    addFreeFieldTitles(p, QStringLiteral("Ventas>Campos Libres"), QStringLiteral("Clie"),
        QStringLiteral("CopiasFacturasVentas"),
        {&R::ClieLibreClave1Titulo, &R::ClieLibreClave2Titulo, &R::ClieLibreTexto1Titulo, &R::ClieLibreTexto2Titulo,
            &R::ClieLibreFecha1Titulo, &R::ClieLibreEntero1Titulo, &R::ClieLibreNumerico1Titulo});
    // Read by the products' prices and the bills' due dates: shown among the
    // sales' keys and the bills' keys.
    const QString ventas = QStringLiteral("Ventas");
    const QString margen = ventas + QStringLiteral(">Margen");
    const QString cartera = QStringLiteral("Cartera");
    // The condition is tested against the menu switches it is given: the key shows only while
    // VentasTiendas is off. It governs showing alone; the value has its own default and member.
    p.push_back({.key = "VentasConIVAIncluido",
        .kind = K::Boolean,
        .defaultValue = false,
        .group = ventas,
        .caption = "Documentos con IVA Incluido",
        .shownWith = [](const TMenuSwitches &s) { return !s.VentasTiendas; },
        .after = "PrecioVentaIVAIncluido",
        .field = LoadInto(&R::VentasConIVAIncluido)});
    // The first item is empty, so the list can show no choice. As with BaseCalculoTarifas,
    // `startingValue` ("2") and `defaultValue` (0) differ. The key and the member share the
    // unusual spelling of "MArgen", and the key is plain text, so the compiler does not notice if
    // it is altered.
    p.push_back({.key = "TipoCalculoMArgen",
        .kind = K::List,
        .defaultValue = 0,
        .group = margen,
        .caption = "Tipo Calculo Precio",
        .items = {QString(), "Margen Sobre Coste", "Margen Sobre Venta"},
        .after = "TPVImporteMaxSinNIF",
        .startingValue = "2",
        .startingLine = 9,
        .field = LoadInto(&R::TipoCalculoMArgen)});
    // SEPA_Sufijo below names this key in its `after`, which makes a chain: DiasPago,
    // DiasCirculante, SEPA_Sufijo. Renaming or removing this one means changing the next.
    p.push_back({.key = "DiasCirculante",
        .kind = K::Integer,
        .defaultValue = 58,
        .group = cartera,
        .caption = "Dias Crédito Circulante",
        .after = "DiasPago",
        .field = LoadInto(&R::DiasCirculante)});
    // The default is text and not a number, so that its three zeros are kept.
    p.push_back({.key = "SEPA_Sufijo",
        .kind = K::TextOrDefault,
        .defaultValue = "000",
        .group = cartera,
        .caption = "Sufijo SEPA",
        .after = "DiasCirculante",
        .field = LoadInto(&R::SEPA_Sufijo)});
    // The list is moved away here, so every declaration has to be added before this call.
    RegisterCompanyParameters(QStringLiteral("masterdata"), std::move(p));
}

} // namespace talvo::masterdata
