/*
 * Turns one party's values into the lines of a label and keeps the label's text in a one-row
 * memory table. The two halves meet only in the caller, which joins the lines, so the text can be
 * edited in between.
 */
#include "masterdata/PartyQuickLabel.h"

#include "platform/dataset/core/MemTable.h"

namespace talvo {

namespace {

const QString kLabelText = QStringLiteral("TextoEtiqueta");

bool labelBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

QStringList PartyQuickLabelLines(const TPartyLabelValues &v)
{
    QStringList lines {v.nombre};
    // Both names are trimmed and compared without case: "ACME " as fiscal name of "Acme" adds no
    // line.
    if (!labelBlank(v.nombreFiscal) && v.nombreFiscal.trimmed().compare(v.nombre.trimmed(), Qt::CaseInsensitive) != 0)
        lines << v.nombreFiscal;
    for (const QString *line : {&v.direccion1, &v.direccion2})
        if (!labelBlank(*line))
            lines << *line;
    // For "28001", "Madrid" and "Madrid" as province the line reads "28001 Madrid (Madrid)".
    QString town = v.cPostal.trimmed() + u' ' + v.poblacion;
    if (!labelBlank(v.estado))
        town += QStringLiteral(" (") + v.estado + u')';
    lines << town;
    if (!labelBlank(v.pais))
        lines << (v.paisDescripcion.isEmpty() ? v.pais : v.paisDescripcion);
    // The null QString adds the empty line before the phone, and only when there is a phone.
    if (!labelBlank(v.telefono))
        lines << QString() << QStringLiteral("Tel.: ") + v.telefono;
    if (!labelBlank(v.responsable))
        lines << QString() << QStringLiteral("A.A.: ") + v.responsable;
    return lines;
}

dataset::MemTable *CreateLabelTextTable(QObject *owner)
{
    auto *table = new dataset::MemTable(owner);
    table->setObjectName(QStringLiteral("Calculados"));
    table->addFieldDef(kLabelText, dataset::FieldType::String, 4000);
    return table;
}

void SetLabelTextRow(dataset::MemTable &table, const QString &text)
{
    // Reopening empties the table, so the row appended below is its only one.
    table.Close();
    table.Open();
    table.FieldByName(kLabelText)->setDisplayLabel(QStringLiteral("Texto Etiqueta"));
    table.Append();
    table.FieldByName(kLabelText)->setValue(text);
    table.Post();
}

} // namespace talvo
