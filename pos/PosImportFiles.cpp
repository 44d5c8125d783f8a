/*
 * Helpers for receiving outside files: recognising a file by name and content, moving it once
 * handled, pricing and taxing its lines, and listing the documents made. A reception hashes the
 * file, asks TImportedFiles whether that name and hash are known, imports it, records it and then
 * moves it. Contains and Record work on the connection they are given and neither begins nor
 * commits a transaction, which is left to the caller. CreatePosImportResult and
 * FillPosImportResult are tied by column names, so a name changed in one must change in the other.
 */
#include "pos/PosImportFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "interchange/ReceivedFiles.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "sales/SalesDocumentComponents.h"
#include "sales/SalesFillers.h"
#include "sales/SalesLineRules.h"
#include "sales/kvVentasBuscar.h"

namespace talvo::pos {

namespace {

// Opens the connection on first use, so Contains and Record can be called before anything else has
// opened it.
sql::SqlSession &importSession(TfwConnection &connection)
{
    if (!connection.Connected())
        connection.Open();
    return connection.ADOConnection();
}

// One column of a result table. The size is given for text columns and is 0 for dates.
struct ResultColumn {
    const char *name;
    dataset::FieldType type;
    int size;
    const char *label;
};

} // namespace

QString ImportedFileHash(const QStringList &paths)
{
    // One running hash takes in the files in list order, so the same files in another order give a
    // different result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EStop(QStringLiteral("No se puede leer el archivo: ") + QDir::toNativeSeparators(path));
        hash.addData(&file);
    }
    return QString::fromLatin1(hash.result().toHex());
}

TImportedFiles::TImportedFiles(TfwConnection &connection, int company, const QString &process)
    : m_connection(connection)
    , m_company(company)
    , m_process(process)
{
}

bool TImportedFiles::Contains(const QString &name, const QString &hash) const
{
    // Name and hash must both match: a file of the same name with changed content counts as new,
    // and so does the same content under another name.
    QSqlQuery q = importSession(m_connection)
                      .exec(QStringLiteral("SELECT COUNT(*) FROM TPVArchivosImportados WHERE Empresa = :EMPRESA "
                                           "AND Proceso = :PROCESO AND Archivo = :ARCHIVO AND Huella = :HUELLA"),
                          {{QStringLiteral("EMPRESA"), m_company}, {QStringLiteral("PROCESO"), m_process},
                              {QStringLiteral("ARCHIVO"), name}, {QStringLiteral("HUELLA"), hash}});
    return q.next() && q.value(0).toInt() > 0;
}

void TImportedFiles::Record(const QString &name, const QString &hash)
{
    // Does not look for an earlier row, so Contains has to be asked first. The date stored is the
    // moment of the import by the local clock, not the date of the file.
    importSession(m_connection)
        .exec(QStringLiteral("INSERT INTO TPVArchivosImportados (Empresa, Proceso, Archivo, Huella, FechaImportado) "
                             "VALUES (:EMPRESA, :PROCESO, :ARCHIVO, :HUELLA, :FECHA)"),
            {{QStringLiteral("EMPRESA"), m_company}, {QStringLiteral("PROCESO"), m_process},
                {QStringLiteral("ARCHIVO"), name}, {QStringLiteral("HUELLA"), hash},
                {QStringLiteral("FECHA"), QDateTime::currentDateTime()}});
}

QString AlreadyImportedText(const QString &name)
{
    return QStringLiteral("Archivo: ") + name + QStringLiteral(" ya importado anteriormente. No se importa de nuevo.");
}

QString MoveImportedFile(const QString &folder, const QString &name, const QString &subfolder)
{
    const QString target = interchange::ReceivedFilesSubfolder(folder, subfolder);
    const QString source = QDir(folder).filePath(name);
    // Only the last part of the name is used, so a name that carries a path still lands directly
    // in the subfolder.
    const QString copy = QDir(target).filePath(QFileInfo(name).fileName());
    const QString warning = QStringLiteral("No se ha podido mover el archivo: ") + QDir::toNativeSeparators(source)
        + QStringLiteral(" a la carpeta: ") + QDir::toNativeSeparators(QDir(folder).filePath(subfolder));
    // QFile::copy refuses to overwrite, so a file of that name left by an earlier run has to go
    // first.
    if (QFileInfo(copy).isFile())
        QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return warning;
    // Reached only after a successful copy, so the file's content is never without a place on disk
    // during the move.
    QFile::remove(source);
    return {};
}

