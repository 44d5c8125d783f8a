#pragma once

class QWidget;

namespace talvo {

class TfwBookmarkList;

namespace dataset {
class DataSet;
class DataSource;
class Field;
} // namespace dataset

// The most characters an editor of the field takes: a text column's size,
// so a longer text is never typed only to fail on saving; no limit (Qt's
// 32767) for any other field or none.
int EditorMaxLength(const dataset::Field *field);

// A control that shows and edits a data set through a data source. The
// data-editing window asks the focused one which data set the user works on.
class IfwDataAwareControl {
public:
    virtual ~IfwDataAwareControl() = default;
    virtual dataset::DataSource *ControlDataSource() const = 0;
};

// A data grid as the data-editing window sees it: its editor, whether it is
// read-only and the rows the user selected.
class IfwDataGridControl : public IfwDataAwareControl {
public:
    virtual void CloseEditor() = 0;
    virtual bool GridReadOnly() const = 0;
    // Null when the grid has no multi-selection.
    virtual TfwBookmarkList *SelectedRows() const = 0;
};

// The data-aware control holding `focus` (the focused widget itself, or the
// control whose in-place editor it is); null when there is none.
IfwDataAwareControl *DataAwareControlOf(QWidget *focus);
// The data-aware control of the application's focused widget.
IfwDataAwareControl *FocusedDataAwareControl();
// The data set of a data-aware control, through its data source.
dataset::DataSet *ControlDataSet(const IfwDataAwareControl *control);

} // namespace talvo
