#pragma once

#include <QDate>
#include <QString>

// A purchase delivery note turned into another document: a sales delivery
// note, a stock transfer or a stock entry in a company of the same database.
// Each conversion is one transaction on the given connection: the new
// document, its lines (and their stock movements) and the note's link to it
// are written together or not at all. The note's link (DestinoEmpresa,
// DestinoTipoDoc, DestinoNumDoc) is written last; nothing else of it changes.
namespace talvo {
class TfwConnection;
struct TkvRegistroEmpresa;
} // namespace talvo

namespace talvo::sales {
struct TSalesDocumentEnvironment;
} // namespace talvo::sales

namespace talvo::purchases {

struct TPurchaseNoteEnvironment;

// Kinds of the documents' origin and destination links.
enum TLinkedDocumentKind {
    ldkEntradaSalida = 0,
    ldkTraspaso = 2,
    ldkCompra = 4,
    ldkVenta = 5,
};

struct TPurchaseNoteToSales {
    int Cliente = 0;
    QDate Fecha = {};
    int Serie = 0;
    QString Almacen = {}; // the sales header's warehouse
};
// The new sales delivery note's number. Product lines take the customer's
// price and the product's name; a line without product keeps its text and,
// when it had one, its purchase price.
QString CreateSalesNoteFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToSales &args, const sales::TSalesDocumentEnvironment &environment);
// The same for `company` with its settings, the logged-in user's centre and
// rights (the conversion's window).
QString CreateSalesNoteFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToSales &args, int company, const TkvRegistroEmpresa &settings);

struct TPurchaseNoteToTransfer {
    QDate Fecha = {};
    int Serie = 0;
    QString AlmacenDestino = {};
};
// The new transfer's number: from the note's warehouse to AlmacenDestino,
// each line valued at its net purchase price in local currency.
int CreateTransferFromPurchaseNote(TfwConnection *connection, const QString &numero,
    const TPurchaseNoteToTransfer &args, const TPurchaseNoteEnvironment &environment);

struct TPurchaseNoteEntry {
    int Empresa = 0; // the company written into
    int Numero = 0; // the entries journal's number; 0: the note had no lines, nothing written
};
// The note as an entries journal ("Entrada Directa") of `empresaDestino`,
// each line valued at its net purchase price in local currency. Into another company every warehouse and product of the
// lines must exist there ("No Exiete el Almacen: ...", "No Exiete el Producto: ...").
TPurchaseNoteEntry ExportPurchaseNoteToCompany(
    TfwConnection *connection, const QString &numero, int empresaDestino, const TPurchaseNoteEnvironment &environment);

// The question asked before converting a note already linked to `destino`
// (`transfer`: the transfer window's spelling); empty when it has no link.
QString PurchaseNoteLinkQuestion(const QString &destino, bool transfer);

} // namespace talvo::purchases
