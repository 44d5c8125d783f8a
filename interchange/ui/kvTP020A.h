#pragma once

#include "interchange/ui/kvEDIDocumentosGenerados.h"

// "Documentos Generados" of the point-of-sale receptions: the documents a
// reception made with their dates; a row opens its card, quotes and bills
// included.
namespace talvo::interchange {

class TkvTP020A final : public TkvEDIDocumentosGenerados {
    Q_OBJECT
public:
    using TkvEDIDocumentosGenerados::TkvEDIDocumentosGenerados;

    // Shows the caller's "Resultado", which stays the caller's.
    void SetResultData(TfwMemoryDataSet *data) { SetList(data); }

protected:
    TEDIDocumentCard CardOf(const QString &tipoDoc, const QString &numero) const override;
};

} // namespace talvo::interchange
