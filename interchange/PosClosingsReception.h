#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "interchange/PosExportFiles.h"

// The reception of the closings of a chain of shops' point-of-sale manager:
// per shop, its sales files become delivery notes, its returns stock-journal
// entries and its till closings journal entries, each file in a transaction
// of its own; each file then goes to the folder's Ok or Error subfolder.
namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::interchange {

// A shop: a customer whose point-of-sale warehouse has a shop code, and the
// export files found for it by kind.
struct TTienda {
    int Codigo = 0; // the customer
    QString AlmacenTPV;
    int CodigoTienda = 0;
    QString CuentaContable; // the customer's ledger account
    QStringList VendesA;
    QStringList VendesB;
    QStringList VendesCredit;
    QStringList TancamentA;
    QStringList TancamentB;
    QStringList Devolucions;
    QStringList Traspassos;
};

// The accounts of the closing entries, kept installation-wide.
struct TTPVParametros {
    QString CuentaCaja = QStringLiteral("57000001");
    QString CuentaTarjetaCredito = QStringLiteral("57000002");
    QString CuentaPagos = QStringLiteral("57000001");
    QString CuentaCredito = QStringLiteral("57000001");
};

// The company's shops in AlmacenTPV order, without files.
QList<TTienda> ReadTiendas(TfwConnection &connection, int company);

// Hands every ".txt" file of `folder` (in name order) to the list of its
// kind of the shop of its code (the first one, should two share it). Names
// that do not split, of no shop or of another kind are left out.
void AssignPosExportFiles(QList<TTienda> &tiendas, const QString &folder);

// "Tiendas", the overview of the shops and the kinds of files each has:
// Tienda, Ventas, Cierre, Devoluciones, VentasCredito and Traspasos, the
// flags "Sí" or "?". Create makes it empty and open; Fill replaces its rows.
TfwMemoryDataSet *CreateTiendasDataSet(QObject *owner);
void FillTiendasDataSet(TfwMemoryDataSet &tiendas, const QList<TTienda> &shops);

// The ledger series of a closing's entry: "B" for the exempt series and for
// series 12, "A" otherwise.
QChar PosClosingEntrySerie(int closingSerie, int serieIVAExento);

// Appends the failure of a file to `folder`/Error/Error.log: the time, the
// file's name, "Lin: " + the line and the message, TAB between them.
void AppendClosingImportErrorLog(
    const QString &folder, const QString &fileName, int line, const QString &message, const QDateTime &at);

class TPosClosingsReception final {
public:
    TPosClosingsReception(TfwConnection &connection, const TfwContext &context);
    ~TPosClosingsReception();
    TPosClosingsReception(const TPosClosingsReception &) = delete;
    TPosClosingsReception &operator=(const TPosClosingsReception &) = delete;

    QString Folder;
    int SerieVentas = 1; // 1..12: the series of the notes of sales A and on credit
    QString Centro; // the user's work centre
    TTPVParametros Parametros;

    // The status text while a file is read. May be empty.
    std::function<void(const QString &text)> OnStatus;
    // A file that failed: it was undone, logged and moved to Error; the
    // message is for the user. May be empty.
    std::function<void(const QString &fileName, const QString &message)> OnFileFailed;
    // A file that could not be moved and stays in the folder. May be empty.
    std::function<void(const QString &warning)> OnWarning;

    // Receives every file of the shops in order and lists what was made in
    // Resultado. A failing file never stops the run.
    void Execute(const QList<TTienda> &tiendas);

    QList<TPosGeneratedDocument> Resultado;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace talvo::interchange
