#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "interchange/ReceivedFiles.h"

namespace talvo {
class TfwMemoryDataSet;
}

// "Documentos Generados" of the folder receptions: the documents a reception
// created, read-only; a row opens the card of its TipoDoc.
namespace talvo::interchange {

class TkvEDIDocumentosGenerados : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvEDIDocumentosGenerados(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // Shows the caller's list, which stays the caller's.
    void SetList(TfwMemoryDataSet *list);
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    // The card a row of this kind opens.
    virtual TEDIDocumentCard CardOf(const QString &tipoDoc, const QString &numero) const;
};

} // namespace talvo::interchange
