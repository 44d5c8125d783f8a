/*
 * Runs a Python script that dumps a workbook as JSON, and offers small helpers to look into the
 * result. A test calls readWorkbook once, picks an object from "sheets", takes a row with rowCells
 * and passes those cells to cellKind and cellValue. Rows count from 1, as in the workbook, but
 * columns count from 0.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

// A written .xlsx workbook read back through openpyxl.
namespace talvo::testsupport {

// The workbook as openpyxl reads it: per sheet its rows (cells as
// [type, value]), the heights set and the number formats of the cells.
inline QJsonObject readWorkbook(const QString &file, int rowsPerSheet = 40)
{
    // Long sheets are cut to the first rows and the last three: with a limit of 40 and 100 rows, 1
    // to 40 and 98 to 100 remain. bool is tested before the numbers because Python counts it as an
    // int. Formulas arrive as text, since the workbook is loaded without data_only.
    static const char script[] = R"PY(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
limit = int(sys.argv[2])
out = {"sheets": []}
for ws in wb.worksheets:
    rows = []
    last = ws.max_row
    for r, row in enumerate(ws.iter_rows(values_only=False), start=1):
        if r > limit and r < last - 2:
            continue
        cells = []
        for c in row:
            v = c.value
            if v is None:
                cells.append(None)
            elif isinstance(v, bool):
                cells.append(["bool", v])
            elif isinstance(v, (int, float)):
                cells.append(["number", v, c.number_format])
            elif isinstance(v, datetime.datetime):
                cells.append(["date", v.strftime("%Y-%m-%d %H:%M"), c.number_format])
            else:
                cells.append(["text", str(v), c.font.b, c.border.bottom.style, c.border.top.style])
        rows.append({"row": r, "cells": cells})
    heights = {str(k): v.height for k, v in ws.row_dimensions.items() if v.height}
    hidden = [k for k, d in ws.column_dimensions.items() if d.hidden or d.width == 0]
    out["sheets"].append({"title": ws.title, "maxRow": last, "rows": rows, "heights": heights, "hiddenColumns": hidden})
print(json.dumps(out))
)PY";
    QProcess python;
    // Debian's interpreter, where python3-openpyxl lives.
    python.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromUtf8(script), file, QString::number(rowsPerSheet)});
    python.waitForFinished(300000);
    const QByteArray output = python.readAllStandardOutput();
    // The expectation does not end the test, so execution goes on; output that is not valid JSON
    // then yields an empty object.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(output).object();
}

// The cells of a sheet's row (1-based), empty when the row has none.
inline QJsonArray rowCells(const QJsonObject &sheet, int row)
{
    // The search goes by the stored number, not the position, because cut rows leave a gap in the
    // array.
    for (const QJsonValue &r : sheet.value(QStringLiteral("rows")).toArray())
        if (r.toObject().value(QStringLiteral("row")).toInt() == row)
            return r.toObject().value(QStringLiteral("cells")).toArray();
    return {};
}

// A row cut by the limit also counts as empty, so raise rowsPerSheet before checking rows in the
// middle of a long sheet.
inline bool rowEmpty(const QJsonObject &sheet, int row)
{
    for (const QJsonValue &c : rowCells(sheet, row))
        if (!c.isNull())
            return false;
    return true;
}

// A blank cell is JSON null rather than an array, so it gives an empty string, as does a column
// past the end.
inline QString cellKind(const QJsonArray &cells, int col)
{
    return col < cells.size() && cells.at(col).isArray() ? cells.at(col).toArray().at(0).toString() : QString();
}

// Dates come back as text such as "2026-03-02 08:00"; blank or absent cells give a null value.
inline QJsonValue cellValue(const QJsonArray &cells, int col)
{
    return col < cells.size() && cells.at(col).isArray() ? cells.at(col).toArray().at(1) : QJsonValue();
}

} // namespace talvo::testsupport
