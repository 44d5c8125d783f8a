#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "pos/PosImportFiles.h"

// The special orders the shops' point-of-sale manager exports: per shop, each
// "EncarrecsEspe" file becomes sales orders of the shop's customer, one order
// per run of lines with one date to serve, in a transaction of its own; the
// file then goes to the folder's Ok or Error subfolder.
class QObject;

namespace talvo {
class TfwConnection;
class TfwMemoryDataSet;
} // namespace talvo

namespace talvo::pos {

// A shop: a customer whose point-of-sale warehouse has a shop code, and its
// pending special-order files.
struct TSpecialOrderShop {
    int Cliente = 0;
    QString AlmacenTPV;
    int CodigoTienda = 0;
    QStringList Files;
};

// The company's shops in AlmacenTPV order, without files.
QList<TSpecialOrderShop> ReadSpecialOrderShops(TfwConnection &connection, int company);
// Hands every ".txt" file of `folder` whose name's fourth part is a shop's
// code and fifth part "EncarrecsEspe" to that shop, in name order.
void AssignSpecialOrderFiles(QList<TSpecialOrderShop> &shops, const QString &folder);

// "Tiendas": Tienda and EncargosEspe ("Sí" when the shop has files, else
// "?"). Create makes it empty and open; Fill replaces its rows.
TfwMemoryDataSet *CreateSpecialOrderShopsDataSet(QObject *owner);
void FillSpecialOrderShopsDataSet(TfwMemoryDataSet &tiendas, const QList<TSpecialOrderShop> &shops);

class TSpecialOrdersImport final {
public:
    TSpecialOrdersImport(TfwConnection &connection, const TfwContext &context);
    ~TSpecialOrdersImport();
    TSpecialOrdersImport(const TSpecialOrdersImport &) = delete;
    TSpecialOrdersImport &operator=(const TSpecialOrdersImport &) = delete;

    QString Folder;
    QString FechaEntrega; // the dates to serve taken: a period name, "a..b" or one date; empty: all
    QString Centro; // the user's work centre

    // The status text while a file is read. May be empty.
    std::function<void(const QString &text)> OnStatus;
    // A file that failed: undone, logged and moved to Error. May be empty.
    std::function<void(const QString &fileName, const QString &message)> OnFileFailed;
    // A file that could not be moved. May be empty.
    std::function<void(const QString &warning)> OnWarning;

    // Receives every file of the shops in order; a failing file never stops
    // the run. A file taken before (same name and content) is not taken
    // again: it is moved to Ok with its incidence.
    void Execute(const QList<TSpecialOrderShop> &shops);

    QList<TPosImportedDocument> Resultado;
    QStringList Incidences;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace talvo::pos
