#pragma once

#include "framework/forms/queries/fwModuleQuery.h"

// "Importar Líneas Albaranes Venta": key [destination note, customer (0:
// any)]. The chosen note's lines are appended to the destination at once;
// the result value tells the card whether lines were imported and the
// "Actualizar Tarifas" choice (ImportResult).
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TdcAlbaranesVentasCab;
class TDeliveryNoteLineImport;

// The window's answer: {"Importado": bool, "ActualizarTarifas": bool}.
struct TLineImportResult {
    bool Importado = false;
    bool ActualizarTarifas = true;
    static TLineImportResult Of(const QVariant &value);
    QVariant ToVariant() const;
};

class TkvVE302L final : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvVE302L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302L() override;

    void BuildQuery() override;
    void RowChosen() override;
    // Appends the lines of `source` to the destination; true when a line was
    // posted.
    bool ImportFrom(const QString &source);

    bool LinesImported() const { return m_imported; }
    bool UpdateTariffs() const;

protected:
    void mfOnCreate() override;
    void PrepareShow() override;

private:
    TdcAlbaranesVentasCab *m_notes = nullptr;
    TDeliveryNoteLineImport *m_import = nullptr;
    bool m_presetDone = false;
    bool m_imported = false;
};

} // namespace talvo::sales
