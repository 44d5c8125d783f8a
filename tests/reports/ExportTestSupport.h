/*
 * Builds a small sales table in memory, lays it out as a line report and runs that report to a
 * file. A SalesListing is constructed with its rows, then bind prepares a report and run executes
 * it and returns the file's path. The report reads through the listing's own data source, and the
 * file lies in the listing's temporary folder, so the listing must outlive both uses.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QTemporaryDir>

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEngineWriters.h"
#include "tests/support/ReportsAsks.h"

// A sales listing over a memory table for the file and page outputs: one
// column of each kind the files write differently, grouped by zone.
namespace talvo::reports::exporttest {

struct SaleRow {
    QString zone;
    QString customer;
    int units;
    QString amount; // exact decimal text
    QDate date;
    double price;
    bool paid;
};

class SalesListing {
public:
    // The fields must all be defined before CreateTable, and rows can be added only after it. The
    // writers are installed here too, so a report can be run as soon as it is bound.
    explicit SalesListing(const QList<SaleRow> &rows)
    {
        using dataset::FieldType;
        table.addFieldDef(QStringLiteral("Zona"), FieldType::String, 20);
        table.addFieldDef(QStringLiteral("Cliente"), FieldType::String, 30);
        table.addFieldDef(QStringLiteral("Unidades"), FieldType::Integer);
        table.addFieldDef(QStringLiteral("Importe"), FieldType::Currency);
        table.addFieldDef(QStringLiteral("Fecha"), FieldType::Date);
        table.addFieldDef(QStringLiteral("Precio"), FieldType::Float);
        table.addFieldDef(QStringLiteral("Pagado"), FieldType::Boolean);
        table.CreateTable();
        for (const SaleRow &r : rows)
            append(r);
        source.setDataSet(&table);
        InstallLineReportWriters();
        talvo::test::GiveReportsTheWindowsAsks();
    }

    // Also usable after construction to add further rows; each one is posted at once.
    void append(const SaleRow &r)
    {
        table.Append();
        table.FieldByName(QStringLiteral("Zona"))->setAsString(r.zone);
        table.FieldByName(QStringLiteral("Cliente"))->setAsString(r.customer);
        table.FieldByName(QStringLiteral("Unidades"))->setAsInteger(r.units);
        // Parsed from text, so an amount such as 0.0001 does not pass through a double on its way
        // to the currency field.
        table.FieldByName(QStringLiteral("Importe"))->setAsCurrency(Currency::parse(r.amount));
        // A time of 10:30 is given although the field holds a date, so the time must not matter to
        // the outputs.
        table.FieldByName(QStringLiteral("Fecha"))->setAsDateTime(QDateTime(r.date, QTime(10, 30)));
        table.FieldByName(QStringLiteral("Precio"))->setAsFloat(r.price);
        table.FieldByName(QStringLiteral("Pagado"))->setAsBoolean(r.paid);
        table.Post();
    }

    // Titles, the seven columns (amount and units summed) and, with
    // `grouped`, a group on the zone with its subtotal and "TOTALES".
    void bind(TCustomLineReport &report, bool grouped)
    {
        report.ReportTitle = QStringLiteral("Ventas");
        report.SetDataSource(&source);
        // The table stays open after a run, so the same listing can be run again or read by the
        // test.
        report.CloseDataSetAtEnd = false;
        TLineReportTitle &company = report.AddTitle();
        company.Caption = QStringLiteral("Compañía Española de Prueba, S.L.");
        company.PrintDate = true;
        company.PrintPageNumber = true;
        report.AddTitle().Caption = QStringLiteral("Listado de ventas en €");
        const struct {
            const char *field;
            const char *caption;
            int width;
            bool sum;
        } columns[] = {
            {"Zona", "Zona", 90, false},
            {"Cliente", "Cliente", 180, false},
            {"Unidades", "Unidades", 70, true},
            {"Importe", "Importe\r\nTotal", 100, true},
            {"Fecha", "Fecha", 80, false},
            {"Precio", "Precio", 70, false},
            {"Pagado", "Pagado", 50, false},
        };
        for (const auto &c : columns) {
            TLineReportCol &column = report.AddColumn();
            column.SetFieldName(QString::fromUtf8(c.field));
            // The caption of Importe holds a line break, which gives the outputs a heading of two
            // lines to deal with.
            column.Title().SetCaption(QString::fromUtf8(c.caption));
            column.SetWidth(c.width);
            if (c.sum)
                column.Summary = TLineSummaryOperation::soSum;
        }
        if (!grouped)
            return;
        TLineReportBand &zone = report.AddBand();
        zone.Name = QStringLiteral("Zona");
        zone.GroupBy = zone.GroupByShow = QStringLiteral("Zona");
        // The group finds its footer by name, so this text must equal the Name given to the footer
        // band below.
        zone.FooterBand = QStringLiteral("PieZona");
        TLineReportBand &footer = report.AddBand();
        footer.Name = QStringLiteral("PieZona");
        footer.SetStyle(TLineBandStyle::bsSummary);
        footer.SummaryLevel = TLineSummaryLevel::sl1;
        footer.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
        TLineReportBand &total = report.AddBand();
        // This band closes the whole report, while the footer above sums a single zone.
        total.SetStyle(TLineBandStyle::bsSummaryEndReport);
        total.Caption = QStringLiteral("TOTALES");
    }

    // Runs the report to a file of the temporary folder without asking.
    QString run(TCustomLineReport &report, TLineReportOutput output, const QString &name)
    {
        const QString file = dir.filePath(name);
        report.SetOutput(output);
        // Both questions, for the file name and for the printer, are switched off before Execute,
        // which would otherwise wait for an answer in an unattended test.
        report.ExportFileSettings().AskFileName = false;
        report.ExportFileSettings().SetFileName(file);
        report.AskPrinter = false;
        report.Execute();
        return file;
    }

    // Members are destroyed in reverse order, so the source goes before the table it points to.
    // The folder goes first and takes the exported files with it.
    dataset::MemTable table;
    dataset::DataSource source;
    QTemporaryDir dir;
};

// The two Norte rows stand together and sum to 1236 units and 1224.5; with Sur the amount is
// 1224.5001. The values press on formatting: accents, a semicolon inside a name, a negative
// amount, four decimals, and 1e20, which is beyond a 64-bit integer.
inline QList<SaleRow> sampleSales()
{
    return {
        {QStringLiteral("Norte"), QStringLiteral("Muñoz e Hijos"), 1234, QStringLiteral("1234.5"), QDate(2026, 3, 5),
            2.5, true},
        {QStringLiteral("Norte"), QStringLiteral("Peña"), 2, QStringLiteral("-10"), QDate(2026, 3, 6), 0.125, false},
        {QStringLiteral("Sur"), QStringLiteral("Ibáñez; S.A."), 0, QStringLiteral("0.0001"), QDate(2026, 12, 31), 1e20,
            true},
    };
}

} // namespace talvo::reports::exporttest
