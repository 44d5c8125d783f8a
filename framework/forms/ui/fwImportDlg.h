#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace talvo {

namespace dataset {
class DataSet;
}
class TfwExternalDefinitionData;
class TfwRecord;
class TfwTextFile;

// The wizard in which a user lays out an outside text file for an import:
// the separator, code page and first line, how dates and numbers are
// written, and which field of the target takes each column (dragged from
// the field list onto the preview of the file's first lines). "&Finalizar"
// writes the structure to the ".edd" file named on the last page; the
// importing window reads it back itself.
class TfrmImportDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportDlg(QWidget *parent = nullptr);
    ~TfrmImportDlg() override;

    dataset::DataSet *DataSet = nullptr; // the target; required
    QString DataFileName; // the sample file; required
    QString DefinitionFileName; // a structure to change; empty for a new one

    // True when "&Finalizar" wrote the structure; false on cancel, and when
    // DefinitionFileName names no file (after saying so). Throws without a
    // data set, and the text file's error when the sample does not open.
    bool Execute();

    // Pages 1 (delimiters) to 4 (file name).
    int PageIndex() const { return m_page; }
    void GoNext();
    void GoBack();
    // A field of the list dropped on a column of the preview: false when
    // nothing changed (no entry, outside the columns, or the column already
    // had a field, which is said).
    bool DropFieldOnColumn(int listRow, int column);
    // A column dragged back to the field list: its field returns to the list.
    bool ReturnColumnToList(int column);

    const TfwExternalDefinitionData &Definition() const { return *m_definition; }
    const TfwRecord &WorkingLayout() const { return *m_layout; }

    QPushButton *NextButton() const { return m_next; }
    QPushButton *BackButton() const { return m_back; }
    QPushButton *CancelButton() const { return m_cancel; }
    QRadioButton *TabOption() const { return m_tab; }
    QRadioButton *SemicolonOption() const { return m_semicolon; }
    QRadioButton *OtherOption() const { return m_other; }
    QLineEdit *OtherEdit() const { return m_otherEdit; }
    QComboBox *OriginCombo() const { return m_origin; }
    QLineEdit *StartRowEdit() const { return m_startRow; }
    QToolButton *StartRowUp() const { return m_startUp; }
    QToolButton *StartRowDown() const { return m_startDown; }
    QComboBox *DateOrderCombo() const { return m_dateOrder; }
    QLineEdit *DateDelimiterEdit() const { return m_dateDelimiter; }
    QLineEdit *TimeDelimiterEdit() const { return m_timeDelimiter; }
    QLineEdit *DecimalEdit() const { return m_decimal; }
    QCheckBox *LongYearCheck() const { return m_longYear; }
    QListWidget *FieldList() const { return m_fields; }
    QTableWidget *Preview() const { return m_grid; }
    QLabel *PreviewLabel() const { return m_previewLabel; }
    QLineEdit *FileNameEdit() const { return m_fileName; }
    QPushButton *BrowseButton() const { return m_browse; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void loadDefinition();
    void fillOptions();
    void buildPreview();
    void fillFieldList();
    void assignStoredColumns();
    void setColumnField(int column, const QString &fieldName, const QString &label);
    void delimiterChosen();
    void otherEdited();
    void originChanged();
    void stepStartRow(int step);
    void browse();
    void finish();
    void showPage(int page);
    // The label of a field of the data set, or empty when it has none.
    QString labelOf(const QString &fieldName) const;

    std::unique_ptr<TfwExternalDefinitionData> m_definition;
    std::unique_ptr<TfwRecord> m_layout;
    std::unique_ptr<TfwTextFile> m_sample;
    int m_page = 1;
    bool m_loading = false;
    int m_dragColumn = -1; // the column being dragged back to the list
    QPoint m_pressPos;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_previewPanel = nullptr;
    QLabel *m_previewLabel = nullptr;
    QTableWidget *m_grid = nullptr;
    QRadioButton *m_tab = nullptr;
    QRadioButton *m_semicolon = nullptr;
    QRadioButton *m_other = nullptr;
    QLineEdit *m_otherEdit = nullptr;
    QComboBox *m_origin = nullptr;
    QLineEdit *m_startRow = nullptr;
    QToolButton *m_startUp = nullptr;
    QToolButton *m_startDown = nullptr;
    QComboBox *m_dateOrder = nullptr;
    QLineEdit *m_dateDelimiter = nullptr;
    QLineEdit *m_timeDelimiter = nullptr;
    QLineEdit *m_decimal = nullptr;
    QCheckBox *m_longYear = nullptr;
    QListWidget *m_fields = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace talvo