void PriceLineFromTariffs(
    const sales::TdcSalesHeader &cab, sales::TdcSalesLine &lin, TkvVentasBuscarPrecioYDtos &precios)
{
    // The request is built from the header and the line as they stand, so what it reads from them,
    // such as the product and quantity, must be filled in before this call.
    TkvVentasBuscarPrecioYDtos::Request request = sales::PriceRequestOf(cab, lin);
    request.Promociones = false;
    TkvPrecioYDtos price;
    precios.Execute(request, price);
    lin.SetPrecioVenta(cab, price.Precio);
    lin.DtoLinea1->setAsCurrency(price.Dto1);
    lin.DtoLinea2->setAsCurrency(price.Dto2);
    lin.DtoCantidad->setAsCurrency(price.DtoCantidad);
}

void SetReceivedLineVAT(const sales::TdcSalesHeader &cab, sales::TdcSalesLine &lin, TdcTiposIVA &tiposIVA)
{
    // The regime wins over the line's type: with RegimenIVA 2 both rates become 0 even when the
    // line has a type. With a regime of 0 or 1 and a blank type, the rates already on the line
    // stay as they are.
    if (cab.RegimenIVA->AsInteger() > 1) {
        lin.IVA->setAsCurrency(Currency());
        lin.RE->setAsCurrency(Currency());
    } else if (!lin.TipoIVA->AsString().trimmed().isEmpty()) {
        sales::SetLineVATRates(cab, lin, tiposIVA);
    }
}

TfwMemoryDataSet *CreatePosImportResult(QObject *owner, TPosImportResultKind kind)
{
    using dataset::FieldType;
    QList<ResultColumn> columns;
    // The kinds share field names but not widths or labels: NumPedido holds 50 characters and
    // reads "Documento" for handheld notes, against 15 and "Número" for handheld receptions.
    switch (kind) {
    case TPosImportResultKind::SpecialOrders:
        columns = {{"TipoDoc", FieldType::String, 12, "Tipo Documento"},
            {"NumPedido", FieldType::String, 15, "Documento"}, {"NombreCliente", FieldType::String, 50, "Nombre"},
            {"Fecha", FieldType::DateTime, 0, "Fecha"}, {"FechaEntrega", FieldType::DateTime, 0, "Fecha Entrega"}};
        break;
    case TPosImportResultKind::HandheldNotes:
        columns
            = {{"TipoDoc", FieldType::String, 12, "Tipo Documento"}, {"NumPedido", FieldType::String, 50, "Documento"},
                {"Fecha", FieldType::DateTime, 0, "Fecha"}, {"NombreCliente", FieldType::String, 50, "Nombre"},
                {"SuReferencia", FieldType::String, 30, "Su Referencia"}};
        break;
    case TPosImportResultKind::HandheldReceive:
        columns = {{"TipoDoc", FieldType::String, 15, "Documento"}, {"NumPedido", FieldType::String, 15, "Número"},
            {"Fecha", FieldType::DateTime, 0, "Fecha"}, {"NombreCliente", FieldType::String, 50, "Nombre"},
            {"SuReferencia", FieldType::String, 30, "Origen"}};
        break;
    }
    // The data set gets the caller's object as its owner, and its object name is the same for the
    // three kinds.
    auto *resultado = new TfwMemoryDataSet(owner);
    resultado->setObjectName(QStringLiteral("Resultado"));
    for (const ResultColumn &c : std::as_const(columns))
        resultado->addFieldDef(QLatin1String(c.name), c.type, c.size);
    resultado->CreateTable();
    // The labels wait until CreateTable has run, since the fields looked up here come from the
    // definitions. They are read as UTF-8 because some, such as "Número", have accents.
    for (const ResultColumn &c : std::as_const(columns))
        resultado->FieldByName(QLatin1String(c.name))->setDisplayLabel(QString::fromUtf8(c.label));
    return resultado;
}

void FillPosImportResult(TfwMemoryDataSet &resultado, const QList<TPosImportedDocument> &documents)
{
    // Emptied first, so filling again does not add to the rows of an earlier run.
    resultado.EmptyTable();
    const auto set = [&resultado](const char *name, const QVariant &value) {
        // A column the table lacks is passed over, which lets one loop serve the three kinds:
        // special orders have no SuReferencia and the handheld kinds have no FechaEntrega.
        if (dataset::Field *field = resultado.FindField(QLatin1String(name)))
            field->setValue(value);
    };
    for (const TPosImportedDocument &d : documents) {
        resultado.Append();
        set("TipoDoc", d.TipoDoc);
        set("NumPedido", d.NumPedido);
        set("NombreCliente", d.NombreCliente);
        set("Fecha", d.Fecha);
        set("FechaEntrega", d.FechaEntrega.isValid() ? QVariant(d.FechaEntrega) : QVariant());
        set("SuReferencia", d.SuReferencia);
        resultado.Post();
    }
    // Leaves the cursor on the first document rather than on the last one appended.
    resultado.First();
}

} // namespace talvo::pos
