#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "interchange/IntrastatDeclaration.h"
#include "reports/ui/fwModulOptions.h"

// The Intrastat declaration: the flow and period asked by "Declaración
// Intrastat" (TkvGN201) and the grid of declaration rows it opens
// (TkvGN201D), where the user completes the rows and writes the file.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::interchange {

class TkvGN201D final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;
    ~TkvGN201D() override;

    // What to declare; set before the window is shown.
    void SetQuery(const TIntrastatQuery &query) { m_query = query; }
    const TIntrastatQuery &Query() const { return m_query; }
    TkvIntrastat *Intrastat() const { return m_intrastat; }

    // "Generar Fichero para Agencia Tributaria".
    void GenerateFile();
    // "Ver Albaranes ": the notes of the current row in their list.
    void ShowRowNotes();

    void SelectRow() override { ShowRowNotes(); }
    void NavigateRecord(int direction) override { Q_UNUSED(direction); }
    void NewRow() override { }

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    // The delivery-note list of the flow, filtered on `numbers` ("a|b").
    TfwModuleForm *createNoteList(const QString &numbers);
    void closeAfterLoad();

    TfwConnection *m_connection = nullptr;
    TkvIntrastat *m_intrastat = nullptr;
    TIntrastatQuery m_query;
};

class TkvGN201 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::interchange
