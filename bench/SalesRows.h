#pragma once

#include <QDateTime>
#include <QString>

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "tests/reports/GroupedBands.h"

// The sales rows the report benchmarks run over: 100 000 rows of 10 columns in
// five zones of 200 customers, built once per process.
namespace talvo::bench {

constexpr int SalesRowCount = 100000;

// `count` sales rows in zones of 20 000 rows and customers of 100.
inline dataset::MemTable *BuildSalesRows(int count)
{
    {
        using dataset::FieldType;
        auto *table = new dataset::MemTable;
        table->addFieldDef(QStringLiteral("Zona"), FieldType::String, 10);
        table->addFieldDef(QStringLiteral("Cliente"), FieldType::String, 20);
        table->addFieldDef(QStringLiteral("Codigo"), FieldType::Integer);
        table->addFieldDef(QStringLiteral("Nombre"), FieldType::String, 40);
        table->addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
        table->addFieldDef(QStringLiteral("Unidades"), FieldType::Float);
        table->addFieldDef(QStringLiteral("Precio"), FieldType::Currency);
        table->addFieldDef(QStringLiteral("Importe"), FieldType::Currency);
        table->addFieldDef(QStringLiteral("Pagado"), FieldType::Boolean);
        table->addFieldDef(QStringLiteral("Notas"), FieldType::String, 30);
        table->CreateTable();
        const QDateTime when(QDate(2024, 5, 1), QTime(9, 30));
        for (int i = 0; i < count; ++i) {
            table->Append();
            const auto &f = table->Fields();
            f[0]->setAsString(QStringLiteral("Zona %1").arg(i / 20000));
            f[1]->setAsString(QStringLiteral("Cliente %1").arg(i / 100));
            f[2]->setAsInteger(i);
            f[3]->setAsString(QStringLiteral("Artículo %1").arg(i * 7919 % 100000));
            f[4]->setAsDateTime(when.addSecs(i));
            f[5]->setAsFloat(i % 13 + 0.5);
            f[6]->setAsCurrency(Currency::fromRaw(i % 9999 * 100));
            f[7]->setAsCurrency(Currency::fromRaw(i % 77777 * 10));
            f[8]->setAsBoolean(i % 2);
            f[9]->setAsString(QStringLiteral("Sin notas"));
            table->Post();
        }
        return table;
    }
}

inline dataset::MemTable &SalesRows()
{
    static dataset::MemTable *t = BuildSalesRows(SalesRowCount);
    return *t;
}

// The columns of the sales rows and the widths (1/96 inch) that show their
// whole texts, as a report designed over them gives its columns.
struct SalesColumn {
    const char *name;
    int width;
};
inline constexpr SalesColumn SalesColumns[] = {{"Zona", 45}, {"Cliente", 60}, {"Codigo", 55}, {"Nombre", 95},
    {"Fecha", 120}, {"Unidades", 65}, {"Precio", 60}, {"Importe", 70}, {"Pagado", 55}, {"Notas", 60}};

// Every column of the sales rows at its width, Unidades and Importe summed,
// Precio averaged, in two group levels (Zona, Cliente) and a grand total.
inline void BindGroupedSales(reports::TCustomLineReport &report, dataset::DataSource &source)
{
    using namespace talvo::reports;
    report.SetDataSource(&source);
    report.CloseDataSetAtEnd = false;
    for (const SalesColumn &c : SalesColumns) {
        TLineReportCol &column = report.AddColumn();
        column.SetFieldName(QString::fromLatin1(c.name));
        column.SetWidth(c.width);
    }
    report.Columns(5).Summary = TLineSummaryOperation::soSum;
    report.Columns(7).Summary = TLineSummaryOperation::soSum;
    report.Columns(6).Summary = TLineSummaryOperation::soAverage;
    test::AddZoneBands(report, true, true);
}

} // namespace talvo::bench
