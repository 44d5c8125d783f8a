#pragma once

// What the bottom buttons of an options window ask for. The buttons carry a
// tag; the tag, not the button, decides the output of the run, so that a
// descendant can give a button of its own a known meaning.
namespace talvo::reports {

// Output kinds of an options window's run.
enum TfwOptionsOutputKind : unsigned char {
    okView = 0, // also "&Iniciar" and "Aceptar"
    okPrint = 1,
    okPDF = 2,
    okXML = 3, // the electronic invoice
};

// Which buttons show: 0 a process ("&Iniciar"), 1 a dialog ("Aceptar",
// "Cancelar"), 2 a printout ("&Imprimir", "&Visualizar", "&PDF", "Cancelar").
enum TfwOptionsButtonsKind : unsigned char { bkProcess = 0, bkDialog = 1, bkPrint = 2 };

// Tag 0 prints, 2 writes a PDF, 3 the e-invoice XML; any other tag views.
constexpr TfwOptionsOutputKind OptionsOutputKindOfTag(int tag)
{
    switch (tag) {
    case 0:
        return okPrint;
    case 2:
        return okPDF;
    case 3:
        return okXML;
    default:
        return okView;
    }
}

} // namespace talvo::reports
