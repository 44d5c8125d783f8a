#include "taxlib/sii/SIISchema.h"

namespace talvo::sii {

namespace {

const QString Folder = QStringLiteral(
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/fact/ws/");

const char *const versionValues[] = {"1.1"};
const char *const tipoComunicacionValues[] = {"A0", "A1", "A4", "A5", "A6"};
const char *const tipoFacturaValues[] = {"F1", "F2", "R1", "R2", "R3", "R4", "R5", "F3", "F4", "F5", "F6", "LC", "AJ"};
const char *const claveRegimenValues[]
    = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17"};
const char *const causaExencionValues[] = {"E1", "E2", "E3", "E4", "E5", "E6"};
const char *const tipoNoExentaValues[] = {"S1", "S2", "S3"};
const char *const tipoRectificativaValues[] = {"S", "I", " "};
const char *const idTypeValues[] = {"02", "03", "04", "05", "06", "07"};
const char *const periodoValues[]
    = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "0A", "1T", "2T", "3T", "4T"};
const char *const countryValues[] = {
    "AF",
    "AL",
    "DE",
    "AD",
    "AO",
    "AI",
    "AQ",
    "AG",
    "SA",
    "DZ",
    "AR",
    "AM",
    "AW",
    "AU",
    "AT",
    "AZ",
    "BS",
    "BH",
    "BD",
    "BB",
    "BE",
    "BZ",
    "BJ",
    "BM",
    "BY",
    "BO",
    "BA",
    "BW",
    "BV",
    "BR",
    "BN",
    "BG",
    "BF",
    "BI",
    "BT",
    "CV",
    "KY",
    "KH",
    "CM",
    "CA",
    "CF",
    "CC",
    "CO",
    "KM",
    "CG",
    "CD",
    "CK",
    "KP",
    "KR",
    "CI",
    "CR",
    "HR",
    "CU",
    "TD",
    "CZ",
    "CL",
    "CN",
    "CY",
    "CW",
    "DK",
    "DM",
    "DO",
    "EC",
    "EG",
    "AE",
    "ER",
    "SK",
    "SI",
    "ES",
    "US",
    "EE",
    "ET",
    "FO",
    "PH",
    "FI",
    "FJ",
    "FR",
    "GA",
    "GM",
    "GE",
    "GS",
    "GH",
    "GI",
    "GD",
    "GR",
    "GL",
    "GU",
    "GT",
    "GG",
    "GN",
    "GQ",
    "GW",
    "GY",
    "HT",
    "HM",
    "HN",
    "HK",
    "HU",
    "IN",
    "ID",
    "IR",
    "IQ",
    "IE",
    "IM",
    "IS",
    "IL",
    "IT",
    "JM",
    "JP",
    "JE",
    "JO",
    "KZ",
    "KE",
    "KG",
    "KI",
    "KW",
    "LA",
    "LS",
    "LV",
    "LB",
    "LR",
    "LY",
    "LI",
    "LT",
    "LU",
    "XG",
    "MO",
    "MK",
    "MG",
    "MY",
    "MW",
    "MV",
    "ML",
    "MT",
    "FK",
    "MP",
    "MA",
    "MH",
    "MU",
    "MR",
    "YT",
    "UM",
    "MX",
    "FM",
    "MD",
    "MC",
    "MN",
    "ME",
    "MS",
    "MZ",
    "MM",
    "NA",
    "NR",
    "CX",
    "NP",
    "NI",
    "NE",
    "NG",
    "NU",
    "NF",
    "NO",
    "NC",
    "NZ",
    "IO",
    "OM",
    "NL",
    "BQ",
    "PK",
    "PW",
    "PA",
    "PG",
    "PY",
    "PE",
    "PN",
    "PF",
    "PL",
    "PT",
    "PR",
    "QA",
    "GB",
    "RW",
    "RO",
    "RU",
    "SB",
    "SV",
    "WS",
    "AS",
    "KN",
    "SM",
    "SX",
    "PM",
    "VC",
    "SH",
    "LC",
    "ST",
    "SN",
    "RS",
    "SC",
    "SL",
    "SG",
    "SY",
    "SO",
    "LK",
    "SZ",
    "ZA",
    "SD",
    "SS",
    "SE",
    "CH",
    "SR",
    "TH",
    "TW",
    "TZ",
    "TJ",
    "PS",
    "TF",
    "TL",
    "TG",
    "TK",
    "TO",
    "TT",
    "TN",
    "TC",
    "TM",
    "TR",
    "TV",
    "UA",
    "UG",
    "UY",
    "UZ",
    "VU",
    "VA",
    "VE",
    "VN",
    "VG",
    "VI",
    "WF",
    "YE",
    "DJ",
    "ZM",
    "ZW",
    "QU",
    "XB",
    "XU",
    "XN",
};
const char *const estadoEnvioValues[] = {"Correcto", "ParcialmenteCorrecto", "Incorrecto"};
const char *const estadoRegistroValues[] = {"Correcto", "AceptadoConErrores", "Incorrecto"};
const char *const estadoRegistroSIIValues[] = {"Correcta", "AceptadaConErrores", "Anulada"};
const char *const estadoCuadreValues[] = {"1", "2", "3", "4", "5"};
const char *const indicadorPaginacionValues[] = {"S", "N"};
const char *const resultadoConsultaValues[] = {"ConDatos", "SinDatos"};
const char *const medioPagoValues[] = {"01", "02", "03", "04", "05"};

static_assert(std::size(countryValues) == 245);

} // namespace

const QString NsInformacion = Folder + QStringLiteral("SuministroInformacion.xsd");
const QString NsLR = Folder + QStringLiteral("SuministroLR.xsd");
const QString NsConsulta = Folder + QStringLiteral("ConsultaLR.xsd");
const QString NsRespuesta = Folder + QStringLiteral("RespuestaSuministro.xsd");
const QString NsRespuestaConsulta = Folder + QStringLiteral("RespuestaConsultaLR.xsd");

// clang-format off
template<> std::span<const char *const> SchemaValues<VersionSiiType>() { return versionValues; }
template<> std::span<const char *const> SchemaValues<ClaveTipoComunicacionType>() { return tipoComunicacionValues; }
template<> std::span<const char *const> SchemaValues<ClaveTipoFacturaType>() { return tipoFacturaValues; }
template<> std::span<const char *const> SchemaValues<IdOperacionesTrascendenciaTributariaType>() { return claveRegimenValues; }
template<> std::span<const char *const> SchemaValues<CausaExencionType>() { return causaExencionValues; }
template<> std::span<const char *const> SchemaValues<TipoOperacionSujetaNoExentaType>() { return tipoNoExentaValues; }
template<> std::span<const char *const> SchemaValues<ClaveTipoRectificativaType>() { return tipoRectificativaValues; }
template<> std::span<const char *const> SchemaValues<PersonaFisicaJuridicaIDTypeType>() { return idTypeValues; }
template<> std::span<const char *const> SchemaValues<TipoPeriodoType>() { return periodoValues; }
template<> std::span<const char *const> SchemaValues<CountryType2>() { return countryValues; }
template<> std::span<const char *const> SchemaValues<EstadoEnvioType>() { return estadoEnvioValues; }
template<> std::span<const char *const> SchemaValues<EstadoRegistroType>() { return estadoRegistroValues; }
template<> std::span<const char *const> SchemaValues<EstadoRegistroSIIType>() { return estadoRegistroSIIValues; }
template<> std::span<const char *const> SchemaValues<EstadoCuadreType>() { return estadoCuadreValues; }
template<> std::span<const char *const> SchemaValues<IndicadorPaginacionType>() { return indicadorPaginacionValues; }
template<> std::span<const char *const> SchemaValues<ResultadoConsultaType>() { return resultadoConsultaValues; }
template<> std::span<const char *const> SchemaValues<MedioPagoType>() { return medioPagoValues; }
// clang-format on

QString IdentifierOf(const QString &schemaValue)
{
    if (schemaValue == QLatin1String(" "))
        return QStringLiteral("_");
    if (!schemaValue.isEmpty() && schemaValue[0].isDigit()) {
        QString id = QStringLiteral("_") + schemaValue;
        return id.replace(u'.', u'_');
    }
    // Country codes that are reserved words of the original binding's language.
    static const char *const reserved[] = {"DO", "IN", "IS", "AS", "TO"};
    for (const char *word : reserved)
        if (schemaValue == QLatin1String(word))
            return schemaValue + u'_';
    return schemaValue;
}

} // namespace talvo::sii
