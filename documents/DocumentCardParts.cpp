/*
 * Builds card and grid layout pieces as plain values, with no widget or data set touched. The
 * small field helpers make single edits, the group functions assemble these under a title, and the
 * column functions describe the lines grid. Callers pass in the field names that differ between
 * documents.
 */
#include "documents/DocumentCardParts.h"

namespace talvo::documents {

TfwCardLayoutItem CardField(const char *name, int chars, const QString &caption)
{
    return {.Field = QString::fromLatin1(name), .Caption = caption, .Chars = chars};
}

// The argument order differs from CardField: the data set comes first. Members not named in the
// initializer keep their defaults.
TfwCardLayoutItem CardFieldOf(const QString &dataSet, const char *name, int chars, const QString &caption)
{
    return {.Field = QString::fromLatin1(name), .DataSet = dataSet, .Caption = caption, .Chars = chars};
}

TfwCardLayoutItem CardFillField(const char *name)
{
    return {.Field = QString::fromLatin1(name), .Fill = true};
}

TfwCardLayoutGroup ShipToCardGroup(const QString &dataSet)
{
    return {QStringLiteral("Dirección de Envío"),
        {{CardFieldOf(dataSet, "EnvCodigo", 6, QStringLiteral("Código"))},
            {CardFieldOf(dataSet, "EnvNombre", 28, QStringLiteral("Nombre"))},
            {CardFieldOf(dataSet, "EnvDirec1", 25, QStringLiteral("Dirección"))},
            {CardFieldOf(dataSet, "EnvPoblacion", 18, QStringLiteral("Población"))},
            {CardFieldOf(dataSet, "EnvCPostal", 7, QStringLiteral("C. Postal"))},
            {CardFieldOf(dataSet, "EnvEstado", 18, QStringLiteral("Provincia"))}}};
}

// Only the total's field varies by caller; the two sums have fixed names in "Variables". No width
// or caption is given, so 0 and an empty text go into the layout.
TfwCardLayoutGroup ControllerTotalsCardGroup(const char *totalField)
{
    const QString variables = QStringLiteral("Variables");
    return {QStringLiteral("Totales"),
        {{CardFieldOf(variables, "SumaImportes")}, {CardFieldOf(variables, "ImporteIVA")},
            {CardFieldOf(variables, totalField)}}};
}

QList<TfwGridColumnLayout> DocumentLineColumns(const char *priceField)
{
    return {
        {.Field = QStringLiteral("Producto"), .Chars = 12},
        {.Field = QStringLiteral("Descripcion"), .Chars = 36},
        {.Field = QStringLiteral("Cantidad"), .Chars = 9},
        {.Field = QString::fromLatin1(priceField), .Chars = 10},
        {.Field = QStringLiteral("DtoLinea1"), .Chars = 6},
        {.Field = QStringLiteral("Importe"), .Chars = 11, .ReadOnly = true},
        {.Field = QStringLiteral("IVA"), .Chars = 5},
    };
}

// Appends in the order given, so call it after the visible columns to keep the keys at the end. An
// empty list adds nothing.
void AddHiddenKeyColumns(QList<TfwGridColumnLayout> &columns, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        columns << TfwGridColumnLayout {.Field = QString::fromLatin1(key), .ReadOnly = true, .Visible = false};
}

} // namespace talvo::documents
