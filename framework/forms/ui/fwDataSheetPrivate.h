#pragma once

#include "framework/forms/ui/fwDataSheet.h"
#include "platform/dataset/core/DataSource.h"

// Pieces of the data sheet that only the sheet uses: its data link.
namespace talvo {

// Follows the bound data set; remembers whether the sheet itself started the
// data set's edit, so that only such edits take typed text.
class TfwDataSheetDataLink final : public dataset::DataLink {
public:
    explicit TfwDataSheetDataLink(TfwCustomDataSheet *sheet)
        : m_sheet(sheet)
    {
    }
    bool SheetEdit() const { return m_sheetEdit; }
    void SetSheetEdit(bool on) { m_sheetEdit = on; }

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void RecordChanged(dataset::Field *field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    TfwCustomDataSheet *m_sheet;
    bool m_sheetEdit = false;
};

} // namespace talvo
