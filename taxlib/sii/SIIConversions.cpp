#include "taxlib/sii/SIIConversions.h"

#include <QRegularExpression>

#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"

namespace talvo::sii {

namespace {

// The first member whose schema value is one of `accepted` and equals the
// text in upper case.
template<class E> std::optional<E> Accepted(const QString &upper, std::initializer_list<const char *> accepted)
{
    for (const char *code : accepted)
        if (upper == QLatin1String(code))
            return FromSchemaValue<E>(upper);
    return std::nullopt;
}

// Point decimals, two to four of them, no grouping, whatever the user's settings.
QString SchemaDecimal(const Currency &value)
{
    static const FormatSettings settings = [] {
        FormatSettings f = FormatSettings::spanish();
        f.decimalSeparator = u'.';
        f.thousandSeparator = u',';
        return f;
    }();
    return FormatCurr(QStringLiteral("0.00##;;0"), value, settings).trimmed();
}

[[noreturn]] void Refuse(const char *element, const QString &value, const QString &id)
{
    throw MessageError(QStringLiteral("Valor no admitido por el SII en ") + QLatin1String(element)
        + QStringLiteral(": ") + value + id);
}

} // namespace

ClaveTipoFacturaType ToSIITipoFactura(const QString &text, const QString &id, bool recibidas)
{
    const QString upper = text.toUpper();
    const auto value = recibidas
        ? Accepted<ClaveTipoFacturaType>(upper, {"F1", "F2", "F3", "F4", "F5", "F6", "R1", "R2", "R3", "R4", "R5"})
        : Accepted<ClaveTipoFacturaType>(upper, {"F1", "F2", "R1", "R2", "R3", "R4", "R5", "F3", "F4"});
    if (!value)
        throw MessageError(QStringLiteral("Error Conversion en TSII_TipoFactura: ") + upper + id);
    return *value;
}

IdOperacionesTrascendenciaTributariaType ToSIIClaveRegimen(const QString &text, const QString &id, bool recibidas)
{
    using E = IdOperacionesTrascendenciaTributariaType;
    const QString upper = text.toUpper();
    const auto value = recibidas
        ? Accepted<E>(upper, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "12", "13", "14"})
        : Accepted<E>(
            upper, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16"});
    if (!value)
        throw MessageError(QStringLiteral("Error Conversion en ToSIIClaveRegimen: ") + upper + id);
    return *value;
}

CausaExencionType ToSIICausaException(const QString &text, const QString &id)
{
    const QString upper = text.toUpper();
    const auto value = Accepted<CausaExencionType>(upper, {"E1", "E2", "E3", "E4", "E5", "E6"});
    if (!value)
        throw MessageError(QStringLiteral("Error Conversion en ToSIICausaException: ") + upper + id);
    return *value;
}

TipoOperacionSujetaNoExentaType ToSIITipoOperacionSujetaNoExenta(const QString &text, const QString &id)
{
    const QString upper = text.toUpper();
    const auto value = Accepted<TipoOperacionSujetaNoExentaType>(upper, {"S1", "S2", "S3"});
    if (!value)
        throw MessageError(QStringLiteral("Error Conversion en ToSIITipoOperacionSujetaNoExenta: ") + upper + id);
    return *value;
}

ClaveTipoRectificativaType ToSIIClaveTipoRectificativa(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("S"))
        return ClaveTipoRectificativaType::S;
    if (upper == QLatin1String("I"))
        return ClaveTipoRectificativaType::I;
    if (upper.isEmpty())
        return ClaveTipoRectificativaType::_;
    throw MessageError(QStringLiteral("Clave Tipo Rectificativa desconocido : ") + text);
}

CountryType2 ToSIIPais(const QString &text)
{
    const QString upper = text.toUpper();
    // Only a whole code: a prefix would pick the first country that starts with it.
    if (upper.size() == 2)
        if (const auto value = FromSchemaValue<CountryType2>(upper))
            return *value;
    throw MessageError(QStringLiteral("País Desconocido: ") + upper);
}

PersonaFisicaJuridicaIDTypeType ToSIIIDType(const QString &text)
{
    if (const auto value = FromSchemaValue<PersonaFisicaJuridicaIDTypeType>(text))
        return *value;
    throw MessageError(QStringLiteral("Tipo de Identificacion Incorrecto"));
}

QString FromSIIPais(CountryType2 pais)
{
    return Identifier(pais);
}

int FromSIIEstadoCuadre(std::optional<EstadoCuadreType> estado)
{
    return estado ? static_cast<int>(*estado) + 1 : 0;
}

QString SIIImporte(const Currency &value, const char *element, const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\+|-)?\\d{1,12}(\\.\\d{0,2})?$"));
    const QString text = SchemaDecimal(value);
    if (!pattern.match(text).hasMatch())
        Refuse(element, text, id);
    return text;
}

QString SIITipo(const Currency &value, const char *element, const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}(\\.\\d{0,2})?$"));
    const QString text = SchemaDecimal(value);
    if (!pattern.match(text).hasMatch())
        Refuse(element, text, id);
    return text;
}

void RefuseEmpty(const char *element, const QString &id)
{
    Refuse(element, QStringLiteral("vacío"), id);
}

} // namespace talvo::sii
