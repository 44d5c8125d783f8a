/*
 * Fills packing-list workbooks in two column layouts and builds the file name and mail subject
 * that go with them. Both writers work alike: the constructor binds a cell buffer to the file
 * name, WriteHeader puts the titles in row 0, each AddRow fills the next row, and SaveToFile hands
 * over to the buffer's Save. Titles and values are matched by column position alone, so moving a
 * column means changing WriteHeader and AddRow of that layout together.
 */
#include "manufacturing/kvExcelPackingList.h"

#include <QStringList>

#include "reports/SpreadsheetCells.h"

namespace talvo::manufacturing {

namespace {

void writeTitles(reports::TSpreadsheetCells &cells, const QStringList &titles)
{
    for (int i = 0; i < titles.size(); ++i)
        cells.WriteText(0, i, titles.at(i));
}

} // namespace

TkvExcelPackingList::TkvExcelPackingList(const QString &fileName)
    : m_cells(std::make_unique<reports::TSpreadsheetCells>(fileName))
{
}

// Defaulted here rather than in the header, where TSpreadsheetCells is only forward declared:
// unique_ptr needs the complete type to delete it.
TkvExcelPackingList::~TkvExcelPackingList() = default;

void TkvExcelPackingList::WriteHeader()
{
    m_row = 0;
    writeTitles(*m_cells,
        {QStringLiteral("Cliente"), QStringLiteral("Fecha"), QStringLiteral("Matricula"), QStringLiteral("Almacén"),
            QStringLiteral("Artículo"), QStringLiteral("Palets"), QStringLiteral("Cajas"), QStringLiteral("Unid"),
            QStringLiteral("Hora"), QStringLiteral("SSCC"), QStringLiteral("Lote"), QStringLiteral("FechaCad"),
            QStringLiteral("DescParte"), QStringLiteral("NumParte"), QStringLiteral("DescArt"),
            QStringLiteral("CodPalProv"), QStringLiteral("CodBarras"), QStringLiteral("CodPalet")});
}

void TkvExcelPackingList::AddRow(const TPackingListRow &row)
{
    // Incremented before use, so the first pallet lands in row 1, below the titles.
    const int r = ++m_row;
    reports::TSpreadsheetCells &c = *m_cells;
    c.WriteText(r, 0, row.Cliente);
    c.WriteDateTime(r, 1, row.Fecha);
    c.WriteText(r, 2, row.Matricula);
    c.WriteText(r, 3, row.Almacen);
    c.WriteText(r, 4, row.Articulo);
    c.WriteNumber(r, 5, 0);
    c.WriteNumber(r, 6, row.Cajas);
    c.WriteNumber(r, 7, row.Unid);
    c.WriteDateTime(r, 8, row.Hora);
    c.WriteText(r, 9, row.SSCC);
    c.WriteText(r, 10, row.Lote);
    c.WriteDateTime(r, 11, row.FechaCad);
    // Column 12 is skipped, as are 15 and 17 further on: their titles stand, but TPackingListRow
    // has no value for them.
    c.WriteText(r, 13, row.NumParte);
    c.WriteText(r, 14, row.DescArt);
    c.WriteText(r, 16, row.CodBarras);
}

void TkvExcelPackingList::SaveToFile()
{
    m_cells->Save();
}

TkvExcelPackingListC::TkvExcelPackingListC(const QString &fileName)
    : m_cells(std::make_unique<reports::TSpreadsheetCells>(fileName))
{
}

TkvExcelPackingListC::~TkvExcelPackingListC() = default;

void TkvExcelPackingListC::WriteHeader()
{
    m_row = 0;
    writeTitles(*m_cells,
        {QStringLiteral("Cliente"), QStringLiteral("Fecha"), QStringLiteral("Artículo"), QStringLiteral("Cajas"),
            QStringLiteral("Unid"), QStringLiteral("SSCC"), QStringLiteral("Lote"), QStringLiteral("FechaCad"),
            QStringLiteral("NumParte"), QStringLiteral("DescArt"), QStringLiteral("CodBarras"),
            QStringLiteral("LibreClave2")});
}

void TkvExcelPackingListC::AddRow(const TPackingListRow &row)
{
    // This layout keeps its own row counter, and its column numbers differ from the first one's:
    // Cajas is column 3 here and 6 there.
    const int r = ++m_row;
    reports::TSpreadsheetCells &c = *m_cells;
    c.WriteText(r, 0, row.Cliente);
    c.WriteDateTime(r, 1, row.Fecha);
    c.WriteText(r, 2, row.Articulo);
    c.WriteNumber(r, 3, row.Cajas);
    c.WriteNumber(r, 4, row.Unid);
    c.WriteText(r, 5, row.SSCC);
    c.WriteText(r, 6, row.Lote);
    c.WriteDateTime(r, 7, row.FechaCad);
    c.WriteText(r, 8, row.NumParte);
    c.WriteText(r, 9, row.DescArt);
    c.WriteText(r, 10, row.CodBarras);
    c.WriteText(r, 11, row.LibreClave2);
}

void TkvExcelPackingListC::SaveToFile()
{
    m_cells->Save();
}

QString PackingListFileName(const QString &folder, const QString &numeroOrden)
{
    QString dir = folder.trimmed();
    // Stops at one character, so a folder that is just "/" is not emptied. With folder "out//" and
    // number "24/15" the result is "out/Palets_OP_24_15.xlsx".
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    QString number = numeroOrden;
    number.replace(QLatin1Char('/'), QLatin1Char('_'));
    number.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return dir + QLatin1Char('/') + QStringLiteral("Palets_OP_") + number + QStringLiteral(".xlsx");
}

QString PackingListMailSubject(const QString &numeroOrden, const QString &companyName)
{
    // The number keeps its slashes here, since a subject is not a path.
    return QStringLiteral("Palets_OP_") + numeroOrden + QStringLiteral(" - ") + companyName;
}

} // namespace talvo::manufacturing
