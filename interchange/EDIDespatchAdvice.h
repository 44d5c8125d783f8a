#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "interchange/dmEDI.h"

// The despatch advice of sales delivery notes: for the notes the user picked
// it checks their packing, builds CABALB, LINALB and EMBALB with the notes'
// packaging hierarchy, stamps the notes as sent and writes the files, all in
// one transaction on the caller's connection.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

// A note number read as a whole number: only its digits count, a leading or
// trailing "-" makes it negative and what follows a decimal separator is
// dropped ("A-0123" gives 123). A number beyond the range of the column
// raises EStop.
qint32 EDIDespatchNumber(const QString &numero);

// One package row of a note, in Pos order.
struct TEDIPackageRow {
    int Pos = 0;
    qint16 Nivel = 0; // 0: outer package; 1: inside the last level-0 one
    qint16 TipoEmbalaje = kEDIPaletISO;
    qint16 TipoCodigoEAN = kEDIEAN128;
    QString EAN;
};

// The EMBALB items of one note's package rows, appended to `packages` in the
// order they are written: a group opens for the first row and for every
// level-0 row of another package type than the group's and counts its
// level-0 packages; each level-0 package counts its level-1 ones and takes
// their type as its inner type ("CT" until one comes). `contents` is called
// after each package is made, with its row and item, to add the goods it
// holds (and their packs to its inner count). Stops name the note and, for a
// level-0 package without identifier, `identifierLabel`.
void BuildEDIPackages(const QString &numero, qint32 secuencia, const QList<TEDIPackageRow> &rows,
    const QString &identifierLabel, TEDIAlbaranEmbalajes &packages,
    const std::function<void(const TEDIPackageRow &, TEDIAlbaranEmbalajeLin &)> &contents);

// A selected row of the list of notes.
struct TEDIDespatchRow {
    QString Numero;
    QString EnvCodigo;
    QString CentralCompras;
};

// "Los albaranes seleccionados son de distintas Centrales de Compra: " and
// the codes: a send goes to one purchasing central.
QString EDIMixedCentralsText(const QStringList &centrals);

class TEDIDespatchAdviceSend final {
public:
    TEDIDespatchAdviceSend(TfwConnection *connection, const TfwContext &context);

    // The day of the message and of the stamps; tests fix it.
    std::function<QDate()> Today;
    // The window's status text ("Albaran: " and the number).
    std::function<void(const QString &)> Status;
    // The records of the last send.
    TEDIAlbaranes Albaranes;

    // Sends the notes of `rows` in their order, a note on several rows once,
    // to `folder`; `writtenFolder` gets the folder the files went to. The
    // rows must share one purchasing central, whose EAN receives every note.
    // Any stop or key error undoes the transaction and leaves the partner's
    // files as they were; "salida.flg" is made once the stamps are committed.
    void Send(const QList<TEDIDespatchRow> &rows, const QString &folder, QString &writtenFolder);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
};

} // namespace talvo::interchange
