#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// The packing-list spreadsheets of pallets: the first layout (18 columns)
// and the second (12 columns), one pallet a row under the title row, and the
// file name they are written to.
namespace talvo::reports {
class TSpreadsheetCells;
}

namespace talvo::manufacturing {

// One pallet's row of either layout.
struct TPackingListRow {
    QString NumParte;
    QString Cliente;
    QDateTime Fecha;
    QString Matricula;
    QString Almacen;
    QString Articulo;
    QString DescArt;
    double Cajas = 0;
    double Unid = 0;
    QDateTime Hora;
    QString SSCC;
    QString Lote;
    QDateTime FechaCad;
    QString CodBarras;
    QString LibreClave2;
};

// The first layout: "Cliente", "Fecha", "Matricula", "Almacén", "Artículo",
// "Palets" (always 0), "Cajas", "Unid", "Hora", "SSCC", "Lote", "FechaCad",
// "DescParte" (empty), "NumParte", "DescArt", "CodPalProv" (empty),
// "CodBarras", "CodPalet" (empty).
class TkvExcelPackingList final {
public:
    explicit TkvExcelPackingList(const QString &fileName);
    ~TkvExcelPackingList();
    // Row 0: the titles; the row counter back to 0.
    void WriteHeader();
    // The next row.
    void AddRow(const TPackingListRow &row);
    // Writes the file; MessageError when it cannot be written.
    void SaveToFile();

private:
    std::unique_ptr<reports::TSpreadsheetCells> m_cells;
    int m_row = 0;
};

// The second layout: "Cliente", "Fecha", "Artículo", "Cajas", "Unid",
// "SSCC", "Lote", "FechaCad", "NumParte", "DescArt", "CodBarras",
// "LibreClave2".
class TkvExcelPackingListC final {
public:
    explicit TkvExcelPackingListC(const QString &fileName);
    ~TkvExcelPackingListC();
    void WriteHeader();
    void AddRow(const TPackingListRow &row);
    void SaveToFile();

private:
    std::unique_ptr<reports::TSpreadsheetCells> m_cells;
    int m_row = 0;
};

// The packing list's file in `folder` (trailing separators ignored):
// "Palets_OP_" + the order number + ".xlsx", with "/" and "\" of the number
// made "_" so that the file stays in the folder.
QString PackingListFileName(const QString &folder, const QString &numeroOrden);
// "Palets_OP_" + number + " - " + company name, the mail's subject.
QString PackingListMailSubject(const QString &numeroOrden, const QString &companyName);

} // namespace talvo::manufacturing
