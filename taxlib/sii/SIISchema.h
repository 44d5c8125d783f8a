#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <span>

// The simple types of the agency's SII schema set (version 1.1) that the
// services use: the namespaces of its schema files and its enumerations.
// An enumeration keeps the schema's members in the schema's order (the
// ordinals are what the exchange files store); a member's identifier only
// names it here, the wire carries the schema's value.

namespace talvo::sii {

// Namespaces of the five schema files: each element goes out in the
// namespace of the file that declares it.
extern const QString NsInformacion; // SuministroInformacion.xsd
extern const QString NsLR; // SuministroLR.xsd
extern const QString NsConsulta; // ConsultaLR.xsd
extern const QString NsRespuesta; // RespuestaSuministro.xsd
extern const QString NsRespuestaConsulta; // RespuestaConsultaLR.xsd

enum class VersionSiiType : quint8 { _1_1 };
enum class ClaveTipoComunicacionType : quint8 { A0, A1, A4, A5, A6 };
enum class ClaveTipoFacturaType : quint8 { F1, F2, R1, R2, R3, R4, R5, F3, F4, F5, F6, LC, AJ };
enum class IdOperacionesTrascendenciaTributariaType : quint8 {
    _01,
    _02,
    _03,
    _04,
    _05,
    _06,
    _07,
    _08,
    _09,
    _10,
    _11,
    _12,
    _13,
    _14,
    _15,
    _16,
    _17
};
enum class CausaExencionType : quint8 { E1, E2, E3, E4, E5, E6 };
enum class TipoOperacionSujetaNoExentaType : quint8 { S1, S2, S3 };
enum class ClaveTipoRectificativaType : quint8 { S, I, _ };
enum class PersonaFisicaJuridicaIDTypeType : quint8 { _02, _03, _04, _05, _06, _07 };
enum class TipoPeriodoType : quint8 {
    _01,
    _02,
    _03,
    _04,
    _05,
    _06,
    _07,
    _08,
    _09,
    _10,
    _11,
    _12,
    _0A,
    _1T,
    _2T,
    _3T,
    _4T
};
// 245 country codes; AF is ordinal 0. Identifiers as CountryIdentifier gives them.
enum class CountryType2 : quint8 {};
enum class EstadoEnvioType : quint8 { Correcto, ParcialmenteCorrecto, Incorrecto };
enum class EstadoRegistroType : quint8 { Correcto, AceptadoConErrores, Incorrecto };
enum class EstadoRegistroSIIType : quint8 { Correcta, AceptadaConErrores, Anulada };
enum class EstadoCuadreType : quint8 { _1, _2, _3, _4, _5 };
enum class IndicadorPaginacionType : quint8 { S, N };
enum class ResultadoConsultaType : quint8 { ConDatos, SinDatos };
enum class MedioPagoType : quint8 { _01, _02, _03, _04, _05 };

// The schema's values of an enumeration, in order.
template<class E> std::span<const char *const> SchemaValues();

template<class E> QString SchemaValue(E value)
{
    return QString::fromLatin1(SchemaValues<E>()[static_cast<size_t>(value)]);
}

// The member whose schema value is `text` exactly; none when there is none.
template<class E> std::optional<E> FromSchemaValue(QStringView text)
{
    const auto values = SchemaValues<E>();
    for (size_t i = 0; i < values.size(); ++i)
        if (text == QLatin1String(values[i]))
            return static_cast<E>(i);
    return std::nullopt;
}

// The identifier of a member: a value that begins with a digit gets a
// leading underscore (points become underscores: _1_1), a reserved word a
// trailing one (DO_), the one-blank value is _.
QString IdentifierOf(const QString &schemaValue);
template<class E> QString Identifier(E value)
{
    return IdentifierOf(SchemaValue(value));
}

} // namespace talvo::sii
