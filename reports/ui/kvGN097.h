#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "framework/forms/ui/fwMFData.h"
#include "reports/ui/fwModulOptions.h"

namespace talvo {

class TdcFormatosDocumentosCab;
class TdcFormatosDocumentosLin;
class TfwConnection;
class TfwDBGrid;

// "Diseño Documentos": the document print formats and their layouts, one
// per kind of document; designs a layout over the data sets of its kind's
// page report, moves single layouts and the whole set to and from files.
class TkvGN097 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvGN097(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcFormatosDocumentosCab *Formats() const { return m_formats; }
    TdcFormatosDocumentosLin *Layouts() const { return m_layouts; }
    TfwDBGrid *LayoutsGrid() const { return m_grid; }

    // The commands of the menus.
    void DesignLayout();
    void ImportLayout();
    void ExportLayout();
    void CopyLayout();
    void ExportAll();
    void ImportAll();

    // Asks for the format to copy from (none when cancelled); "Copiar
    // Modelo" modally, replaceable by tests.
    std::function<std::optional<QString>()> PickModel;

    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;

protected:
    void mfOnCreate() override;
    void AfterConstruction() override;
    bool BringsOwnLayout() const override;
    QString OwnLayoutText() const override;
    void LoadData() override;
    void ReloadCardData() override;

private:
    void selectLayouts();
    // The layouts grid must be the active data set; otherwise the warning
    // and a silent stop.
    void requireLayouts() const;

    TfwConnection *m_connection = nullptr;
    TdcFormatosDocumentosCab *m_formats = nullptr;
    TdcFormatosDocumentosLin *m_layouts = nullptr;
    TdcFormatosDocumentosLin *m_modelLayouts = nullptr;
    TfwDBGrid *m_grid = nullptr;
};

// "Copiar Modelo": the format to copy a layout from, remembered per user.
class TkvGN097M : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvGN097M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    QString Model() const;
    void SetModel(const QString &code);

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
