#pragma once

#include <QString>
#include <optional>

// The window side of a link row: the open dialog of the file it attaches.
namespace talvo {

// The file chosen in the dialog of LinkedDocumentRequest(current) (it must
// exist); none when the dialog was cancelled.
std::optional<QString> ChooseLinkedDocument(const QString &current);

} // namespace talvo
