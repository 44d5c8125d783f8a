#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

#include "framework/data/fwFilterParser.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// What the material-planning reports share: the warehouse and date
// conditions of their sub-queries, the red columns, the command menu with
// its tiles, the detail windows behind a figure and the orders created from
// a line. Windows of other areas open by class name through the planning
// opener the window library installs (tests install a recording one).
namespace talvo {
class TfwConnection;
}

namespace talvo::manufacturing {

// One window a planning report opens, described for the opener.
struct TPlanningWindow {
    QString ClassName;
    // Field filters handed to a lines report or a find window: {table, field, text}.
    QList<QStringList> FieldFilters;
    // Named values set on the window before it shows: option names of a
    // lines report ("Almacen", "FechaCalculo", ...) or the setters of a
    // window ("SetAlmacen", "SetProducto", "Cantidad", ...), in order.
    QList<QPair<QString, QVariant>> Settings;
    // The module link's key value (the product card).
    QVariant Key;
    bool Modal = false;
    // Mode "INSERT": a new row appended to the card's main component and
    // given these field values.
    bool Insert = false;
    QList<QPair<QString, QVariant>> NewRow;

    QVariant Setting(const QString &name) const;
    QVariant NewRowValue(const QString &field) const;
    bool HasFilter(const QString &table, const QString &field) const;
    QString FilterText(const QString &table, const QString &field) const;
};

// Opens the window; true when a modal window closed with OK.
using TPlanningWindowOpener = std::function<bool(const TPlanningWindow &window)>;
// Installs `opener`; returns the one installed before.
TPlanningWindowOpener SetPlanningWindowOpener(TPlanningWindowOpener opener);
// Without an installed opener nothing opens and the result is false.
bool OpenPlanningWindow(const TPlanningWindow &window);

// One entry of a report's command menu; an empty caption is a separator.
struct TPlanningCommand {
    QString Caption;
    // Its tile runs without a selected line.
    bool WithoutLine = false;
    std::function<void()> Run;
    bool IsSeparator() const { return Caption.isEmpty(); }
};

// The detail windows behind a figure.
enum class TPlanningDetail {
    PendienteServir, // TkvPR002P
    PendienteRecibir, // TkvPR002R
    Planificaciones, // TkvPR581DD, planned orders
    PrevistoEntrar, // TkvPR581DD, launched orders
    PrevistoSalir, // TkvPR582DD
    StockActual, // TkvPR374DrillDown
    FichaProducto, // TkvPR002
    OrdenesAprovisionamiento, // TkvPR591
};

// A quantity column a report offers: its name, its SQL over the joined
// sub-queries and its caption.
struct TPlanningFigure {
    const char *Name;
    const char *Expression;
    const char *Caption;
};

// "<=" + the date in the default date format; empty for a null date.
QString PlanningDateFilterText(const QDate &date);

// The base of the planning reports.
class TqrPlanningReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrPlanningReport(QObject *owner = nullptr);
    ~TqrPlanningReport() override;

    // The product of the line last selected or drilled; empty at the start
    // of each generation.
    QString CurrentProduct;
    // The warehouse option after expansion, set when the query is built.
    QString CurrentWarehouse;

    // Expands the text of the warehouse option (a group becomes its
    // warehouses joined by "|") into CurrentWarehouse.
    void ExpandWarehouse(const QString &optionName = QStringLiteral("Almacen"));
    // " AND (" + the parser's condition for CurrentWarehouse on `column` as
    // a text field + ")"; empty when the text is blank. A text the parser
    // refuses stops the run (EStop with its text).
    QString WarehouseCondition(const QString &column);
    // " AND " + the condition that `column` falls on the date option's day
    // or before (a time later on that day included), when the option holds
    // a date; empty otherwise.
    QString DateCondition(const QString &optionName, const QString &column);
    // The condition of `text` on `column`; EStop with the parser's text on refusal.
    QString ParseCondition(const QString &text, const QString &column, FilterFieldType type);
    QDate OptionDate(const QString &optionName) const;
    QString OptionText(const QString &optionName) const;
    bool OptionOn(const QString &optionName) const;

    // The figures as expression columns with the fixed-point quantity type.
    void AddFigures(std::initializer_list<TPlanningFigure> figures);
    // The column of that name in the standard view, under its expression's or
    // computed column's caption, right-aligned.
    void AddShownFigure(const QString &name);

    // Red highlighting by column field name: 1 red when negative, 2 red when not zero.
    void SetRed(reports::TLineReport *report, const QString &fieldName, quint8 mode) const;
    // The view's field name of an engine column (the name of a computed one).
    QString ColumnFieldName(const reports::TLineReportCol &column) const;

    // The command menu, in menu order.
    const QList<TPlanningCommand> &Commands() const { return m_commands; }
    void AddCommand(const QString &caption, std::function<void()> run, bool withoutLine = false);
    void AddSeparator();
    // Runs the command of that caption; false when there is none.
    bool RunCommand(const QString &caption);

    // The value of the selected line's column (computed "_" + name, query
    // columns table + "_" + field); false when the line table has no such
    // column or the value is empty.
    bool LineValue(const QString &name, Currency &value) const;
    // The product of the selected line (the report's key column); empty
    // without lines.
    QString SelectedLineProduct() const;
    // Changes a shown value of the selected line in the preview's line table.
    bool SetLineValue(const QString &name, Currency value);
    // Whether the view shows the column.
    bool ShowsColumn(const QString &name) const;

    // The detail window behind a figure, for CurrentProduct; `date` null adds no date filter.
    void OpenDetail(TPlanningDetail detail, const QDate &date);
    // Cards in mode "INSERT", shown modally: production order (CodConjunto,
    // Cantidad), supply order (CodProducto, Cantidad); `quantity` null keeps
    // the card's default. The purchase order options window with the
    // product and "Cantidad" (null: empty); true when it closed with OK.
    void CreateProductionOrder(const QString &product, const QVariant &quantity);
    void CreateSupplyOrder(const QString &product, const QVariant &quantity);
    bool CreatePurchaseOrder(const QString &product, const QVariant &quantity, const QString &numeroOP = QString());

    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The product of the report's company: -1 no such product, 0 a product
    // without components, 1 a kit.
    int ProductKind(const QString &product);
    // The connection the report's queries run on.
    TfwConnection *ReportConnection() const { return m_reportConnection; }
    void SetReportConnection(TfwConnection *connection) { m_reportConnection = connection; }
    // `connection` as the report's, or without one a connection of the report's own.
    TfwConnection *OpenReportConnection(TfwConnection *connection);

protected:
    // A click on a detail line's column (the column's field name, the name for computed columns).
    virtual void DrillDownColumn(const QString &) { }
    TfwFieldFilterParser &Parser() { return *m_parser; }

private:
    QList<TPlanningCommand> m_commands;
    TfwConnection *m_reportConnection = nullptr;
    std::unique_ptr<TfwFieldFilterParser> m_parser;
};

} // namespace talvo::manufacturing
