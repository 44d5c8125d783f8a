#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QTableWidget;

// "Pegar desde Excel (o Portapapeles )": appends rows to a data set from
// cells copied in a spreadsheet, in a column order the user may change.
namespace talvo {

namespace dataset {
class DataSet;
}

class TfwFormPasteFromExcel final : public QDialog {
    Q_OBJECT
public:
    explicit TfwFormPasteFromExcel(QWidget *parent = nullptr);
    ~TfwFormPasteFromExcel() override;

    QString DefaultColumns;
    QString PastedColumns;
    QString AvailableColumns;
    dataset::DataSet *DataSet = nullptr;
    // Columns whose cells are not pasted; when the pasted list holds any,
    // the paste adds IgnoredNote followed by their labels to Incidences
    // and shows it.
    QStringList IgnoredColumns;
    QString IgnoredNote;
    QStringList Incidences;

    bool Execute();
    void BuildPreview();
    // "Modificar Columnas".
    void ChoosePastedColumns();
    // "Pegar ": the clipboard's rows into the data set; a refused value is
    // shown and stops the paste, keeping the rows before it.
    void PasteRows();

    QTableWidget *Preview() const { return m_grid; }

private:
    void pasteClicked();
    QTableWidget *m_grid;
};

} // namespace talvo
