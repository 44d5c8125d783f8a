#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "pos/PosImportFiles.h"

// The van-sales handhelds' delivery notes: pairs of TAB files, "CA..." with
// one sale a line and "LA..." with their lines. Every sale becomes a sales
// delivery note, or two (the second in series 12) for a customer with a
// split percentage; the whole run is one transaction and its files go to Ok
// after the commit.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

// The fixed series of a split's second note ("L").
inline constexpr int kHandheldSplitSerie = 12;

// The header files ("CA*.txt") of `folder` in name order.
QStringList FindHandheldNoteFiles(const QString &folder);
// The lines file of a header file: "LA" and the name from its third letter.
QString HandheldLinesFileName(const QString &headerFile);
// "TPV " + device (as a 16-bit number) + "." + sale number.
QString HandheldSaleReference(int pda, int numero);
// A customer's split percentage: below 0 or above 100 counts as 0.
double HandheldSplitPercent(double libreNumerico1);
// The quantity of a line in note `index` (0 the sales-series note, 1 the
// series-12 note) of a sale split by `percent` (0 none, 100 all in series 12).
Currency HandheldSplitQuantity(Currency cant, double percent, int index);

class THandheldNotesImport final {
public:
    THandheldNotesImport(TfwConnection &connection, const TfwContext &context);
    ~THandheldNotesImport();
    THandheldNotesImport(const THandheldNotesImport &) = delete;
    THandheldNotesImport &operator=(const THandheldNotesImport &) = delete;

    QString Folder;
    int SerieVentas = 1; // 1..12
    int SerieVentasCobrados = 1; // 1..12: the notes of collected sales
    QString Centro; // the user's work centre

    std::function<void(const QString &text)> OnStatus;
    // A file that could not be moved after the commit. May be empty.
    std::function<void(const QString &warning)> OnWarning;

    // Imports every header file with its lines in one transaction, then
    // moves both files of each to Ok. Any error undoes the run, moves
    // nothing and passes on. No file: EStop "No hay Pedidos Pendientes de
    // Recibir". A pair taken before (same names and contents) is not taken
    // again; a sale whose reference and series another note has gets no
    // second note. Both are incidences.
    void Execute(const QStringList &headerFiles);

    QList<TPosImportedDocument> Resultado;
    QStringList Incidences;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace talvo::pos
