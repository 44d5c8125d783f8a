/*
 * Splits the names of point-of-sale export files into parts, and builds and fills the in-memory
 * list of documents a reception has made. The split parts tell a reception which shop a file
 * belongs to and what kind of data it holds. Rows of the list are added one at a time, and a row's
 * kind and number are later turned into the window and key that open the document.
 */
#include "interchange/PosExportFiles.h"

#include <QStringList>
#include <QVariantList>

#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"

namespace talvo::interchange {

bool SplitPosExportFileName(const QString &fileName, TPosExportFileName &parts)
{
    parts = TPosExportFileName();
    if (fileName.isEmpty())
        return false;
    // "1_2_3_4_" splits into five pieces with the last one empty; dropping it leaves four, so the
    // name is refused below.
    QStringList pieces = fileName.split(QLatin1Char('_'));
    // A trailing separator leaves no piece after it.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    if (pieces.size() < 5)
        return false;
    for (QString &piece : pieces)
        piece = piece.trimmed();
    parts.First = pieces.at(0);
    parts.Second = pieces.at(1);
    parts.Third = pieces.at(2);
    bool ok = false;
    const int shop = pieces.at(3).toInt(&ok);
    // A shop part that is not a number does not refuse the name: the split still succeeds, with
    // shop 0.
    parts.ShopCode = ok ? shop : 0;
    // Cut at the first dot, not the last: "Ventas.old.txt" gives the kind "Ventas".
    parts.Kind = pieces.at(4).section(QLatin1Char('.'), 0, 0);
    return true;
}

TfwMemoryDataSet *CreatePosResultDataSet(QObject *owner)
{
    auto *resultado = new TfwMemoryDataSet(owner);
    resultado->setObjectName(QStringLiteral("Resultado"));
    resultado->addFieldDef(QStringLiteral("TipoDoc"), dataset::FieldType::String, 12);
    resultado->addFieldDef(QStringLiteral("NumPedido"), dataset::FieldType::String, 50);
    resultado->addFieldDef(QStringLiteral("Fecha"), dataset::FieldType::DateTime);
    resultado->addFieldDef(QStringLiteral("NombreCliente"), dataset::FieldType::String, 50);
    resultado->CreateTable();
    const std::pair<const char *, const char *> labels[]
        = {{"TipoDoc", "Tipo Documento"}, {"NumPedido", "Documento"}, {"Fecha", "Fecha"}, {"NombreCliente", "Nombre"}};
    for (const auto &[field, label] : labels)
        resultado->FieldByName(QLatin1String(field))->setDisplayLabel(QString::fromUtf8(label));
    return resultado;
}

void AppendPosResult(TfwMemoryDataSet &resultado, const TPosGeneratedDocument &document)
{
    resultado.Append();
    resultado.FieldByName(QStringLiteral("TipoDoc"))->setAsString(document.TipoDoc);
    resultado.FieldByName(QStringLiteral("NumPedido"))->setAsString(document.NumPedido);
    resultado.FieldByName(QStringLiteral("Fecha"))->setAsDateTime(document.Fecha);
    resultado.FieldByName(QStringLiteral("NombreCliente"))->setAsString(document.NombreCliente);
    resultado.Post();
}

TEDIDocumentCard PosGeneratedDocumentCard(const QString &tipoDoc, const QString &numero)
{
    // A quote's key is a pair, a bill's is the number alone. Other kinds fall through to the EDI
    // cards, which give an empty card for a kind they do not know.
    if (tipoDoc == QLatin1String("Presupuesto"))
        return {QStringLiteral("TkvVE102"), QVariantList {1, numero}};
    if (tipoDoc == QLatin1String("Cobro"))
        return {QStringLiteral("TkvCA601"), numero};
    return EDIGeneratedDocumentCard(tipoDoc, numero);
}

} // namespace talvo::interchange
