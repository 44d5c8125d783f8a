#include "framework/forms/ui/fwLinkedDocumentDialog.h"

#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"

namespace talvo {

std::optional<QString> ChooseLinkedDocument(const QString &current)
{
    std::optional<QString> chosen = MessageService()->chooseFile(LinkedDocumentRequest(current));
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace talvo
