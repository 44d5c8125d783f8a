#pragma once

#include <QStringList>
#include <functional>

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "platform/core/Currency.h"

class QDateTime;
class QPainter;
class QPushButton;
class QRect;
class QSplitter;

namespace talvo {

namespace dataset {
class DataSource;
}
class TColumn;
class TfwCustomDBGrid;
class TfwDataSheet;
class TfwDBGrid;
class TfwGridPanel;
class TfwMemoryDataSet;

// The colour a result line's text is drawn in: headings (and spacers) black
// and plain, lines without figures grey, a line to look at red, a good one
// green, or as the grid draws it.
enum class TfwNavigateInk { Heading, Grey, Red, Green, Normal };

// The base of the "Explorar" windows: a parameter sheet above, one summary
// line per kind of related record below. A subclass adds the parameter nodes
// in mfOnCreate, fills ResultTable in BuildTree and opens the records behind
// a line in OpenDetail.
class TfwModuleNavigateForm : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleNavigateForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleNavigateForm() override;

    TfwDataSheet *DataSheet() const { return m_sheet; }
    TfwMemoryDataSet *ResultTable() const { return m_resultTable; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    QWidget *ParameterPanel() const { return m_panel2; }
    QSplitter *Splitter() const { return m_splitter; }
    QPushButton *ExecuteButton() const { return m_btnExecute; }

    void SetResultDataSet(TfwMemoryDataSet *dataSet);
    void Explore();

    void LoadUserData() override;
    void SaveUserData() override;
    void ExecuteCommand(int code) override;

protected:
    virtual void BuildTree() { }
    virtual void OpenDetail() { }

    // The filter nodes, in the order a link value's array fills them (the
    // exploration then runs as soon as the window is shown); their last
    // values are kept per user under their names.
    void SetFilterNodes(const QStringList &names) { m_filterNodes = names; }
    QString NodeText(const QString &name) const;
    void SetNodeText(const QString &name, const QString &value);
    // One line more in ResultTable.
    void AppendResultRow(
        int codigo, const QString &tipo, qint64 registros, Currency unidades, Currency importe, const QDateTime &fecha);
    // A result cell's text in `ink`.
    static void DrawResultCell(
        TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column, TfwNavigateInk ink);

    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createResultTable();
    int parameterPanelHeight() const;
    void saveLayout();

    TfwDataSheet *m_sheet = nullptr;
    dataset::DataSource *m_source = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    TfwMemoryDataSet *m_resultTable = nullptr;
    QWidget *m_panel2 = nullptr;
    QSplitter *m_splitter = nullptr;
    QPushButton *m_btnExecute = nullptr;
    int m_captionWidth = -1;
    int m_panelHeight = -1;
    QStringList m_filterNodes;
};

} // namespace talvo
