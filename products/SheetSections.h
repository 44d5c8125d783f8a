#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

// One section of a technical-sheet revision, without its grid: a text group,
// a characteristic group, a standard group or the nutrients. It selects the
// section's rows under the sheet, fills an empty one from the classification
// tables, numbers new rows, re-posts the sheet before every row change (so
// the editor's lock refuses changes outside "Edición"), and inserts, moves and
// renumbers lines by position.
namespace talvo {

class TfwDataComponent;
class TdcProductosFichaTecnica;
class TdcFichaTecnicaCaracteres;
class TdcFichaTecnicaTiposAnalisisNutricional;

enum class TSheetSectionKind { Texts, Characteristics, Standards, Nutrients };

class TSheetSection final : public QObject {
    Q_OBJECT
public:
    TSheetSection(QObject *owner, TSheetSectionKind kind, int group, TdcProductosFichaTecnica *sheet);

    TSheetSectionKind Kind() const { return m_kind; }
    int Group() const { return m_group; }
    TdcProductosFichaTecnica *Sheet() const { return m_sheet; }
    TfwDataComponent *Detail() const { return m_detail; }
    // Saves the window's pending edits; by default posts the detail row.
    std::function<void()> SaveChanges;

    // First load: the rows, and an empty unsaved line in an empty text group.
    void LoadData();
    // The rows of the sheet's current revision (master change).
    void SelectRows();
    // Texts: a new line before the current one; other sections append.
    void InsertLine();
    void MoveRowUp() { moveCommand(-1); }
    void MoveRowDown() { moveCommand(+1); }
    // The serving labels and figures follow the header.
    void RefreshNutrition() { SelectRows(); }

    int PositionStep() const { return m_kind == TSheetSectionKind::Nutrients ? 10 : 1; }

private:
    void initNewRow();
    void prepareInsert();
    void repostSheet();
    void renumberAfterDelete();
    void moveCommand(int direction);
    void moveRow(int direction);
    void renumber();
    void swap(int direction, const QVariant &identity);
    bool locateRow(const QVariant &identity);
    QVariant identity() const;
    void fillFromClassification();
    void fillFromTypes();
    void appendEmptyRow();
    void setNutrientLabels();
    void saveChanges();
    bool sheetReady() const;
    QString groupColumn() const;
    QString orderText() const;

    TSheetSectionKind m_kind;
    int m_group;
    TdcProductosFichaTecnica *m_sheet = nullptr;
    TfwDataComponent *m_detail = nullptr;
    TdcFichaTecnicaCaracteres *m_classification = nullptr;
    TdcFichaTecnicaTiposAnalisisNutricional *m_types = nullptr;
    int m_lastPosition = 0;
    bool m_busy = false;
    bool m_moving = false;
};

} // namespace talvo
