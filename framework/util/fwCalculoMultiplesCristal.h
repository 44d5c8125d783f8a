#pragma once

// What one glass pane of a line billed by its dimensions costs in square
// metres, in metres of worked edge and in weight. Sides are in centimetres.
namespace talvo {

class TfwCalculoMultiplesCristal final {
public:
    double Ancho = 0; // width
    double Alto = 0; // height
    double MultiploAncho = 0; // the width is billed up to a multiple of this
    double MultiploAlto = 0;
    int CantosAncho = 0; // edges worked along the width
    int CantosAlto = 0;
    double MinimoAFacturar = 0; // least surface billed per piece
    double Grosor = 0; // thickness

    // Billable square metres of one piece. A side of 0 gives 0. Negative
    // inputs are refused with the calculator's own texts (MessageError).
    double Superficie() const;
    // Metres of worked edge of one piece.
    double MetrosLineales() const;
    // Weight of one piece: billable surface x thickness x 2.5.
    double Peso() const;

    // The side rounded up to a multiple (a multiple of 0 leaves it).
    static double RoundUpToMultiple(double side, double multiple);

private:
    void Check() const;
};

} // namespace talvo
