/*
 * Finds the card of a listed document from its type and number.
 */
#include "interchange/ui/kvTP020A.h"

#include "interchange/PosExportFiles.h"

namespace talvo::interchange {

TEDIDocumentCard TkvTP020A::CardOf(const QString &tipoDoc, const QString &numero) const
{
    return PosGeneratedDocumentCard(tipoDoc, numero);
}

} // namespace talvo::interchange
