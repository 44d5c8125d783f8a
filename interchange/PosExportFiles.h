#pragma once

#include <QDateTime>
#include <QString>

#include "interchange/ReceivedFiles.h"

class QObject;

// What the point-of-sale exchanges share: the parts of an export file's name
// and the list of the documents a reception made ("Resultado").
namespace talvo {
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::interchange {

// The parts of a point-of-sale export file name: "x_y_z_<shop>_<kind>.txt".
struct TPosExportFileName {
    QString First;
    QString Second;
    QString Third;
    int ShopCode = 0; // the fourth part as an integer; 0 when it is not one
    QString Kind; // the fifth part up to its first "."
};

// Splits `fileName` at each "_", each part trimmed. True when there is a
// fifth part (parts after it are ignored); false for an empty name or fewer
// than five parts, a fifth left empty after a trailing "_" included.
bool SplitPosExportFileName(const QString &fileName, TPosExportFileName &parts);

// One document a reception made: its kind ("Albaran", "Devol.", "Asiento",
// ...), number, date and the name shown beside it.
struct TPosGeneratedDocument {
    QString TipoDoc;
    QString NumPedido;
    QDateTime Fecha;
    QString NombreCliente;

    bool operator==(const TPosGeneratedDocument &) const = default;
};

// "Resultado": TipoDoc, NumPedido, Fecha and NombreCliente with their labels,
// empty and open.
TfwMemoryDataSet *CreatePosResultDataSet(QObject *owner);
void AppendPosResult(TfwMemoryDataSet &resultado, const TPosGeneratedDocument &document);

// The card a row of the point-of-sale "Documentos Generados" opens: those of
// the EDI receptions, and quotes ("Presupuesto") and bills ("Cobro") besides.
TEDIDocumentCard PosGeneratedDocumentCard(const QString &tipoDoc, const QString &numero);

} // namespace talvo::interchange
