#pragma once

#include <QString>
#include <optional>

#include "framework/data/fwRuleNotes.h"

// "Reimprimir etiqueta Palet": the pallet found by its SSCC, the boxes on it
// confirmed (and corrected) before its label is printed again.
namespace talvo {
class TfwConnection;
}

namespace talvo::manufacturing {

struct TFoundPallet {
    QString Numero;
    int Linea = 0;
    int NumeroOrden = 0;
    QString Producto;
    int CantPorPalet = 0;
    // The product's `CodFabricante`, trimmed: the label view to make active.
    QString LabelView;
};

// The caption of the SSCC parameter.
QString ReprintSSCCCaption();

// The pallet to print again for the typed SSCC (blanks of the mask left
// out), or none: an empty code raises "Nº SSCC: No puede quedarse sin
// rellenar."; a code without pallet is told as the code + ": No
// encontrado"; cancelling the boxes question ("Palet", "Cantidad de Cajas
// en Palet", the pallet's boxes offered) ends it. Boxes typed that are not
// an integer raise ConvertError and change nothing; other boxes than the
// pallet's are written to it.
std::optional<TFoundPallet> PalletToReprint(
    TfwConnection *connection, int company, const QString &typed, const TfwAsk &ask, const TfwAskText &askText);

} // namespace talvo::manufacturing
