#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the receptions of outside files share: the record of the files
// already taken (so that a file left in place after its commit is never taken
// twice), the move of a file to its Ok or Error subfolder and the list of the
// documents a run made ("Resultado").
class QObject;

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
class TdcTiposIVA;
class TkvVentasBuscarPrecioYDtos;
namespace sales {
class TdcSalesHeader;
class TdcSalesLine;
} // namespace sales
} // namespace talvo

namespace talvo::pos {

// The receptions that record their files (TPVArchivosImportados.Proceso).
inline constexpr const char *kImportSpecialOrders = "TP020";
inline constexpr const char *kImportHandheldNotes = "TP022";
inline constexpr const char *kImportHandheldReceive = "TP012";

// SHA-256 of the files' bytes, one after the other, in hexadecimal; raises
// EStop when one cannot be read.
QString ImportedFileHash(const QStringList &paths);

// The files a reception took, by name and content, for one company. Read
// and written on the run's connection, so a record joins the run's
// transaction and goes with it when it is undone.
class TImportedFiles final {
public:
    TImportedFiles(TfwConnection &connection, int company, const QString &process);

    bool Contains(const QString &name, const QString &hash) const;
    void Record(const QString &name, const QString &hash);

private:
    TfwConnection &m_connection;
    int m_company;
    QString m_process;
};

// The incidence of a file that was taken before.
QString AlreadyImportedText(const QString &name);

// Moves `name` of `folder` into its subfolder `subfolder` (made when
// missing): copied over a file of that name there, then deleted. Returns the
// warning when the copy failed (the file stays where it was), else empty.
QString MoveImportedFile(const QString &folder, const QString &name, const QString &subfolder);

// The price and discounts 1, 2 and quantity of a received line from the
// customer's tariffs (no promotions), whatever the line had.
void PriceLineFromTariffs(
    const sales::TdcSalesHeader &cab, sales::TdcSalesLine &lin, TkvVentasBuscarPrecioYDtos &precios);
// IVA and RE of a received line: both 0 for a header's RegimenIVA above 1,
// else those of the line's VAT type when it has one (a type that does not
// exist raises the not-found error).
void SetReceivedLineVAT(const sales::TdcSalesHeader &cab, sales::TdcSalesLine &lin, TdcTiposIVA &tiposIVA);

// One document a reception made.
struct TPosImportedDocument {
    QString TipoDoc = {};
    QString NumPedido = {};
    QString NombreCliente = {};
    QDateTime Fecha = {};
    QDateTime FechaEntrega = {}; // special orders
    QString SuReferencia = {}; // handheld notes and documents

    bool operator==(const TPosImportedDocument &) const = default;
};

// The columns and labels of each reception's "Resultado".
enum class TPosImportResultKind : quint8 { SpecialOrders, HandheldNotes, HandheldReceive };

// "Resultado", empty and open; Fill replaces its rows.
TfwMemoryDataSet *CreatePosImportResult(QObject *owner, TPosImportResultKind kind);
void FillPosImportResult(TfwMemoryDataSet &resultado, const QList<TPosImportedDocument> &documents);

} // namespace talvo::pos
