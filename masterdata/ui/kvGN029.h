#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Traducción Textos": one row per base text of the page formats and one
// column per language; every saved row is written through to the texts and
// their translations at once.
namespace talvo {

class TfwConnection;
class TdcTextos;
class TdcTextosIdiomas;
class TkvTextos;

class TkvGN029 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvGN029(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TkvTextos *Texts() const { return m_texts; }
    dataset::DataSet *Pivot() const;
    TdcTextos *BaseTexts() const { return m_textos; }
    TdcTextosIdiomas *Translations() const { return m_textosIdiomas; }

    void SaveTextRow();
    void DeleteTextRow();
    // The long-text window on the current language cell.
    void EditTextCell();

    void mfOnCreate() override;
    void LoadUserData() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcTextos *m_textos = nullptr;
    TdcTextosIdiomas *m_textosIdiomas = nullptr;
    TkvTextos *m_texts = nullptr;
};

} // namespace talvo
